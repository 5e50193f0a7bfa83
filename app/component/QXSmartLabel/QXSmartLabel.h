#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <optional>

// A label that picks its font size to fit its box and knows where each of
// its words lies, so that a tap can name the word under it. Word rectangles
// are in the label's own coordinates.
class QXSmartLabel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY viewChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY viewChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY viewChanged)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY viewChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)

public:
    // The sizes tried in turn; the last one is taken when none fits.
    static constexpr int FontSizes[] = {25, 24, 23, 22};

    struct WordBox
    {
        QString word;
        QRectF rect;
    };

    explicit QXSmartLabel(QObject *parent = nullptr);

    Q_INVOKABLE void updateView(const QPointF &position, const QSizeF &size, const QString &text);
    // A primary press at a point of the label.
    Q_INVOKABLE void press(const QPointF &point);

    QString text() const { return m_text; }
    QPointF position() const { return m_position; }
    QSizeF size() const { return m_size; }
    int fontSize() const { return m_fontSize; }
    QFont font() const { return m_font.value_or(QFont()); }
    bool hasFont() const { return m_font.has_value(); }
    void setFont(const QFont &font);
    const QList<WordBox> &wordBoxes() const { return m_words; }

signals:
    void viewChanged();
    void fontChanged();
    void word_box_clicked(const QString &strWord, const QRectF &rectWord);

private:
    void layOutWords();

    std::optional<QFont> m_font;
    QString m_text;
    QPointF m_position;
    QSizeF m_size;
    int m_fontSize = FontSizes[0];
    QList<WordBox> m_words;
};
