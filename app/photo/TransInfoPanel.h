#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class QXAIRobot;
Q_MOC_INCLUDE("QXAIRobot.h")

// The translation panel of the photo translation screen: the English of the
// tapped text block, its Chinese, and a play button through which the robot
// partner speaks the English. A block the server has no Chinese for is
// translated by the robot; only the answer for the block now shown is put
// on the panel.
class TransInfoPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the photo translation screen")
    Q_PROPERTY(QString englishText READ englishText NOTIFY contentChanged)
    Q_PROPERTY(QString chineseText READ chineseText NOTIFY contentChanged)
    Q_PROPERTY(bool speechWaiting READ isSpeechWaiting NOTIFY speechWaitingChanged)
    Q_PROPERTY(QXAIRobot *robot READ robot CONSTANT)

public:
    static inline const QString TranslatingText = QStringLiteral("翻译中...");
    static inline const QString TranslationFailedText = QStringLiteral("获取翻译失败");

    explicit TransInfoPanel(QObject *parent = nullptr);
    ~TransInfoPanel() override;

    Q_INVOKABLE void updateContent(const QString &strEn, const QString &strCn);
    // The play button.
    Q_INVOKABLE void pressPlay();

    // The English as it goes to translation: everything before the first
    // and after the last ASCII letter removed.
    static QString cleanForTranslation(const QString &text);

    QString englishText() const { return m_en; }
    QString chineseText() const { return m_cn; }
    bool isSpeechWaiting() const { return m_speechWaiting; }
    QXAIRobot *robot() const { return m_robot; }

signals:
    void contentChanged();
    void speechWaitingChanged();

private:
    void requestTranslation();
    void onTranslated(const QString &mtResult, const QString &resourceId);
    void onSpeakStart();

    QXAIRobot *m_robot;
    QString m_en;
    QString m_cn;
    // The cleaned English of the block shown while it waits for its
    // translation ("" when it does not).
    QString m_wanted;
    // Whether the robot took the request for m_wanted (it carries one at a time).
    bool m_wantedSent = false;
    bool m_speechWaiting = false;
    // Translations already received, by cleaned English.
    QHash<QString, QString> m_translations;
};

// The panel under the photo: a hint until a block is tapped, then the
// translation panel.
class ImageTransDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the photo translation screen")
    Q_PROPERTY(bool hintVisible READ isHintVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool transInfoVisible READ isTransInfoVisible NOTIFY visibilityChanged)
    Q_PROPERTY(TransInfoPanel *transInfo READ transInfo CONSTANT)

public:
    static constexpr double Height = 928.0;

    explicit ImageTransDisplay(QObject *parent = nullptr);

    Q_INVOKABLE void displayHint();
    // Does nothing for an empty English text.
    Q_INVOKABLE void displayTransInfo(const QString &strEn, const QString &strCn);

    bool isHintVisible() const { return m_hintVisible; }
    bool isTransInfoVisible() const { return !m_hintVisible; }
    TransInfoPanel *transInfo() const { return m_transInfo; }

signals:
    void visibilityChanged();

private:
    TransInfoPanel *m_transInfo;
    bool m_hintVisible = true;
};
