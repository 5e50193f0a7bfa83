#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

// The score feedback after each evaluation: one of three images (try again,
// good, perfect) with its animation; the panel shows itself for the length of
// the animation and then hides again.
class ResultPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its action panel")

    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(Feedback feedback READ feedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool tryAgainVisible READ isTryAgainVisible NOTIFY feedbackChanged)
    Q_PROPERTY(bool goodVisible READ isGoodVisible NOTIFY feedbackChanged)
    Q_PROPERTY(bool perfectVisible READ isPerfectVisible NOTIFY feedbackChanged)
    Q_PROPERTY(QString animation READ animation NOTIFY feedbackChanged)
    // Grows with every displayScore, so the view restarts its animation even
    // when the same feedback comes twice.
    Q_PROPERTY(int showCount READ showCount NOTIFY feedbackChanged)
    Q_PROPERTY(int animationMs READ animationMs CONSTANT)

public:
    enum class Feedback
    {
        None,
        TryAgain,
        Good,
        Perfect
    };
    Q_ENUM(Feedback)

    static constexpr double GoodScore = 60.0;
    static constexpr double PerfectScore = 80.0;
    static constexpr int AnimationMs = 1600;

    explicit ResultPanel(QObject *parent = nullptr);

    // Below 60 try again, 60 to below 80 good, 80 and above perfect.
    static Feedback feedbackFor(double score);
    static QString animationFor(Feedback feedback);

    bool isVisible() const { return m_visible; }
    Feedback feedback() const { return m_feedback; }
    bool isTryAgainVisible() const { return m_feedback == Feedback::TryAgain; }
    bool isGoodVisible() const { return m_feedback == Feedback::Good; }
    bool isPerfectVisible() const { return m_feedback == Feedback::Perfect; }
    QString animation() const { return animationFor(m_feedback); }
    int showCount() const { return m_showCount; }
    int animationMs() const { return AnimationMs; }

    // Shows the panel with the feedback of a score and plays its animation.
    Q_INVOKABLE void displayScore(double score);
    // Hides at once (the action panel's button row came back).
    void hide();

signals:
    void visibleChanged();
    void feedbackChanged();
    // The feedback animation has run to its end.
    void animationFinished(const QString &animation);

private:
    void setVisible(bool visible);

    bool m_visible = false;
    Feedback m_feedback = Feedback::None;
    int m_showCount = 0;
    QTimer m_animationTimer;
};
