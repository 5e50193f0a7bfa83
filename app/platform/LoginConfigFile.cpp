/*
 * Turns the sign-in file's text into an ordered list of sections with ordered entries, and back.
 * load() reads the whole file and hands it to fromText(), which goes line by line and stores
 * through setValue(); save() writes what toText() builds. The quoting and the parsing mirror each
 * other, so a value written by one comes back the same through the other. Sections and keys keep
 * the order in which they were first seen.
 */
#include "LoginConfigFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Line breaks have to be escaped because fromText() splits at them before any quote is looked at.
// Quotes and backslashes get a backslash in front, so a"b is written as "a\"b".
QString quoteText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\n')) {
            escaped += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            escaped += QLatin1String("\\r");
        } else {
            escaped += c;
        }
    }
    escaped += QLatin1Char('"');
    return escaped;
}

QVariant parseValue(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        QString value;
        for (qsizetype i = 1; i < text.size() - 1; ++i) {
            QChar c = text.at(i);
            // The bound keeps the closing quote from being taken as an escaped character: a
            // backslash right before it is kept as a plain backslash. An escape other than n or r
            // yields the character itself.
            if (c == QLatin1Char('\\') && i + 1 < text.size() - 1) {
                const QChar next = text.at(++i);
                c = next == QLatin1Char('n')   ? QLatin1Char('\n')
                    : next == QLatin1Char('r') ? QLatin1Char('\r')
                                               : next;
            }
            value += c;
        }
        return value;
    }
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return text;
}

} // namespace

// The pointer leads into m_sections, so it holds only until the next section is appended.
LoginConfigFile::Section *LoginConfigFile::findSection(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

const LoginConfigFile::Section *LoginConfigFile::findSection(const QString &name) const
{
    return const_cast<LoginConfigFile *>(this)->findSection(name);
}

QVariant LoginConfigFile::value(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries) {
            if (entry.key == key) {
                return entry.value;
            }
        }
    }
    return {};
}

void LoginConfigFile::setValue(const QString &section, const QString &key, const QVariant &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        // Taken after the append, which may move the whole list.
        s = &m_sections.last();
    }
    for (Entry &entry : s->entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    s->entries.append(Entry{key, value});
}

LoginConfigFile LoginConfigFile::fromText(const QString &text)
{
    LoginConfigFile file;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the carriage return that a file with Windows line ends leaves on
        // each line.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            // A section that appears twice is merged into the first one. An empty "[]" leaves no
            // current section, so the keys below it are skipped until the next header.
            if (!current.isEmpty() && !file.findSection(current)) {
                file.m_sections.append(Section{current, {}});
            }
            continue;
        }
        // Only the first "=" divides the line: a=b=c gives the key a and the value b=c. A line
        // starting with "=" has no key and is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || current.isEmpty()) {
            continue; // not a key line, or a key outside any section
        }
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        // A repeated key overwrites the earlier value but keeps its place.
        file.setValue(current, key, parseValue(line.mid(equals + 1)));
    }
    return file;
}

QString LoginConfigFile::toText() const
{
    QString text;
    for (const Section &section : m_sections) {
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const Entry &entry : section.entries) {
            text += entry.key + QLatin1Char('=');
            // Only a bool is written bare. The text "true" gets quotes, and so is still a text
            // after the next load.
            if (entry.value.typeId() == QMetaType::Bool) {
                text += entry.value.toBool() ? QLatin1String("true") : QLatin1String("false");
            } else {
                text += quoteText(entry.value.toString());
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

bool LoginConfigFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when it fails midway, so the error has to be asked for.
    // The current contents are replaced only after this check.
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    *this = fromText(QString::fromUtf8(bytes));
    return true;
}

bool LoginConfigFile::save(const QString &path) const
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) is seen here: a
    // buffered one can fail at commit without being reported, and the old
    // file would be replaced by a cut-off one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray bytes = toText().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
