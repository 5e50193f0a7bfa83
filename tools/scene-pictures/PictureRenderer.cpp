/*
 * Paints a picture in layers: the backdrop, then the motif scaled and moved into place, then, for
 * a course, the ribbon of dots. The job's ids and topics choose the motif, while a hash of the
 * seed text shifts its hue and its position, so variety needs no random source here.
 */
#include "PictureRenderer.h"

#include "Backdrop.h"
#include "Motif.h"
#include "Shapes.h"

#include <QPainter>

namespace {

// FNV-1a, so that a picture depends on its content only.
std::uint32_t stableHash(const QString &text)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast matters for bytes above 127: where char is signed, they would be sign-extended
        // and change the upper 24 bits too.
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 16777619u;
    }
    return hash;
}

void levelRibbon(QPainter &p, const Palette &c, int levelIndex, const QPointF &at)
{
    const int steps = 7;
    const qreal dot = 15;
    const QRectF ribbon(at.x(), at.y(), dot * 3.3 * steps + 24, dot * 4);
    shapes::rect(p, ribbon, QColor(255, 255, 255, 200), dot * 2);
    for (int i = 0; i < steps; ++i) {
        // Centres start 36 from the left edge and lie 49.5 apart, so the seventh is at 333 on a
        // ribbon 370.5 wide.
        const QPointF centre(ribbon.left() + dot * 2.4 + i * dot * 3.3, ribbon.center().y());
        // Level 0 lights one dot; from index 6 on, all seven are lit.
        shapes::circle(p, centre, dot, i <= levelIndex ? c.accent : c.sky.darker(108));
    }
}

const Motif &motifOf(const PictureJob &job)
{
    return job.kind == PictureJob::Kind::Course ? motifForCourse(job.seedText, job.topics)
                                                : motifForScene(job.sceneId, job.topics);
}

Palette paletteOf(const PictureJob &job)
{
    // The remainder is 0 to 20, so the hue moves by at most 10 either way from the motif's own.
    return Palette::fromHue(motifOf(job).hue + int(stableHash(job.seedText) % 21) - 10);
}

} // namespace

QRectF PictureRenderer::courseSafeArea()
{
    const QSizeF full = kCourseSize;
    // For 1104 x 520 the banner keeps a height of about 321 and the list item a width of about
    // 693, which puts the area's corner near (205, 100).
    const qreal bannerHeight = full.width() * 300.0 / 1032.0;
    const qreal itemWidth = full.height() * 384.0 / 288.0;
    return {(full.width() - itemWidth) / 2, (full.height() - bannerHeight) / 2, itemWidth,
            bannerHeight};
}

QImage PictureRenderer::renderBackdrop(const PictureJob &job) const
{
    const bool course = job.kind == PictureJob::Kind::Course;
    QImage image(course ? kCourseSize : kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawBackdrop(p, image.size(), paletteOf(job), stableHash(job.seedText), course);
    return image;
}

QImage PictureRenderer::render(const PictureJob &job) const
{
    const bool course = job.kind == PictureJob::Kind::Course;
    const QSize size = course ? kCourseSize : kSize;
    QImage image = renderBackdrop(job);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const Motif &motif = motifOf(job);
    const std::uint32_t seed = stableHash(job.seedText);
    const Palette palette = paletteOf(job);

    // the motif stands on the ground line, a little off centre for variety
    p.save();
    if (course) {
        const QRectF safe = courseSafeArea();
        // clear of the safe area's edges, its shadow included
        const qreal scale = (safe.height() - 40) / 256.0;
        // Shifting right by 8 first leaves 24 bits, so the int cannot turn negative and the result
        // stays within -30 to 30.
        const qreal shift = (int(seed >> 8) % 61) - 30;
        // Solved for a fixed point: the motif's own (120, 250) lands 60 right of the area's
        // centre, plus the shift, and 20 above its bottom edge, whatever the scale.
        p.translate(safe.center().x() + 60 - 120 * scale + shift, safe.bottom() - 20 - 250 * scale);
        p.scale(scale, scale);
    } else {
        const qreal scale = 1.15;
        const qreal shift = (int(seed >> 8) % 81) - 40;
        // Here the motif's (120, 240) lands 8 below the ground line.
        p.translate(size.width() / 2.0 - 120 * scale + shift, groundLine(size) - 240 * scale + 8);
        p.scale(scale, scale);
    }
    motif.draw(p, palette);
    p.restore();

    // Drawn after restore(), since the ribbon is laid out in picture pixels and not in the motif's
    // scaled units.
    if (course) {
        const QRectF safe = courseSafeArea();
        levelRibbon(p, palette, job.levelIndex, safe.topLeft() + QPointF(8, 8));
    }
    return image;
}
