/*
 * Holds what the result screen shows: a level and how far its storing has come, each with a change
 * signal for QML. The store state starts as Storing and storeText derives the message from it;
 * both the button and back lead to the course home.
 */
#include "EnglishLevelResult.h"

#include "QXConstants.h"

EnglishLevelResult::EnglishLevelResult(QObject *parent) : SceneNode(parent)
{
    setName(SceneName);
    setTitle(QStringLiteral("测试结果"));
    setViewUrl(QUrl(ViewPath));
}

void EnglishLevelResult::setLevel(const QString &level)
{
    if (m_level == level) {
        return;
    }
    m_level = level;
    emit levelChanged();
}

void EnglishLevelResult::setStore(Store store)
{
    if (m_store == store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

QString EnglishLevelResult::storeText() const
{
    switch (m_store) {
    case Store::Storing:
        return StoringText;
    case Store::Stored:
        return StoredText;
    case Store::Failed:
        break;
    }
    return FailedText;
}

void EnglishLevelResult::releaseButton()
{
    leaveTo(QXConstants::QXCOURSE_SCENE_NAME);
}

bool EnglishLevelResult::handleBack()
{
    releaseButton();
    return true;
}
