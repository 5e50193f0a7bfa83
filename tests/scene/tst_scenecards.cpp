/*
 * Tests scene cards, and the model and row proxy that hold them, without drawing anything. A card
 * is placed with a user id and server address, filled from a JSON summary and then driven through
 * the calls a view would make, while signal spies and the scripted server's request log show the
 * outcome. Network results arrive only while the event loop runs, so a test can check the state
 * right after a call and again after the reply. Small PNG helpers build pictures that are damaged,
 * oversized or cut short.
 */
#include "QXHttpRequest.h"
#include "RankPanel.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "SceneCardRows.h"
#include "ScenePicture.h"
#include "SceneRig.h"
#include "TextSceneCard.h"
#include "TextSceneCardV1.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QtEndian>

using Reply = ScriptedHttpServer::Reply;

namespace {

// Bitwise CRC-32 with the reflected polynomial, as PNG chunks carry it: start with all ones,
// invert at the end. A decoder that checks the sum would otherwise reject pngHeader() for its
// checksum and not for its size.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The cast matters where char is signed: a byte 0x89 would otherwise widen to 0xFFFFFF89
        // and disturb the upper bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - 1 wraps to all ones and 0 - 0 stays 0, so the polynomial is mixed in only when
            // the bit shifted out was set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG chunk is length, type, data, CRC. The length counts the data alone, while the CRC covers
// type and data, so an empty IEND takes 12 bytes with a length of 0.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return out + crc;
}

// A PNG whose header claims a size its data does not have.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Width takes bytes 0 to 3 and height bytes 4 to 7, both big-endian. The last three bytes stay
    // 0: standard compression, standard filter, no interlacing.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // The explicit lengths keep the zero bytes inside the literals, where a plain C string would
    // end at the first one.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
}

