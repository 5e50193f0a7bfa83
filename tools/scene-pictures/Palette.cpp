/*
 * Derives a full set of scene colours from one hue through fixed offsets, with the accent opposite
 * the sky.
 */
#include "Palette.h"

namespace {

QColor hsl(int hue, int saturation, int lightness)
{
    // The double modulo wraps negative hues as well: -30 becomes 330, and 400 becomes 40.
    return QColor::fromHsl(((hue % 360) + 360) % 360, saturation * 255 / 100,
                           lightness * 255 / 100);
}

} // namespace

Palette Palette::fromHue(int hue)
{
    Palette p;
    p.sky = hsl(hue, 60, 84);
    p.skyLight = hsl(hue + 10, 70, 94);
    p.ground = hsl(hue + 25, 38, 72);
    p.groundDark = hsl(hue + 25, 32, 62);
    p.accent = hsl(hue + 180, 62, 56);
    p.accent2 = hsl(hue + 35, 70, 62);
    p.detail = hsl(hue + 200, 35, 30);
    p.paper = hsl(hue, 40, 98);
    return p;
}
