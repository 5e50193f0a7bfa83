// The crop screen's work on a 12-megapixel photo (4000 x 3000): a copy for
// the screen decoded, the frame mapped through a 90-degree turn, the region
// cut and scaled from the photo, JPEG at quality 75,
// timed against the same steps through libjpeg-turbo's own tools (djpeg,
// jpegtran, cjpeg) in one run, and the peak memory of the app's steps
// against the decoded photo's size.
//
// Run: build/release/bin/bench_photo [--runs N]

#include "ImageContainer.h"
#include "PhotoImage.h"
#include "ProcessMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;

// A photo of a printed page: paper with grain and lines of text, so that
// the JPEG holds as much detail as a real one.
QByteArray makePhoto()
{
    QImage image(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
    image.fill(QColor(236, 232, 222));
    QRandomGenerator random(7);
    for (int y = 0; y < PhotoHeight; y += 2) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PhotoWidth; x += 2) {
            const int grain = int(random.bounded(18u)) - 9;
            line[x] = qRgb(236 + grain, 232 + grain, 222 + grain);
        }
    }
    {
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(QColor(30, 30, 34));
        const QString text = QStringLiteral(
            "Tom gets up at seven every morning. He has bread and milk for breakfast.");
        for (int y = 200; y < PhotoHeight - 200; y += 96) {
            painter.drawText(220, y, text);
        }
    }
    return PhotoImage::encodeJpeg(image, 90);
}

// The app's steps: decode, the frame (80 % of the area) mapped with the
// photo turned by 90 degrees, cut, scaled, encoded.
QByteArray appPipeline(const QByteArray &jpeg, double factor)
{
    // As the crop screen does: a copy the size of the screen on arrival, the
    // cut from the photo itself on confirm.
    QSize photoSize;
    const PhotoImage::Decoded preview =
        PhotoImage::decodePreview(jpeg, ImageContainer::PreviewSide, &photoSize);
    ImageContainer container;
    container.updateTargetHeight(1472); // a 600 x 1067 window
    container.setPhoto(photoSize, preview.image);
    container.rotateImage(90);
    const QRect pixels = container.getCropRect(QRectF(120, 147.2, 960, 1177.6));
    return PhotoImage::encodeJpeg(PhotoImage::cutScaled(jpeg, pixels, factor));
}

