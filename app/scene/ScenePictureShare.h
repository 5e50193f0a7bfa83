#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class SceneCard;

// The pictures of one screen's scene cards by URL, so that a picture shown
// on many cards (favorites and history list one scene many times) is
// fetched once: the first card asking fetches it, the others wait for it,
// and a card asking later takes it at once. A picture that failed is not
// asked again on this screen.
class ScenePictureShare : public QObject
{
    Q_OBJECT

public:
    explicit ScenePictureShare(QObject *parent = nullptr);

    enum class Answer
    {
        Fetch,  // the card is the first to ask: it fetches the picture
        Wait,   // another card fetches it: this one gets it when it comes
        Taken,  // the picture was here: the card has it now
        Failed, // it failed on this screen already
    };
    Answer ask(const QString &url, SceneCard *card);
    // The fetching card's result: a checked body, or empty on failure.
    void arrived(const QString &url, const QByteArray &body);
    // The fetching card went before its picture came: the first card still
    // waiting fetches it instead.
    void givenUp(const QString &url, SceneCard *card);
    // Forgets every picture (a new list).
    void clear();
    // Forgets the pictures that failed: the next card to ask fetches again.
    void forgetFailures();
    // Forgets the fetched pictures of other URLs (the cards that showed them went).
    void keepOnly(const QSet<QString> &urls);

    int fetchedCount() const { return m_fetched; }

private:
    QHash<QString, QByteArray> m_bodies;
    QHash<QString, QList<QPointer<SceneCard>>> m_waiting;
    int m_fetched = 0;
};
