/*
 * Turns ids, descriptions and JSON values into the short texts and integers the course screens
 * need. The functions keep no state and do not depend on each other.
 */
#include "CourseText.h"

#include <QStringList>
#include <cmath>
#include <limits>

QString CourseText::courseNumber(const QString &id)
{
    QStringList runs;
    QString run;
    for (const QChar c : id) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            run.append(c);
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // An id that ends in a digit leaves its last run open after the loop: for "Unit 12" the "12"
    // is added here.
    if (!run.isEmpty()) {
        runs.append(run);
    }
    return runs.join(QStringLiteral(", "));
}

QString CourseText::firstSentence(const QString &text)
{
    static const QString enders = QStringLiteral(".!。！");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (enders.contains(text.at(i))) {
            return text.left(i + 1);
        }
    }
    return text;
}

std::optional<int> CourseText::integer(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range is tested before the cast, because casting a double outside int is undefined.
        // 2.0 gives 2, 2.5 gives none.
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max() && std::trunc(number) == number) {
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        // " 2 " gives 2 after trimming, while "2.0" is not an integer text and gives none.
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}