// Random pixels hardly compress, so 320 x 200 gives a file far longer than the 2000 bytes the
// "truncated" row keeps. A flat picture could fit into that length and would then not be cut at
// all.
QByteArray noisyPng(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Format_RGB32 expects the top byte to be 0xFF, so it is forced over the random bits.
            line[x] = random->generate() | 0xFF000000u;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// One scene card: what it reads from a summary, its buttons, its tap, its
// favorite requests and its picture.
class TestSceneCards : public QObject
{
    Q_OBJECT

    std::unique_ptr<SceneRig> m_rig;

    // Filling a card starts its picture download as well, so a test that wants a special picture
    // reply or expects a log line sets that up before calling this. The user id given here is the
    // one favorite requests send.
    std::unique_ptr<SceneCard> filledCard(const QJsonObject &summary)
    {
        auto card = std::make_unique<SceneCard>();
        card->place(QStringLiteral("13800138000"), m_rig->server.baseUrl().toString());
        card->updateContent(summary);
        return card;
    }

private slots:
    // Runs before each data row, so rows share no server, replies or request log. The _data
    // functions run earlier still, when m_rig is null, and can use only the static helpers of
    // SceneRig.
    void init()
    {
        m_rig = std::make_unique<SceneRig>();
        QVERIFY(m_rig->start());
    }
    void cleanup() { m_rig.reset(); }

    // The rows fix the limits on both sides. A touch is a tap when held for less than 200 ms and
    // moved less than 10: 199 ms counts, 200 ms does not, 9.9 counts, 10 does not. On the desktop
    // the left button drops the time limit but keeps the movement one, and another button never
    // taps. Pointers travel as int, so the enum needs no metatype.
    void tapRule_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<double>("moved");
        QTest::addColumn<int>("taps");
        const int touch = int(TapRule::Pointer::Touch);
        const int left = int(TapRule::Pointer::LeftMouse);
        const int right = int(TapRule::Pointer::OtherMouse);
        QTest::newRow("quick and still") << false << touch << 120 << 0.0 << 1;
        QTest::newRow("199 ms") << false << touch << 199 << 0.0 << 1;
        QTest::newRow("200 ms") << false << touch << 200 << 0.0 << 0;
        QTest::newRow("held long") << false << touch << 900 << 0.0 << 0;
        QTest::newRow("moved 9.9") << false << touch << 50 << 9.9 << 1;
        QTest::newRow("moved 10") << false << touch << 50 << 10.0 << 0;
        QTest::newRow("slow and moved") << false << touch << 300 << 40.0 << 0;
        QTest::newRow("desktop: slow click") << true << left << 900 << 0.0 << 1;
        QTest::newRow("desktop: quick click fires once") << true << left << 50 << 0.0 << 1;
        // The grid dragged with the mouse starts no practice.
        QTest::newRow("desktop: mouse drag") << true << left << 300 << 40.0 << 0;
        QTest::newRow("desktop: right button") << true << right << 50 << 0.0 << 0;
        QTest::newRow("desktop: a touch keeps the touch rule") << true << touch << 300 << 0.0 << 0;
    }

    void tapRule()
    {
        QFETCH(bool, desktop);
        QFETCH(int, pointer);
        QFETCH(int, heldMs);
        QFETCH(double, moved);
        QFETCH(int, taps);
        auto card = filledCard(m_rig->summary(QStringLiteral("s1")));
        card->setDesktop(desktop);
        QSignalSpy clicked(card.get(), &SceneCard::scene_card_clicked);
        // The release lies `moved` below the press and `heldMs` after it: the "moved 9.9" row goes
        // from y 800 to 809.9 and from time 10000 to 10050.
        card->press(QPointF(300, 800), 10000, TapRule::Pointer(pointer));
        card->release(QPointF(300, 800 + moved), 10000 + heldMs);
        QCOMPARE(clicked.count(), taps);
        // Reading first() of an empty spy would be invalid, so the arguments are checked only when
        // a tap was expected.
        if (taps) {
            QCOMPARE(clicked.first().at(0).toString(), QStringLiteral("s1"));
            QCOMPARE(clicked.first().at(1).toString(), QStringLiteral("DIALOG"));
        }
    }

    // A tap hands on the summary's "reportId" if there is a non-empty one and falls back to "scId"
    // otherwise, so an empty string counts the same as a missing key.
    void tapHandsReportIdFirst_data()
    {
        QTest::addColumn<QJsonValue>("reportId");
        QTest::addColumn<QString>("handed");
        QTest::newRow("report id") << QJsonValue("r-7") << "r-7";
        QTest::newRow("empty report id") << QJsonValue("") << "s1";
        // Undefined stands for leaving the key out of the summary altogether.
        QTest::newRow("no report id") << QJsonValue(QJsonValue::Undefined) << "s1";
    }

    void tapHandsReportIdFirst()
    {
        QFETCH(QJsonValue, reportId);
        QFETCH(QString, handed);
        QJsonObject summary = m_rig->summary(QStringLiteral("s1"));
        if (!reportId.isUndefined()) {
            summary.insert("reportId", reportId);
        }
        auto card = filledCard(summary);
        card->setDesktop(false);
        QSignalSpy clicked(card.get(), &SceneCard::scene_card_clicked);
        card->press(QPointF(1, 1), 0);
        card->release(QPointF(1, 1), 10);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toString(), handed);
    }

    // The mode picks the button: "system" shows the favorite one, "user" the delete one and
    // "history" neither. The detailed card ignores the mode, which is why its "user" row still
    // expects the favorite button.
    void buttonModes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("remove");
        QTest::newRow("image system") << "image"
                                      << "system" << true << false;
        QTest::newRow("image user") << "image"
                                    << "user" << false << true;
        QTest::newRow("image history") << "image"
                                       << "history" << false << false;
        QTest::newRow("text user") << "text"
                                   << "user" << false << true;
        QTest::newRow("text history") << "text"
                                      << "history" << false << false;
        QTest::newRow("detailed has no modes") << "detailed"
                                               << "user" << true << false;
    }

    void buttonModes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(bool, favorite);
        QFETCH(bool, remove);
        std::unique_ptr<SceneCard> card;
        if (kind == "image") {
            card = std::make_unique<SceneCard>();
        } else if (kind == "text") {
            card = std::make_unique<TextSceneCard>();
        } else {
            card = std::make_unique<TextSceneCardV1>();
        }
        // The mode is set while the card is still empty, so this also shows that filling it does
        // not bring the buttons back to a default.
        card->updateButtons(mode);
        QVERIFY(card->updateContent(m_rig->summary("s1", "TEXT")));
        QCOMPARE(card->isFavoriteButtonVisible(), favorite);
        QCOMPARE(card->isDeleteButtonVisible(), remove);
        QSignalSpy deleted(card.get(), &SceneCard::scene_delete_clicked);
        // Sent even when the delete button is hidden: the card itself has to refuse it, not just
        // the view that draws no button.
        card->releaseDelete();
        QCOMPARE(deleted.count(), remove ? 1 : 0);
    }

    // Each kind insists only on the keys it shows. An image card does without "text" and "roles";
    // a text card needs "text" but neither "imageURLs" nor "difficult"; the detailed card needs
    // "difficult", "times", "roles" and "text". One missing required key leaves the whole card
    // unfilled.
    void summariesMissingKeys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("filled");
        for (const char *key : {"scId", "title", "type", "isFavorite", "imageURLs"}) {
            QTest::addRow("image without %s", key) << "image" << key << false;
        }
        QTest::newRow("image without text") << "image"
                                            << "text" << true;
        QTest::newRow("image without roles") << "image"
                                             << "roles" << true;
        QTest::newRow("text without text") << "text"
                                           << "text" << false;
        QTest::newRow("text without imageURLs") << "text"
                                                << "imageURLs" << true;
        QTest::newRow("text without difficult") << "text"
                                                << "difficult" << true;
        for (const char *key : {"difficult", "times", "roles", "text"}) {
            QTest::addRow("detailed without %s", key) << "detailed" << key << false;
        }
    }

    void summariesMissingKeys()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(bool, filled);
        QJsonObject summary = m_rig->summary("s1", kind == "image" ? "DIALOG" : "TEXT");
        summary.remove(key);
        std::unique_ptr<SceneCard> card;
        if (kind == "image") {
            card = std::make_unique<SceneCard>();
        } else if (kind == "text") {
            card = std::make_unique<TextSceneCard>();
        } else {
            card = std::make_unique<TextSceneCardV1>();
        }
        if (!filled) {
            // Has to come before updateContent(). It both hides the line and demands it: QtTest
            // fails the test if the message never arrives.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^##unexcepted scene summary:"));
        }
        QCOMPARE(card->updateContent(summary), filled);
        QCOMPARE(card->isFilled(), filled);
        // An unfilled card is no tap target.
        QSignalSpy clicked(card.get(), &SceneCard::scene_card_clicked);
        // A quick left click without movement passes the tap rule, so only the missing content can
        // hold the signal back.
        card->setDesktop(true);
        card->press(QPointF(), 0, TapRule::Pointer::LeftMouse);
        card->release(QPointF(), 10);
        QCOMPARE(clicked.count(), filled ? 1 : 0);
    }

    void emptyImageListIsMalformed()
    {
        // The key is present and of the right type here, yet a list without a first picture
        // address is refused just as a missing key is.
        QJsonObject summary = m_rig->summary("s1");
        summary.insert("imageURLs", QJsonArray());
        SceneCard card;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^##unexcepted scene summary:"));
        QVERIFY(!card.updateContent(summary));
    }

    // Only the first two roles are shown, so "C" is dropped. With fewer than two, neither label is
    // touched: the single "Waiter" does not appear even as the first role.
    void details_data()
    {
        QTest::addColumn<QJsonArray>("roles");
        QTest::addColumn<QString>("role1");
        QTest::addColumn<QString>("role2");
        QTest::newRow("two roles") << QJsonArray{"Waiter", "Guest"} << "Waiter"
                                   << "Guest";
        QTest::newRow("three roles") << QJsonArray{"A", "B", "C"} << "A"
                                     << "B";
        QTest::newRow("one role keeps the labels")
            << QJsonArray{"Waiter"} << SceneCard::LaidOutRole1 << SceneCard::LaidOutRole2;
    }

    void details()
    {
        QFETCH(QJsonArray, roles);
        QFETCH(QString, role1);
        QFETCH(QString, role2);
        QJsonObject summary = m_rig->summary("s1", "TEXT");
        summary.insert("roles", roles);
        // Both values differ from the 2 and 3 that summary() puts in, so the card must have read
        // them from this summary. The times label is the number followed by a fixed suffix.
        summary.insert("times", 12);
        summary.insert("difficult", 4);
        TextSceneCardV1 card;
        QVERIFY(card.updateContent(summary));
        QCOMPARE(card.role1(), role1);
        QCOMPARE(card.role2(), role2);
        QCOMPARE(card.timesText(), QStringLiteral("12次练习"));
        QCOMPARE(card.rank()->rank(), 4);
        QCOMPARE(card.text(), QStringLiteral("A: Hello. B: Hi there."));
    }

    // A second press while the first change is on its way is ignored; the
    // icon follows the flag once the server has taken it.
    void favoriteDoublePress()
    {
        // Holding the reply keeps the first change unanswered for as long as the test likes, so
        // the second press surely falls into that time.
        m_rig->server.setReply(SceneRig::FavoritePath, Reply::hold());
        auto card = filledCard(m_rig->summary("s1"));
        QSignalSpy saved(card.get(), &SceneCard::favorite_state_saved);
        card->pressFavorite();
        // The flag turns at once, before any answer, while the icon still shows the old state.
        // Views that draw the icon thus lag behind isFavorite() on purpose of this order.
        QVERIFY(card->isFavorite());
        QCOMPARE(card->favoriteIcon(), SceneCard::NotFavoriteIcon);
        card->pressFavorite();
        QVERIFY(card->isFavorite());
        QVERIFY(m_rig->waitForRequests(SceneRig::FavoritePath, 1));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        m_rig->server.releaseHeld(Reply::json(R"({"retCode":0})"));
        QTRY_COMPARE(saved.count(), 1);
        QVERIFY(card->isFavorite());
        QCOMPARE(card->favoriteIcon(), SceneCard::FavoriteIcon);
        // One request in total: the second press was dropped, neither queued nor turned into an
        // unfavorite request.
        QCOMPARE(m_rig->server.requestCount(SceneRig::FavoritePath), 1);
        QCOMPARE(m_rig->server.requestCount(SceneRig::UnfavoritePath), 0);
        const QJsonObject body = m_rig->server.requests(SceneRig::FavoritePath).first().json();
        QCOMPARE(body.value("scId").toString(), QStringLiteral("s1"));
        QCOMPARE(body.value("userId").toString(), QStringLiteral("13800138000"));

        // And back.
        m_rig->server.setReply(SceneRig::UnfavoritePath, Reply::json(R"({"retCode":0})"));
        // The flag is set now, so the same press goes to the other path. Its reply is scripted
        // beforehand, and the second saved signal tells that it was taken.
        card->pressFavorite();
        QTRY_COMPARE(saved.count(), 2);
        QVERIFY(!card->isFavorite());
        QCOMPARE(card->favoriteIcon(), SceneCard::NotFavoriteIcon);
    }

    // Three ways to fail: the connection ends without a reply, a normal HTTP reply carries a
    // non-zero retCode, or the HTTP status itself is 500. All have to end in the same state.
    void favoriteNotTaken_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("transfer failed") << Reply::drop();
        QTest::newRow("server refused") << Reply::json(R"({"retCode":2,"ErrorMsg":"场景不存在"})");
        QTest::newRow("server fault") << Reply::json("", 500);
    }

    void favoriteNotTaken()
    {
        QFETCH(Reply, reply);
        m_rig->server.setReply(SceneRig::FavoritePath, reply);
        auto card = filledCard(m_rig->summary("s1"));
        QSignalSpy saved(card.get(), &SceneCard::favorite_state_saved);
        QTest::ignoreMessage(QtCriticalMsg, "##Failed to report favorite state.");
        card->pressFavorite();
        // The flag has already turned here and is taken back once the failure is known. The icon
        // never changed, and no saved signal may be sent.
        QVERIFY(card->isFavorite());
        QTRY_VERIFY(!card->isFavoriteBusy());
        QVERIFY(!card->isFavorite());
        QCOMPARE(card->favoriteIcon(), SceneCard::NotFavoriteIcon);
        QCOMPARE(saved.count(), 0);
    }

    // These rows are built before init(), so they use the static picture helpers and no server
    // address. "shown" is true only for whole PNG and JPEG pictures within the limits; everything
    // else has to leave the card without a picture.
    void pictures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("shown");
        QTest::newRow("png") << SceneRig::pictureReply(SceneRig::png(QSize(640, 400))) << true;
        QImage jpeg(QSize(320, 200), QImage::Format_RGB32);
        jpeg.fill(Qt::blue);
        QByteArray jpegBytes;
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        jpeg.save(&buffer, "JPEG");
        QTest::newRow("jpeg") << SceneRig::pictureReply(jpegBytes) << true;
        QTest::newRow("truncated")
            << SceneRig::pictureReply(noisyPng(QSize(320, 200)).left(2000)) << false;
        // Only 100000 pixels, far fewer than the 40 million that pictureSizeIsReadBeforeDecoding
        // accepts, so it is the long side and not the area that rules it out.
        QTest::newRow("1 x 100000")
            << SceneRig::pictureReply(SceneRig::png(QSize(1, 100000))) << false;
        QTest::newRow("20000 x 20000 header")
            << SceneRig::pictureReply(pngHeader(20000, 20000)) << false;
        QTest::newRow("wrong type") << SceneRig::pictureReply("GIF89a\x01\x00\x01\x00") << false;
        QTest::newRow("text") << Reply::text("not a picture") << false;
        QTest::newRow("404") << Reply::text("missing", 404) << false;
        // The PNG at the front is valid and tiny; the 11 MiB of zeros behind it take the reply
        // over the size limit, so the length alone must refuse it.
        QTest::newRow("over 10 MiB") << SceneRig::pictureReply(SceneRig::png(QSize(8, 8)) +
                                                               QByteArray(11 * 1024 * 1024, '\0'))
                                     << false;
        // The address in the summary is plain http here; the redirect target must be refused too,
        // not only the first address.
        QTest::newRow("redirect to file:") << Reply::redirect("file:///etc/hostname") << false;
        QTest::newRow("transfer failed") << Reply::drop() << false;
    }

    void pictures()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, shown);
        m_rig->server.setReply(SceneRig::PicturePath, reply);
        auto card = filledCard(m_rig->summary("s1"));
        // Connected after the download has started but before the event loop runs again, so no
        // signal can be missed.
        QSignalSpy picture(card.get(), &SceneCard::pictureChanged);
        // Waiting for the request first makes sure the server was really asked before the end of
        // the download is awaited.
        QVERIFY(m_rig->waitForRequests(SceneRig::PicturePath, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!card->pictureRequest()->isBusy(), 20000);
        QCOMPARE(card->hasPicture(), shown);
        QCOMPARE(picture.count(), shown ? 1 : 0);
        // The picture comes back in exactly the size asked for, whatever its own size: both 640 x
        // 400 and 320 x 200 give 270 x 169. Without a picture the result is a null image.
        const QImage drawn = card->picture(QSize(270, 169));
        QCOMPARE(drawn.isNull(), !shown);
        if (shown) {
            QCOMPARE(drawn.size(), QSize(270, 169));
        }
    }

    void pictureOnlyOverHttp()
    {
        QJsonObject summary = m_rig->summary("s1");
        summary.insert("imageURLs", QJsonArray{"file:///etc/hostname"});
        // The refusal is logged during filling, so the expectation has to be set before
        // filledCard().
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred download image.");
        auto card = filledCard(summary);
        // Checked without running the event loop: no request may have been started for such an
        // address, not even one that fails later.
        QVERIFY(!card->pictureRequest()->isBusy());
        QVERIFY(!card->hasPicture());
    }

    void pictureSizeIsReadBeforeDecoding()
    {
        const ScenePicture::Check huge = ScenePicture::inspect(pngHeader(20000, 20000));
        QVERIFY(!huge.ok);
        // The limit is inclusive: 8000 x 5000 is 40,000,000 pixels and passes, 8000 x 5001 is
        // 40,008,000 and does not. These files have no pixel data to match, so a good result can
        // come only from the header.
        const ScenePicture::Check limit = ScenePicture::inspect(pngHeader(8000, 5000));
        QVERIFY(limit.ok);
        QCOMPARE(limit.size, QSize(8000, 5000));
        QVERIFY(!ScenePicture::inspect(pngHeader(8000, 5001)).ok);
    }

    // The grid draws the shown cards two to a row; a change keeps every row
    // that still has a card, so the views of those rows are handed new cards
    // instead of being made again.
    void gridRowsFollowTheShownCards_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("rowsRemoved");
        // Cards s0, s1, …; the odd ones are "TEXT" scenes.
        QTest::newRow("first page") << 0 << "append 10" << 5 << 0;
        // Five cards take three rows, the last one half empty. Ten more make 15 and need eight
        // rows, so the half-empty row is completed and five are added.
        QTest::newRow("a page after an odd one") << 5 << "append 10" << 8 << 0;
        QTest::newRow("short page") << 10 << "append 3" << 7 << 0;
        QTest::newRow("removed in the middle") << 10 << "remove s3" << 5 << 0;
        QTest::newRow("removed, a row less") << 9 << "remove s0" << 4 << 1;
        QTest::newRow("the last card removed") << 1 << "remove s0" << 0 << 1;
        // The even cards s0, s2, s4, s6 and s8 are pictures. Five cards need three rows, so two of
        // the five rows go.
        QTest::newRow("pictures only") << 10 << "filter" << 3 << 2;
        QTest::newRow("reload") << 10 << "clear" << 0 << 5;
    }

    void gridRowsFollowTheShownCards()
    {
        QFETCH(int, before);
        QFETCH(QString, change);
        QFETCH(int, rowsAfter);
        QFETCH(int, rowsRemoved);
        SceneCardModel model;
        SceneCardRows *rows = model.rows();
        // Checks the model's signals and indexes for consistency during every change below and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(rows,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts across both append calls, so the second one goes on numbering and no scene id
        // occurs twice.
        int made = 0;
        const auto append = [&](int count) {
            for (int i = 0; i < count; ++i, ++made) {
                const QString type = made % 2 ? QStringLiteral("TEXT") : QStringLiteral("DIALOG");
                // The model takes the card over in append(), so the test does not delete it. A
                // failing QVERIFY leaves only the lambda, though the test still counts as failed.
                auto *card = new TextSceneCard;
                QVERIFY(card->updateContent(m_rig->summary(QStringLiteral("s%1").arg(made), type)));
                model.append(card);
            }
        };
        append(before);
        // Kept for comparing addresses only. Some of these cards may be destroyed by the change,
        // so they must not be dereferenced afterwards.
        QList<QPair<SceneCard *, SceneCard *>> shownBefore;
        for (int row = 0; row < rows->rowCount(); ++row) {
            shownBefore.append(qMakePair(rows->cardAt(row, 0), rows->cardAt(row, 1)));
        }
        QSet<int> changedRows;
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &first, const QModelIndex &last) {
                    for (int row = first.row(); row <= last.row(); ++row) {
                        changedRows.insert(row);
                    }
                });
        // A reset would make views build all their rows again, even if the rows came out right in
        // the end.
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        int removedRows = 0;
        // Both ends are included: rows 3 to 4 removed count as 4 - 3 + 1 = 2.
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) { removedRows += last - first + 1; });
        const QStringList words = change.split(' ');
        if (words[0] == "append") {
            append(words[1].toInt());
        } else if (words[0] == "remove") {
            QVERIFY(model.removeScene(words[1]));
        } else if (words[0] == "filter") {
            model.showOnlyPictures();
        } else {
            model.clear();
        }
        QCOMPARE(rows->rowCount(), rowsAfter);
        QCOMPARE(removedRows, rowsRemoved);
        QCOMPARE(reset.count(), 0);
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex at = rows->index(row);
            for (int place = 0; place < 2; ++place) {
                // The left place of row 2 is shown card 4 and the right one card 5. With an odd
                // number of cards the last right place lies past the end, and both models have to
                // agree there too.
                SceneCard *shown = model.shownAt(row * 2 + place);
                QCOMPARE(rows->cardAt(row, place), shown);
                // The role for the right card directly follows LeftRole, so the place can be added
                // to it.
                QCOMPARE(rows->data(at, SceneCardRows::LeftRole + place).value<SceneCard *>(),
                         shown);
            }
            // A kept row that shows other cards now has told its view.
            if (row < shownBefore.size() &&
                shownBefore.at(row) != qMakePair(rows->cardAt(row, 0), rows->cardAt(row, 1))) {
                // With s3 removed from ten, row 0 keeps s0 and s1 and need not report. Row 1 now
                // shows s2 and s4, and the rows after it move up by one card, so rows 1 to 4 must
                // all have been reported.
                QVERIFY2(changedRows.contains(row), qPrintable(QString::number(row)));
            }
        }
    }

    // A card discarded while its picture is on its way gets no reply.
    void discardedCardStopsItsDownload()
    {
        m_rig->server.setReply(SceneRig::PicturePath, Reply::hold());
        SceneCardModel model;
        auto *card = new SceneCard;
        card->place(QStringLiteral("13800138000"), m_rig->server.baseUrl().toString());
        model.append(card);
        card->updateContent(m_rig->summary("s1"));
        // Becomes null by itself when the card is destroyed, which the raw pointer would not show.
        QPointer<SceneCard> watched(card);
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        QVERIFY(card->pictureRequest()->isBusy());
        QVERIFY(model.removeScene("s1"));
        // The card is still read after its removal. removeScene() therefore has to stop the
        // download at once but leave the destruction to the event loop.
        QVERIFY(!card->pictureRequest()->isBusy());
        // The late reply is sent while the card is on its way out; it must find nobody to call.
        m_rig->server.releaseHeld(SceneRig::pictureReply(SceneRig::png(QSize(64, 40))));
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(model.cardCount(), 0);
    }
};

// The test class is declared in this .cpp, so its moc output is included below, after the class is
// complete.
QTEST_MAIN(TestSceneCards)
#include "tst_scenecards.moc"
