#pragma once

#include "Palette.h"

#include <QPainter>
#include <QSize>
#include <cstdint>

// The setting behind a motif: a sky, hills and a few clouds, laid out from a
// seed so that pictures of one topic differ from each other. With
// `clearTopLeft` the sun keeps out of the top-left corner (the level ribbon of
// course pictures sits there).
void drawBackdrop(QPainter &p, const QSize &size, const Palette &palette, std::uint32_t seed,
                  bool clearTopLeft);

// The ground line, in picture coordinates, on which motifs stand.
qreal groundLine(const QSize &size);
