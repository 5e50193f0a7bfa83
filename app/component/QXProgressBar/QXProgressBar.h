#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// How far a practice or a test has come: a filled bar over a background bar
// and a label "count/total" with the count in green and the total in grey.
class QXProgressBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its panel")

    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(qreal backgroundWidth READ backgroundWidth WRITE setBackgroundWidth NOTIFY
                   backgroundWidthChanged)
    Q_PROPERTY(qreal backgroundHeight READ backgroundHeight WRITE setBackgroundHeight NOTIFY
                   backgroundHeightChanged)
    Q_PROPERTY(qreal filledWidth READ filledWidth NOTIFY progressChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY progressChanged)
    Q_PROPERTY(QString labelStyledText READ labelStyledText NOTIFY progressChanged)

public:
    static constexpr const char *LabelPattern =
        "[color=#00ff00]{0}[/color][color=#CDCDCD]/{1}[/color]";
    static constexpr qreal DefaultBackgroundWidth = 760.0;
    static constexpr qreal DefaultBackgroundHeight = 24.0;

    explicit QXProgressBar(QObject *parent = nullptr);

    // Count and total as last accepted; 0 while unset.
    int progress() const { return m_progress; }
    int total() const { return m_total; }
    bool hasValue() const { return m_total > 0; }

    qreal backgroundWidth() const { return m_backgroundWidth; }
    void setBackgroundWidth(qreal width);
    qreal backgroundHeight() const { return m_backgroundHeight; }
    void setBackgroundHeight(qreal height);

    // backgroundWidth × now / total, exactly the background's width when full.
    qreal filledWidth() const;
    // The label's markup, empty while unset.
    QString labelText() const;
    // The same for a styled Text item.
    QString labelStyledText() const;

    // Ignored when now > total, total < 1 or now < 1.
    Q_INVOKABLE void updateBar(int now, int total);
    // updateBar(now, stored total); ignored while no total is stored.
    Q_INVOKABLE void updateProgress(int now);

signals:
    void progressChanged();
    void backgroundWidthChanged();
    void backgroundHeightChanged();

private:
    int m_progress = 0;
    int m_total = 0;
    qreal m_backgroundWidth = DefaultBackgroundWidth;
    qreal m_backgroundHeight = DefaultBackgroundHeight;
};
