/*
 * Shares one fetch among cards that want the same URL. m_bodies keeps results, an empty body
 * standing for a failure; m_waiting has a key for each URL being fetched. A card told Fetch must
 * end in arrived() or givenUp(), or the cards after it keep waiting.
 */
#include "ScenePictureShare.h"

#include "SceneCard.h"

ScenePictureShare::ScenePictureShare(QObject *parent) : QObject(parent) {}

ScenePictureShare::Answer ScenePictureShare::ask(const QString &url, SceneCard *card)
{
    const auto body = m_bodies.constFind(url);
    if (body != m_bodies.constEnd()) {
        if (body->isEmpty()) {
            return Answer::Failed;
        }
        card->takePicture(*body);
        return Answer::Taken;
    }
    auto waiting = m_waiting.find(url);
    if (waiting != m_waiting.end()) {
        waiting->append(card);
        return Answer::Wait;
    }
    // The key alone marks a running fetch: its list is empty until a second card asks.
    m_waiting.insert(url, {});
    ++m_fetched;
    return Answer::Fetch;
}

void ScenePictureShare::arrived(const QString &url, const QByteArray &body)
{
    m_bodies.insert(url, body);
    const QList<QPointer<SceneCard>> waiting = m_waiting.take(url);
    if (body.isEmpty()) {
        return;
    }
    for (const QPointer<SceneCard> &card : waiting) {
        if (card) {
            card->takePicture(body);
        }
    }
}

void ScenePictureShare::givenUp(const QString &url, SceneCard *card)
{
    QList<QPointer<SceneCard>> waiting = m_waiting.take(url);
    while (!waiting.isEmpty()) {
        const QPointer<SceneCard> next = waiting.takeFirst();
        if (next && next != card) {
            // The others go back under the URL before the next card starts, so a result that comes
            // at once still finds them.
            m_waiting.insert(url, waiting);
            ++m_fetched;
            next->fetchSharedPicture();
            return;
        }
    }
}

void ScenePictureShare::clear()
{
    m_bodies.clear();
    m_waiting.clear();
}

void ScenePictureShare::forgetFailures()
{
    m_bodies.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
}

void ScenePictureShare::keepOnly(const QSet<QString> &urls)
{
    m_bodies.removeIf([&urls](const auto &entry) { return !urls.contains(entry.key()); });
}
