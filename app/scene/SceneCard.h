#pragma once

#include "TapRule.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

class QXClientConf;
class QXHttpRequest;
class RankPanel;
class ScenePictureShare;

Q_MOC_INCLUDE("RankPanel.h")

// The image card of a scene in a list: title, the picture of the scene's
// first image URL, the favorite and delete buttons, and the tap that opens
// the scene. TextSceneCard and TextSceneCardV1 show the scene's text in the
// picture area instead.
//
// The list sets the button mode, places the card (which takes the user id and
// the server from the configuration) and fills it from a scene summary.
class SceneCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are made by the scene lists")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool filled READ isFilled NOTIFY contentChanged)
    Q_PROPERTY(QString scId READ scId NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString type READ type NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    Q_PROPERTY(QString reportId READ reportId NOTIFY contentChanged)
    Q_PROPERTY(bool favorite READ isFavorite NOTIFY favoriteChanged)
    Q_PROPERTY(QString favoriteIcon READ favoriteIcon NOTIFY favoriteIconChanged)
    Q_PROPERTY(bool favoriteButtonVisible READ isFavoriteButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool deleteButtonVisible READ isDeleteButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY contentChanged)
    Q_PROPERTY(RankPanel *rank READ rank CONSTANT)
    Q_PROPERTY(QString timesText READ timesText NOTIFY contentChanged)
    Q_PROPERTY(QString role1 READ role1 NOTIFY contentChanged)
    Q_PROPERTY(QString role2 READ role2 NOTIFY contentChanged)

public:
    static inline const QString FavoriteIcon =
        QStringLiteral("qrc:/Koutou/scene/art/favorite_active.svg");
    static inline const QString NotFavoriteIcon =
        QStringLiteral("qrc:/Koutou/scene/art/favorite.svg");
    // The role labels as laid out (empty: no roles line), kept when a
    // summary names fewer than two.
    static inline const QString LaidOutRole1;
    static inline const QString LaidOutRole2;

    explicit SceneCard(QObject *parent = nullptr);
    ~SceneCard() override;

    virtual QString kind() const { return QStringLiteral("image"); }

    // "system": favorite button; "user": delete button; anything else
    // ("history"): neither. The detailed card has no modes.
    Q_INVOKABLE virtual void updateButtons(const QString &mode);
    // Takes the user id and the logic server from the configuration.
    void place();
    // The card reads the user and the server from conf when it sends.
    void place(QXClientConf *conf);
    void place(const QString &userId, const QString &serverUrl);
    // Fills the card; false (the card stays unfilled) when the summary lacks
    // a key this kind reads.
    Q_INVOKABLE bool updateContent(const QJsonValue &summary);
    // As updateContent(), without a log line when the summary is refused
    // (the list that fills many cards logs once for all).
    bool fillFrom(const QJsonValue &summary);
    // The screen's pictures by URL, shared by its cards; none: the card
    // fetches its own.
    void sharePictures(ScenePictureShare *share);
    // A picture another card fetched (already checked).
    void takePicture(const QByteArray &body);
    // Fetches the picture for the screen (another card gave it up).
    void fetchSharedPicture() { fetchPicture(); }

    // Stops the card's requests: no reply reaches a card that was discarded.
    void abandon();

    // The favorite button: flips the flag and reports it to the server.
    Q_INVOKABLE void pressFavorite();
    Q_INVOKABLE void releaseDelete();

    // Touch on the card, at a position in design units of the screen, now
    // (the variants with a time in ms are for tests); mouse: a real mouse's
    // left button. Which press is a tap is the rule of scrolling lists
    // (TapRule).
    Q_INVOKABLE void pressAt(double x, double y, bool mouse = false);
    Q_INVOKABLE void releaseAt(double x, double y);
    Q_INVOKABLE void cancelTouch() { m_tap.cancel(); }
    void press(const QPointF &position, qint64 ms,
               TapRule::Pointer pointer = TapRule::Pointer::Touch);
    void release(const QPointF &position, qint64 ms);
    // Fixes the card to the desktop's or the phone's rule (tests).
    void setDesktop(bool desktop) { m_tap.setDesktop(desktop); }

    bool isFilled() const { return m_filled; }
    QString scId() const { return m_scId; }
    QString title() const { return m_title; }
    QString type() const { return m_type; }
    QString text() const { return m_text; }
    QString reportId() const { return m_reportId; }
    // The id a tap hands on: the report id when there is one.
    QString tapId() const { return m_reportId.isEmpty() ? m_scId : m_reportId; }
    bool isFavorite() const { return m_favorite; }
    QString favoriteIcon() const { return m_iconFavorite ? FavoriteIcon : NotFavoriteIcon; }
    bool isFavoriteBusy() const;
    bool isFavoriteButtonVisible() const { return m_favoriteButton; }
    bool isDeleteButtonVisible() const { return m_deleteButton; }
    bool hasPicture() const { return !m_pictureBytes.isEmpty(); }
    bool hasDetails() const { return m_hasDetails; }
    RankPanel *rank() const { return m_rank; }
    int times() const { return m_times; }
    QString timesText() const;
    QString role1() const { return m_role1; }
    QString role2() const { return m_role2; }
    QStringList imageUrls() const { return m_imageUrls; }

    // The picture drawn at a size in pixels (decoded on demand); null while
    // the card has none.
    QImage picture(const QSize &size) const;
    QByteArray pictureBytes() const { return m_pictureBytes; }
    quint64 serial() const { return m_serial; }
    QXHttpRequest *pictureRequest() const { return m_pictureRequest; }

signals:
    void contentChanged();
    void favoriteChanged();
    void favoriteIconChanged();
    void buttonsChanged();
    void pictureChanged();
    // The card was tapped: the report id when it has one, else the scene id.
    void scene_card_clicked(const QString &scId, const QString &sceneType);
    void scene_delete_clicked(const QString &scId);
    // The server took a favorite change (its reply arrived and said so).
    void favorite_state_saved(const QString &scId, bool isFavorite);

protected:
    // Reads the keys of this kind; false when one is missing.
    virtual bool readSummary(const QJsonObject &summary);
    // Shows what was read (starts the picture download on image cards).
    virtual void showContent();
    // The difficulty, practice count and roles; required says whether they
    // must be there (detailed card) or are shown only when they are.
    bool readDetails(const QJsonObject &summary, bool required);
    void setButtons(bool favoriteButton, bool deleteButton);
    void startPictureDownload();
    void fetchPicture();
    void giveUpSharedFetch();
    bool takeFetchedPicture(int transferResult, int httpStatus, const QByteArray &body);

private:
    void onFavoriteReply(int transferResult, int httpStatus, const QByteArray &body);
    void onPictureReply(int transferResult, int httpStatus, const QByteArray &body);
    void setIconFavorite(bool favorite);

    const quint64 m_serial;
    QPointer<ScenePictureShare> m_share;
    // This card fetches the picture its screen's other cards wait for.
    bool m_fetchingForShare = false;
    TapRule m_tap{true};
    qint64 m_touchMs = 0;
    QXHttpRequest *m_favoriteRequest;
    QXHttpRequest *m_pictureRequest;
    RankPanel *m_rank;
    QXClientConf *m_conf = nullptr;
    QString m_userId;
    QString m_serverUrl;
    bool m_filled = false;
    QString m_scId;
    QString m_title;
    QString m_type;
    QString m_text;
    QString m_reportId;
    QStringList m_imageUrls;
    bool m_favorite = false;
    bool m_iconFavorite = false;
    bool m_favoriteButton = true;
    bool m_deleteButton = false;
    bool m_hasDetails = false;
    int m_times = 0;
    QString m_role1 = LaidOutRole1;
    QString m_role2 = LaidOutRole2;
    QByteArray m_pictureBytes;
    QSize m_pictureSize;
};
