/*
 * Checks the arithmetic behind the crop screen without a window or a server. Frames and drags are
 * given in area units, 1200 across, and the container turns a frame into a rectangle of photo
 * pixels, which PhotoImage then cuts out and scales. That rectangle may reach past the photo, and
 * the cut makes up for it with black. The geometry tests are mostly tables of inputs and exact
 * results, so a changed rounding or clamping rule shows up as a single named row.
 */
#include "CornerShip.h"
#include "ImageContainer.h"
#include "PhotoImage.h"
#include "SelectPanel.h"
#include "TrimImageColorRect.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

// The crop screen's geometry: the frame mapped to the photo's pixels in the
// four rotations, the photo's fit, the handles' step threshold, the clamps
// of a resize and of a whole-frame drag, the dimming's parameters, and the
// cut and decode of photos.
class TestPhotoCrop : public QObject
{
    Q_OBJECT

    static QImage photo(int w, int h)
    {
        // One flat colour, so any pixel inside a cut can be compared without knowing where it came
        // from. Its grey value is 208, far from the black used outside a photo.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 210, 220));
        return image;
    }

private slots:
    void cropRectInEveryRotation_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRect>("pixels");
        // The area is 1200 x 1000. A 2000 x 1000 photo fills it at 0 and 180
        // degrees (sx 0.6, sy 1); turned, it fits at s = 0.5, 500 x 1000 at
        // x 350..850.
        const QSize wide(2000, 1000);
        QTest::newRow("0, inside")
            << wide << 0 << QRectF(120, 100, 960, 800) << QRect(200, 100, 1600, 800);
        QTest::newRow("0, the whole area")
            << wide << 0 << QRectF(0, 0, 1200, 1000) << QRect(0, 0, 2000, 1000);
        // At 90 degrees the photo's x runs down the screen and its y runs from the right edge to
        // the left: x = 100 / 0.5 = 200, y = (850 - 700) / 0.5 = 300. Width and height swap, 600 /
        // 0.5 by 300 / 0.5.
        QTest::newRow("90, inside")
            << wide << 90 << QRectF(400, 100, 300, 600) << QRect(200, 300, 1200, 600);
        // The frame starts 50 units left of the photo, so rows 700 to 1099 reach 100 pixels past
        // its 1000. The result is not clipped, which keeps the cut in the frame's proportions.
        QTest::newRow("90, across the left edge")
            << wide << 90 << QRectF(300, 0, 200, 200) << QRect(0, 700, 400, 400);
        QTest::newRow("90, outside")
            << wide << 90 << QRectF(900, 0, 200, 200) << QRect(0, -500, 400, 400);
        // Both axes count from the far edge: x = (1200 - 400) / 0.6 = 1333.3, cut to 1333, and y =
        // 1000 - 600 = 400.
        QTest::newRow("180, inside (fractions dropped)")
            << wide << 180 << QRectF(100, 200, 300, 400) << QRect(1333, 400, 500, 400);
        QTest::newRow("180, the whole area")
            << wide << 180 << QRectF(0, 0, 1200, 1000) << QRect(0, 0, 2000, 1000);
        // The mirror image of 90: x counts from the bottom, (1000 - 700) / 0.5 = 600, and y from
        // the photo's left edge on the screen, (400 - 350) / 0.5 = 100.
        QTest::newRow("270, inside")
            << wide << 270 << QRectF(400, 100, 300, 600) << QRect(600, 100, 1200, 600);
        QTest::newRow("270, across the right edge")
            << wide << 270 << QRectF(800, 800, 200, 200) << QRect(0, 900, 400, 400);
        // Both 1600 + 400 and -700 are still given as computed: a frame that misses the photo
        // yields a rectangle beside it, not an empty one.
        QTest::newRow("270, outside")
            << wide << 270 << QRectF(0, 0, 200, 200) << QRect(1600, -700, 400, 400);
        // A tall photo turned: 1000 x 3000 at 90 fits at s = 0.4, 1200 x 400
        // at y 300..700; a frame over exactly that is the whole photo.
        QTest::newRow("90, tall photo")
            << QSize(1000, 3000) << 90 << QRectF(0, 300, 1200, 400) << QRect(0, 0, 1000, 3000);
    }

    void cropRectInEveryRotation()
    {
        QFETCH(QSize, photo);
        QFETCH(int, rotation);
        QFETCH(QRectF, frame);
        QFETCH(QRect, pixels);
        ImageContainer container;
        // Sets the height of the area, 1200 x 1000 in all, on which the factors in the table
        // depend.
        container.updateTargetHeight(1000);
        // The class name is needed here: the fetched QSize called photo hides the static function.
        container.setIamge(TestPhotoCrop::photo(photo.width(), photo.height()));
        // Turns relative to the current angle. A new container stands at 0, so the argument is
        // also the angle reached.
        container.rotateImage(rotation);
        QCOMPARE(container.rotation(), rotation);
        QCOMPARE(container.getCropRect(frame), pixels);
    }

    void fitAndRotation()
    {
        ImageContainer container;
        container.updateTargetHeight(1000);
        container.setIamge(photo(2000, 1000));
        // Filled at 0: each axis on its own.
        QCOMPARE(container.displayRect(), QRectF(0, 0, 1200, 1000));
        container.rotateImage(90);
        // Turned: aspect ratio kept, centred, unrotated extents 1000 x 500.
        QCOMPARE(container.displayRect(), QRectF(100, 250, 1000, 500));
        container.rotateImage(90);
        container.rotateImage(90);
        container.rotateImage(90);
        QCOMPARE(container.rotation(), 0); // four presses turn it back
        container.rotateImage(-90);
        // Angles wrap into 0 to 270, so -90 from 0 reads as 270. The crop mapping handles just
        // those four values.
        QCOMPARE(container.rotation(), 270);

        // The next photo keeps the rotation; automatic rotation resets it
        // and turns a wide photo.
        container.setIamge(photo(600, 800));
        QCOMPARE(container.rotation(), 270);
        // The angle of 270 left from before is dropped first: a wide photo ends at 90 and not at
        // 270 + 90, and a tall one at 0.
        container.setIamge(photo(800, 600), true);
        QCOMPARE(container.rotation(), 90);
        container.setIamge(photo(600, 800), true);
        QCOMPARE(container.rotation(), 0);
        // The drawn copy is small, the photo kept whole.
        container.setIamge(photo(4000, 3000));
        QCOMPARE(container.photoSize(), QSize(4000, 3000));
        // 4000 x 3000 shrunk by 0.4 for drawing. Crop rectangles refer to photoSize(), so the
        // preview's size must not enter the mapping.
        QCOMPARE(container.preview().size(), QSize(1600, 1200));
    }

    // A step needs more than 6 units on at least one axis, measured from the press or from the
    // last step. It then reports the whole movement since that point, the smaller axis included,
    // so no distance is lost.
    void handleStepsOnlyPastThreshold()
    {
        CornerShip ship(4);
        QSignalSpy steps(&ship, &CornerShip::select_panel_move);
        ship.press(QPointF(100, 100));
        ship.drag(QPointF(106, 106)); // 6 on both axes: not yet
        ship.drag(QPointF(103, 94));
        QCOMPARE(steps.size(), 0);
        ship.drag(QPointF(106.5, 100)); // more than 6 since the press
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).at(0).toInt(), 4);
        QCOMPARE(steps.at(0).at(1).toPointF(), QPointF(6.5, 0));
        // Only 3.5 and 4 units from the step at (106.5, 100), although it is 10 from the press.
        ship.drag(QPointF(110, 104)); // measured from the last step
        QCOMPARE(steps.size(), 1);
        ship.drag(QPointF(110, 93));
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(1).at(1).toPointF(), QPointF(3.5, -7));
        // Handles are numbered like the quadrants of a plane, counter-clockwise from the top
        // right. The number tells resized() which edges move.
        QCOMPARE(SelectPanel().leftTopShip()->quadrant(), 2);
        QCOMPARE(SelectPanel().rightTopShip()->quadrant(), 1);
        QCOMPARE(SelectPanel().leftBottomShip()->quadrant(), 3);
        QCOMPARE(SelectPanel().rightBottomShip()->quadrant(), 4);
    }

    void resizeClamps_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<QPointF>("d");
        QTest::addColumn<QRectF>("result");
        // From the frame (120, 100, 960, 800) in a 1200 x 1000 area.
        QTest::newRow("top-left past the minimum slides")
            << 2 << QPointF(900, 0) << QRectF(1020, 100, 120, 800);
        // The size grows by the whole drag, to 1460 x 1300, before it is limited to the area. The
        // edges opposite the handle therefore move too.
        QTest::newRow("top-left outward is cut to the area")
            << 2 << QPointF(-500, -500) << QRectF(0, 0, 1200, 1000);
        QTest::newRow("bottom-right outward is pushed back")
            << 4 << QPointF(500, 500) << QRectF(0, 0, 1200, 1000);
        // The height becomes 950, and 100 + 950 is 50 past the area, so the frame is moved up to y
        // = 50 instead of being shortened.
        QTest::newRow("bottom-right past the bottom")
            << 4 << QPointF(100, 150) << QRectF(120, 50, 1060, 950);
        QTest::newRow("top-right top edge past the minimum")
            << 1 << QPointF(0, 750) << QRectF(120, 850, 960, 120);
        QTest::newRow("top-right") << 1 << QPointF(40, -60) << QRectF(120, 40, 1000, 860);
        QTest::newRow("bottom-left left edge past the minimum")
            << 3 << QPointF(900, 0) << QRectF(1020, 100, 120, 800);
        // The left edge stops at 0, yet the width takes the full 200: 960 + 200 = 1160, so the
        // right edge moves from 1080 to 1160.
        QTest::newRow("bottom-left outward") << 3 << QPointF(-200, 50) << QRectF(0, 100, 1160, 850);
        QTest::newRow("bottom-right inward stops at the minimum")
            << 4 << QPointF(-1000, -1000) << QRectF(120, 100, 120, 120);
    }

    void resizeClamps()
    {
        QFETCH(int, quadrant);
        QFETCH(QPointF, d);
        QFETCH(QRectF, result);
        QCOMPARE(SelectPanel::resized(QRectF(120, 100, 960, 800), quadrant, d, QSizeF(1200, 1000)),
                 result);
    }

    // The press is at (10, 10), so the first row moves the frame by (20, 10). The furthest
    // position is the area minus the frame: 1200 - 960 = 240 and 1000 - 800 = 200.
    void wholeFrameDragStaysInside_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("a little") << QPointF(30, 20) << QPointF(140, 110);
        QTest::newRow("past the right") << QPointF(2000, 10) << QPointF(240, 100);
        QTest::newRow("past the left and the bottom") << QPointF(-500, 900) << QPointF(0, 200);
        QTest::newRow("past the top") << QPointF(10, -300) << QPointF(120, 0);
    }

    void wholeFrameDragStaysInside()
    {
        QFETCH(QPointF, to);
        QFETCH(QPointF, position);
        SelectPanel panel;
        panel.updateMaxRect(QSizeF(1200, 1000));
        panel.updateRect(QPointF(120, 100), QSizeF(960, 800));
        // Created after the set-up calls, so that just the drag is counted: one signal, also when
        // the position was clamped.
        QSignalSpy adjusted(&panel, &SelectPanel::select_panel_adjust);
        panel.press(QPointF(10, 10));
        panel.drag(to);
        QCOMPARE(panel.position(), position);
        QCOMPARE(panel.size(), QSizeF(960, 800));
        QCOMPARE(adjusted.size(), 1);
    }

    void dimmingParameters()
    {
        TrimImageColorRect dim;
        QCOMPARE(dim.rectCenter(), QPointF(0.5, 0.5)); // the default frame
        QCOMPARE(dim.rectSize(), QSizeF(0.8, 0.8));
        dim.updateSize(QSizeF(1200, 1000));
        dim.updateView(QPointF(300, 100), QSizeF(600, 200));
        // Fractions of the drawn area, not units: the centre is (300 + 600 / 2) / 1200 = 0.5 and
        // (100 + 200 / 2) / 1000 = 0.2.
        QCOMPARE(dim.rectCenter(), QPointF(0.5, 0.2));
        QCOMPARE(dim.rectSize(), QSizeF(0.5, 0.2));
    }

    void cutIsBlackOutsideThePhoto()
    {
        QImage source = photo(100, 80);
        const QImage inside = PhotoImage::cut(source, QRect(10, 10, 20, 20));
        QCOMPARE(inside.size(), QSize(20, 20));
        QCOMPARE(inside.pixelColor(5, 5), QColor(200, 210, 220));
        // Ten columns lie past the right edge and ten rows above the top. Pixel (2, 15) of the cut
        // is (92, 5) in the photo, (15, 15) would be (105, 5) and (2, 2) would be (92, -8).
        const QImage across = PhotoImage::cut(source, QRect(90, -10, 20, 20));
        QCOMPARE(across.size(), QSize(20, 20));
        QCOMPARE(across.pixelColor(2, 15), QColor(200, 210, 220));
        QCOMPARE(across.pixelColor(15, 15), QColor(Qt::black));
        QCOMPARE(across.pixelColor(2, 2), QColor(Qt::black));
        QCOMPARE(PhotoImage::cut(source, QRect(500, 500, 10, 10)).pixelColor(5, 5),
                 QColor(Qt::black));
        QVERIFY(PhotoImage::cut(source, QRect(0, 0, 0, 10)).isNull());

        QCOMPARE(PhotoImage::scaled(source, 0.5).size(), QSize(50, 40));
        QCOMPARE(PhotoImage::scaled(source, 0.333).size(), QSize(33, 26)); // whole pixels
        // Equal cache keys mean that both images share the same data: at factor 1 nothing is
        // resampled or copied.
        QCOMPARE(PhotoImage::scaled(source, 1.0).cacheKey(), source.cacheKey());
    }

    // The point in the last column must be black in the cut. A null point means the rectangle lies
    // wholly inside the photo and there is nothing black to look for.
    void cutStraightFromThePhoto_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("black");
        QTest::newRow("inside") << QRect(40, 30, 320, 240) << 1.0 << QSize(320, 240) << QPoint();
        QTest::newRow("inside, halved")
            << QRect(40, 30, 320, 240) << 0.5 << QSize(160, 120) << QPoint();
        QTest::newRow("a third, whole pixels")
            << QRect(0, 0, 400, 300) << 0.333 << QSize(133, 99) << QPoint();
        QTest::newRow("across the top")
            << QRect(100, -100, 200, 200) << 0.5 << QSize(100, 100) << QPoint(50, 10);
        // Point (90, 25) in the halved cut stands for photo column 300 + 90 / 0.5 = 480, past the
        // last one at 399.
        QTest::newRow("across the right, halved")
            << QRect(300, 0, 200, 100) << 0.5 << QSize(100, 50) << QPoint(90, 25);
        QTest::newRow("outside") << QRect(500, 500, 40, 40) << 1.0 << QSize(40, 40)
                                 << QPoint(20, 20);
    }

    void cutStraightFromThePhoto()
    {
        QFETCH(QRect, rect);
        QFETCH(double, factor);
        QFETCH(QSize, size);
        QFETCH(QPoint, black);
        QImage source = photo(400, 300); // light grey
        // JPEG loses a little in the round trip, which is why the greys below are compared within
        // a tolerance.
        const QImage cut = PhotoImage::cutScaled(PhotoImage::encodeJpeg(source, 95), rect, factor);
        QCOMPARE(cut.size(), size);
        if (!black.isNull()) {
            QVERIFY(qGray(cut.pixel(black)) < 10);
        }
        // The middle of what lies inside the photo is the photo's grey.
        const QRect inside = rect.intersected(source.rect());
        if (!inside.isEmpty()) {
            // Maps a photo pixel into the cut: move by the rectangle's corner, then scale. For the
            // row across the top, (199, 49) becomes (99, 149) and at 0.5 lands on about (50, 75).
            const QPoint middle = ((inside.center() - rect.topLeft()) * factor);
            QVERIFY(qAbs(qGray(cut.pixel(middle)) - qGray(source.pixel(0, 0))) < 8);
        }
        QVERIFY(PhotoImage::cutScaled("not a photo", rect, factor).isNull());
    }

    void decodeRefusesHugePhotos_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QImage image = photo(64, 48);
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        QImageWriter(&out, "jpeg").write(image);
        QTest::newRow("a photo") << jpeg << true;
        QTest::newRow("not a photo") << QByteArray("hello") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut short") << jpeg.left(jpeg.size() / 3) << false;
        // The same file claiming 9000 x 6000 pixels (54 megapixels) in its
        // frame header: refused before any pixel is allocated.
        QByteArray huge = jpeg;
        const int sof = int(huge.indexOf("\xff\xc0"));
        // Without the marker the index would be -1 and the writes below would hit the wrong bytes.
        QVERIFY(sof > 0);
        // After the two marker bytes come two for the length and one for the precision, then
        // height and width, high byte first. 6000 is stored as 0x17 0x70 and 9000 as 0x23 0x28.
        // Writing detaches the copy, so the first row keeps its bytes.
        huge[sof + 5] = char(6000 >> 8);
        huge[sof + 6] = char(6000 & 0xff);
        huge[sof + 7] = char(9000 >> 8);
        huge[sof + 8] = char(9000 & 0xff);
        QTest::newRow("54 megapixels") << huge << false;
    }

    void decodeRefusesHugePhotos()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        const PhotoImage::Decoded decoded = PhotoImage::decode(bytes);
        QCOMPARE(decoded.ok(), ok);
        // The error code and ok() must agree: callers may test either one.
        QCOMPARE(decoded.error != 0, !ok);
        if (ok) {
            QCOMPARE(decoded.image.size(), QSize(64, 48));
        }
    }
};

// A core application is enough, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestPhotoCrop)
#include "tst_photocrop.moc"
