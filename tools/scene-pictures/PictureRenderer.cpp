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
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 16777619u;
    }
    return hash;
}

void levelRibbon(QPainter &p, const Palette &c, int levelIndex)
{
    const int steps = 7;
    const QRectF ribbon(24, 24, 30.0 * steps + 16, 38);
    shapes::rect(p, ribbon, QColor(255, 255, 255, 200), 19);
    for (int i = 0; i < steps; ++i) {
        const QPointF at(ribbon.left() + 23 + i * 30, ribbon.center().y());
        shapes::circle(p, at, 9, i <= levelIndex ? c.accent : c.sky.darker(108));
    }
}

} // namespace

QImage PictureRenderer::render(const PictureJob &job) const
{
    QImage image(kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const Motif motif = motifForTopics(job.topics);
    const std::uint32_t seed = stableHash(job.seedText);
    const Palette palette = Palette::fromHue(motifHue(motif) + int(seed % 21) - 10);
    const bool course = job.kind == PictureJob::Kind::Course;
    drawBackdrop(p, kSize, palette, seed, course);

    // the motif stands on the ground line, a little off centre for variety
    const qreal scale = 1.15;
    const qreal shift = (int(seed >> 8) % 81) - 40;
    p.save();
    p.translate(kSize.width() / 2.0 - 120 * scale + shift, groundLine(kSize) - 240 * scale + 8);
    p.scale(scale, scale);
    drawMotif(p, motif, palette);
    p.restore();

    if (course)
        levelRibbon(p, palette, job.levelIndex);
    return image;
}