// The frame's rectangle in the photo's pixels, clipped to the photo (the
// tools cannot cut outside it).
QRect framePixels(const QByteArray &jpeg)
{
    ImageContainer container;
    container.updateTargetHeight(1472);
    container.setIamge(PhotoImage::decode(jpeg).image);
    container.rotateImage(90);
    return container.getCropRect(QRectF(120, 147.2, 960, 1177.6))
        .intersected(QRect(0, 0, PhotoWidth, PhotoHeight));
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString cropArgument(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

struct Timing
{
    double minMs = 0;
    double medianMs = 0;
};

Timing timeIt(int runs, const std::function<bool()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step()) {
            return {-1, -1};
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times.at(times.size() / 2)};
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    int runs = 7;
    const QStringList arguments = QGuiApplication::arguments();
    const int at = int(arguments.indexOf(QStringLiteral("--runs")));
    if (at > 0 && at + 1 < arguments.size()) {
        runs = qMax(1, arguments.at(at + 1).toInt());
    }

    QTemporaryDir dir;
    const QByteArray jpeg = makePhoto();
    const QString input = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
            return 1;
        }
    }
    const QRect crop = framePixels(jpeg);
    const QString ppm = dir.filePath(QStringLiteral("crop.ppm"));
    const QString rotated = dir.filePath(QStringLiteral("rotated.jpg"));
    const QString output = dir.filePath(QStringLiteral("out.jpg"));
    std::printf("photo %dx%d, %.1f MB JPEG; frame %dx%d at (%d, %d); %d runs each\n", PhotoWidth,
                PhotoHeight, double(jpeg.size()) / 1e6, crop.width(), crop.height(), crop.x(),
                crop.y(), runs);

    const auto tools = [&](bool rotate, const QString &scale) {
        QStringList djpeg{QStringLiteral("-crop"), cropArgument(crop)};
        QString source = input;
        if (rotate) {
            // The tools turn the photo itself; the crop is then taken in
            // the turned photo's pixels (a 3000 x 4000 photo).
            if (!run(QStringLiteral("jpegtran"), {QStringLiteral("-rotate"), QStringLiteral("90"),
                                                  QStringLiteral("-outfile"), rotated, input})) {
                return false;
            }
            source = rotated;
            const QRect turned(PhotoHeight - crop.bottom() - 1, crop.x(), crop.height(),
                               crop.width());
            djpeg = {QStringLiteral("-crop"), cropArgument(turned)};
        }
        if (!scale.isEmpty()) {
            // With -scale, djpeg's crop is in the scaled photo's pixels.
            const QRect r = rotate ? QRect(PhotoHeight - crop.bottom() - 1, crop.x(), crop.height(),
                                           crop.width())
                                   : crop;
            const QRect half(r.x() / 2, r.y() / 2, r.width() / 2, r.height() / 2);
            djpeg = {QStringLiteral("-scale"), scale, QStringLiteral("-crop"), cropArgument(half)};
        }
        djpeg << QStringLiteral("-outfile") << ppm << source;
        return run(QStringLiteral("djpeg"), djpeg) &&
               run(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("75"),
                                             QStringLiteral("-outfile"), output, ppm});
    };

    struct Row
    {
        const char *name;
        std::function<bool()> app;
        std::function<bool()> tools;
    };
    const std::vector<Row> rows{
        {"cut, factor 1", [&] { return !appPipeline(jpeg, 1.0).isEmpty(); },
         [&] { return tools(false, QString()); }},
        {"cut, factor 0.5", [&] { return !appPipeline(jpeg, 0.5).isEmpty(); },
         [&] { return tools(false, QStringLiteral("1/2")); }},
        {"tools also turn the photo", [&] { return !appPipeline(jpeg, 1.0).isEmpty(); },
         [&] { return tools(true, QString()); }},
    };
    std::printf("%-28s %12s %12s %12s %12s %8s\n", "steps", "app min", "app median", "tools min",
                "tools median", "ratio");
    for (const Row &row : rows) {
        const Timing app = timeIt(runs, row.app);
        const Timing tool = timeIt(runs, row.tools);
        if (app.minMs < 0 || tool.minMs < 0) {
            std::fprintf(stderr, "%s: a step failed (are djpeg, cjpeg and jpegtran installed?)\n",
                         row.name);
            return 1;
        }
        std::printf("%-28s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %7.2fx\n", row.name, app.minMs,
                    app.medianMs, tool.minMs, tool.medianMs, app.medianMs / tool.medianMs);
    }

    // Where the app's time goes, factor 0.5.
    {
        QSize photoSize;
        const Timing screenCopy = timeIt(runs, [&] {
            return PhotoImage::decodePreview(jpeg, ImageContainer::PreviewSide, &photoSize).ok();
        });
        QImage cut;
        const Timing cutting = timeIt(runs, [&] {
            cut = PhotoImage::cutScaled(jpeg, crop, 0.5);
            return !cut.isNull();
        });
        const Timing encoding =
            timeIt(runs, [&] { return !PhotoImage::encodeJpeg(cut).isEmpty(); });
        std::printf("app steps, factor 0.5 (median): screen copy %.1f ms, cut and scale %.1f "
                    "ms, encode %.1f ms\n",
                    screenCopy.medianMs, cutting.medianMs, encoding.medianMs);
    }

    // Peak memory of the app's steps above what the process held before.
    malloc_trim(0);
    const qint64 before = residentKiB();
    if (!resetPeak()) {
        std::printf("peak memory: not measurable here (no /proc/self/clear_refs)\n");
        return 0;
    }
    const QByteArray cut = appPipeline(jpeg, 1.0);
    const qint64 peak = processStatusKiB("VmHWM");
    const double decodedMb = double(PhotoWidth) * PhotoHeight * 4 / (1024.0 * 1024.0);
    const double usedMb = double(peak - before) / 1024.0;
    std::printf("peak memory of the app's steps: %.1f MB over %.1f MB before; decoded photo "
                "%.1f MB (RGB32); %.2fx the decoded photo; cut JPEG %.1f MB\n",
                usedMb, double(before) / 1024.0, decodedMb, usedMb / decodedMb,
                double(cut.size()) / 1e6);
    return 0;
}
