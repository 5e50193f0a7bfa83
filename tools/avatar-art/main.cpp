// Generates the avatar art of the app: the teacher's layers, her mouth for
// every viseme of the 22-viseme scheme, and the robot partner.
//
//   koutou-avatar-art OUTPUT_DIR [--preview DIR]
//
// OUTPUT_DIR is the app's assets folder; it receives avatar/ (body, eyes,
// emotion frames, avatar.json, robot.png) and viseme/ ("<id>_<n>.png").
// --preview writes sheets to look at: the teacher, her face, every mouth.

#include "MouthPainter.h"
#include "MouthShape.h"
#include "Palette.h"
#include "RobotPainter.h"
#include "TeacherPainter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

// How far each of the five images of a viseme goes toward its full shape:
// image 1 is all but closed, image 5 the full shape.
constexpr double ImageSteps[5] = {0.4, 0.55, 0.7, 0.85, 1.0};

// Every layer starts here. The pixels of a new QImage are undefined, so without the transparent
// fill the area around a layer could show garbage.
QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Gives the callback a painter with no transform set, so one image pixel is one design unit and
// canvas coordinates can be used as they are.
QImage render(const QSize &size, const std::function<void(QPainter &)> &paint)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Reports a failure on stderr and returns false instead of stopping, so main can go on to the
// remaining images.
bool save(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    writer.setQuality(0); // smallest file: zlib level 9
    // PNG stores straight alpha, while the layers are painted in premultiplied form, hence the
    // conversion before writing.
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// Paints on the whole canvas and then cuts out MouthBox, so the painter can work in canvas
// coordinates. The mouth centre at 360, 410 ends up at 80, 38 in the 160 x 84 image, and whatever
// is painted outside the box is lost.
QImage mouth(const MouthShape &shape)
{
    const QImage full = render(TeacherPainter::CanvasSize, [&](QPainter &p) {
        MouthPainter::paint(p, TeacherPainter::MouthCentre, shape);
    });
    return full.copy(TeacherPainter::MouthBox.toRect());
}

// Crops in the same way as mouth(): the eye centres at 309 and 411 end up at x 61 and 163 of the
// 224 x 96 image.
QImage eyes(double openness)
{
    const QImage full = render(TeacherPainter::CanvasSize,
                               [&](QPainter &p) { TeacherPainter::paintEyes(p, openness); });
    return full.copy(TeacherPainter::EyesBox.toRect());
}

// The silent mouth's idle: a soft smile that widens a little and relaxes.
QList<MouthShape> restingSmiles()
{
    // Each shape is copied from the one before, so values not set here carry over. The order
    // matters, because the list index plus one becomes the number in emotion_0_N.png.
    MouthShape smile = MouthShape::closed();
    smile.halfWidth = 35;
    smile.smile = 1.0;
    MouthShape wider = smile;
    wider.halfWidth = 37;
    wider.smile = 1.25;
    MouthShape widest = wider;
    widest.halfWidth = 38;
    widest.smile = 1.4;
    return {smile, wider, widest};
}

// The image is a bare file name, so it has to match a name that main saves into avatar/.
QJsonObject frame(const QString &image, int ms)
{
    return {{"image", image}, {"ms", ms}};
}

// Only the top left corner is written; the size follows from the images, which are cropped to the
// same box.
QJsonObject position(const QRectF &box)
{
    return {{"x", box.x()}, {"y", box.y()}};
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the program name, so fewer than two means that no output folder was
    // given.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: koutou-avatar-art OUTPUT_DIR [--preview DIR]\n");
        return 2;
    }
    const QDir out(args.at(1));
    const QString avatarDir = out.filePath("avatar");
    const QString visemeDir = out.filePath("viseme");
    // mkpath also creates missing parents and accepts a folder that already exists. Its result is
    // not checked here; a folder that can't be made shows up as failed saves.
    QDir().mkpath(avatarDir);
    QDir().mkpath(visemeDir);
    // Collects the outcome of every write. The &= operator does not short-circuit, so later images
    // are still written after a failure, and the exit code becomes 1.
    bool ok = true;

    // Body, eyes, resting mouth.
    const QImage body = render(TeacherPainter::CanvasSize, &TeacherPainter::paintBody);
    ok &= save(body, avatarDir + "/body.png");
    // These become eyes_1 (open), eyes_2 (nearly half) and eyes_3 (closed). The blink animation
    // below names them in the order 1, 2, 3, 2, so changing this order would break the blink.
    const double openness[] = {1.0, 0.45, 0.0};
    for (int i = 0; i < 3; ++i) {
        ok &= save(eyes(openness[i]), QString("%1/eyes_%2.png").arg(avatarDir).arg(i + 1));
    }
    const QList<MouthShape> smiles = restingSmiles();
    for (int i = 0; i < smiles.size(); ++i) {
        ok &= save(mouth(smiles[i]), QString("%1/emotion_0_%2.png").arg(avatarDir).arg(i + 1));
    }

    // Every viseme, closed to full.
    for (int id = 0; id <= 21; ++id) {
        for (int n = 1; n <= 5; ++n) {
            // The blend starts from the closed mouth, so image 3 of a viseme uses ImageSteps[2]
            // and goes 0.7 of the way. The loops write 110 files, from 0_1.png to 21_5.png.
            const MouthShape shape = MouthShape::lerp(MouthShape::closed(),
                                                      MouthShape::forViseme(id), ImageSteps[n - 1]);
            ok &= save(mouth(shape), QString("%1/%2_%3.png").arg(visemeDir).arg(id).arg(n));
        }
    }

    // The robot.
    ok &= save(render(RobotPainter::CanvasSize, &RobotPainter::paint), avatarDir + "/robot.png");

    // The description the app reads.
    const QJsonObject description{
        {"size",
         QJsonArray{TeacherPainter::CanvasSize.width(), TeacherPainter::CanvasSize.height()}},
        {"body", QJsonObject{{"image", "body.png"}, {"x", 0}, {"y", 0}}},
        {"eyes",
         QJsonObject{
             {"x", TeacherPainter::EyesBox.x()},
             {"y", TeacherPainter::EyesBox.y()},
             {"animations",
              QJsonObject{
                  {"blink", QJsonArray{frame("eyes_1.png", 3200), frame("eyes_2.png", 40),
                                       frame("eyes_3.png", 70), frame("eyes_2.png", 40),
                                       frame("eyes_1.png", 2400), frame("eyes_2.png", 40),
                                       frame("eyes_3.png", 60), frame("eyes_2.png", 40),
                                       frame("eyes_1.png", 250), frame("eyes_2.png", 40),
                                       frame("eyes_3.png", 60), frame("eyes_2.png", 40)}}}}}},
        {"emotion", QJsonObject{{"x", TeacherPainter::MouthBox.x()},
                                {"y", TeacherPainter::MouthBox.y()},
                                {"animations",
                                 QJsonObject{{"0", QJsonArray{frame("emotion_0_1.png", 2600),
                                                              frame("emotion_0_2.png", 160),
                                                              frame("emotion_0_3.png", 1800),
                                                              frame("emotion_0_2.png", 160)}}}}}},
        {"lips", position(TeacherPainter::MouthBox)},
    };
    QFile json(avatarDir + "/avatar.json");
    // The write runs only if the file could be opened, and a result of -1 counts as a failure too.
    ok &= json.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
          json.write(QJsonDocument(description).toJson()) > 0;
    json.close();

    // Sheets to look at: the composed teacher, her face at twice the size,
    // and every mouth image on skin.
    const int previewIndex = int(args.indexOf("--preview"));
    // indexOf gives -1 when the flag is absent, and a flag with no folder after it is ignored.
    if (previewIndex > 0 && previewIndex + 1 < args.size()) {
        const QDir previewDir(args.at(previewIndex + 1));
        QDir().mkpath(previewDir.path());
        QImage teacher(TeacherPainter::CanvasSize, QImage::Format_ARGB32);
        teacher.fill(QColor(0xe3, 0xf6, 0xee));
        QPainter p(&teacher);
        // The layers go to the same positions that avatar.json gives, so a wrong box shows up as a
        // misplaced feature.
        p.drawImage(0, 0, body);
        p.drawImage(TeacherPainter::EyesBox.topLeft(), eyes(1.0));
        p.drawImage(TeacherPainter::MouthBox.topLeft(), mouth(smiles[0]));
        // The painter has to be ended before the image is saved and before it can begin on the
        // sheet below.
        p.end();
        ok &= teacher.save(previewDir.filePath("teacher.png"));
        // The 360 x 420 cut is scaled to 720 x 840, exactly double both ways, so ignoring the
        // aspect ratio distorts nothing.
        ok &= teacher.copy(QRect(180, 90, 360, 420))
                  .scaled(720, 840, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .save(previewDir.filePath("face.png"));

        const QSize cell = TeacherPainter::MouthBox.size().toSize();
        // One row per viseme and one column per image: with cells of 160 x 84 the sheet is 800 x
        // 1848.
        QImage sheet(QSize(5 * cell.width(), 22 * cell.height()), QImage::Format_ARGB32);
        sheet.fill(Palette::skin);
        p.begin(&sheet);
        for (int id = 0; id <= 21; ++id) {
            for (int n = 1; n <= 5; ++n) {
                const QPoint at((n - 1) * cell.width(), id * cell.height());
                // Read back from disk rather than painted again, so the sheet shows the files as
                // they were written.
                p.drawImage(at, QImage(QString("%1/%2_%3.png").arg(visemeDir).arg(id).arg(n)));
                p.drawText(at + QPoint(4, 14), QString("%1_%2").arg(id).arg(n));
            }
        }
        p.end();
        ok &= sheet.save(previewDir.filePath("mouths.png"));
        ok &= QImage(avatarDir + "/robot.png").save(previewDir.filePath("robot.png"));
    }
    return ok ? 0 : 1;
}
