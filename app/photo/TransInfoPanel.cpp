/*
 * Shows a tapped block's English and Chinese, taking the Chinese from the caller, from earlier
 * answers or from the robot. The cleaned English serves as request text, request id and cache key,
 * which lets an answer be matched to the block now shown. ImageTransDisplay puts this panel in
 * place of the hint once a block with English text arrives.
 */
#include "TransInfoPanel.h"

#include "QXAIRobot.h"

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

TransInfoPanel::TransInfoPanel(QObject *parent) : QObject(parent), m_robot(new QXAIRobot(this))
{
    connect(m_robot, &QXAIRobot::mt_result_generated, this, &TransInfoPanel::onTranslated);
    connect(m_robot, &QXAIRobot::robot_speak_start, this, &TransInfoPanel::onSpeakStart);
}

TransInfoPanel::~TransInfoPanel() = default;

QString TransInfoPanel::cleanForTranslation(const QString &text)
{
    // For "12. Hello, Tom! 3" the first letter is at 4 and the last at 13, giving "Hello, Tom";
    // inner punctuation stays.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAsciiLetter(text.at(i))) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    return first < 0 ? QString() : text.mid(first, last - first + 1);
}

void TransInfoPanel::updateContent(const QString &strEn, const QString &strCn)
{
    m_en = strEn;
    // Forgets the previous block's request, so its late answer can no longer change the text
    // shown.
    m_wanted.clear();
    m_wantedSent = false;
    if (strCn.isEmpty()) {
        const QString cleaned = cleanForTranslation(strEn);
        const auto known = m_translations.constFind(cleaned);
        if (cleaned.isEmpty()) {
            // Nothing English to translate: no answer would ever come.
            m_cn = TranslationFailedText;
        } else if (known != m_translations.constEnd()) {
            m_cn = known.value();
        } else {
            m_cn = TranslatingText;
            m_wanted = cleaned;
            requestTranslation();
        }
    } else {
        m_cn = strCn;
    }
    emit contentChanged();
}

void TransInfoPanel::requestTranslation()
{
    // Only a result of 0 counts as sent; otherwise onTranslated() asks again when an answer for
    // another block arrives.
    m_wantedSent = m_robot->QXMT2CN(m_wanted, m_wanted) == 0;
}

void TransInfoPanel::onTranslated(const QString &mtResult, const QString &resourceId)
{
    // Kept before checking what is shown, so a late answer still saves a request when its block is
    // tapped again. Empty results are not kept, so such a block is requested anew.
    if (!mtResult.isEmpty()) {
        m_translations.insert(resourceId, mtResult);
    }
    if (m_wanted.isEmpty()) {
        return;
    }
    if (resourceId != m_wanted) {
        // The answer for a block no longer shown. The robot is free again:
        // ask for the block now shown if its request could not go out.
        if (!m_wantedSent) {
            requestTranslation();
        }
        return;
    }
    m_cn = mtResult.isEmpty() ? TranslationFailedText : mtResult;
    m_wanted.clear();
    m_wantedSent = false;
    emit contentChanged();
}

void TransInfoPanel::pressPlay()
{
    if (m_en.isEmpty()) {
        return;
    }
    // A repeated press while waiting speaks again without a second change signal.
    if (!m_speechWaiting) {
        m_speechWaiting = true;
        emit speechWaitingChanged();
    }
    m_robot->QXSpeak(m_en);
}

void TransInfoPanel::onSpeakStart()
{
    if (m_speechWaiting) {
        m_speechWaiting = false;
        emit speechWaitingChanged();
    }
}

ImageTransDisplay::ImageTransDisplay(QObject *parent)
    : QObject(parent), m_transInfo(new TransInfoPanel(this))
{
}

void ImageTransDisplay::displayHint()
{
    if (m_hintVisible) {
        return;
    }
    m_hintVisible = true;
    emit visibilityChanged();
}

void ImageTransDisplay::displayTransInfo(const QString &strEn, const QString &strCn)
{
    if (strEn.isEmpty()) {
        return;
    }
    // The text is replaced before the panel appears, so the previous block is not shown first.
    m_transInfo->updateContent(strEn, strCn);
    if (m_hintVisible) {
        m_hintVisible = false;
        emit visibilityChanged();
    }
}
