#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>

// The banner for short warnings (notice look) and errors (error look).
//
// Each time it turns from hidden to visible it schedules its own hiding
// three seconds later, with a timer of that showing. Schedules are never
// cancelled: a second message while the banner is visible replaces the text
// without a new schedule, and a schedule left over from an earlier showing
// hides a later message early. The main window hides the banner whenever it
// changes screens, so a message goes after the display() it belongs to.
class AlertPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")

    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY lookChanged)
    Q_PROPERTY(bool errorVisible READ errorVisible NOTIFY lookChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY lookChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY lookChanged)
    Q_PROPERTY(double top READ top CONSTANT)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)

public:
    static constexpr int DisplayTimeMs = 3000;
    // Design units: below the header row (the status bar allowance, 141,
    // and the 104-unit back button), so a message never covers the way back.
    static constexpr double Top = 141.0 + 104.0 + 24.0;
    static constexpr double Width = 1200.0;
    static constexpr double Height = 288.0;

    // Runs task once after ms milliseconds.
    using Scheduler = std::function<void(int ms, std::function<void()> task)>;

    explicit AlertPanel(QObject *parent = nullptr);

    Q_INVOKABLE void displayWarning(const QString &strMessage);
    Q_INVOKABLE void displayError(const QString &strMessage);
    // Hides the banner; schedules still pending stay.
    void hide();

    bool isVisible() const { return m_visible; }
    bool noticeVisible() const { return m_noticeVisible; }
    bool errorVisible() const { return !m_noticeVisible; }
    QString noticeText() const { return m_noticeText; }
    QString errorText() const { return m_errorText; }
    double top() const { return Top; }
    double width() const { return Width; }
    double height() const { return Height; }

    // For tests: where the hiding is scheduled (a single-shot QTimer per
    // showing by default).
    void setScheduler(Scheduler scheduler);

signals:
    void visibleChanged();
    void lookChanged();

private:
    void show();
    void setVisible(bool visible);

    Scheduler m_scheduler;
    bool m_visible = false;
    bool m_noticeVisible = true;
    QString m_noticeText;
    QString m_errorText;
};
