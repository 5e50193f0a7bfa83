/*
 * Supplies the mouth shapes that the painter draws: a fixed pose for each viseme id from 0 to 21,
 * and a blend of two poses for the moments between them. Both functions return a new value and
 * keep no state.
 */
#include "MouthShape.h"

MouthShape MouthShape::forViseme(int id)
{
    // Starts as the resting mouth, which is what id 0 and ids outside the table return.
    MouthShape s;
    switch (id) {
    case 0: // silence: closed, relaxed
        break;
    case 1: // ae, schwa, uh
        // Fields left out of such a list take the defaults of the struct, not zero. That is why
        // poses without a smile spell out .smile = 0; leaving it out would give 0.3.
        s = {.halfWidth = 40, .open = 22, .smile = 0.2, .upperTeeth = 0.9, .tongue = 0.5};
        break;
    case 2: // aa
        s = {.halfWidth = 38, .open = 32, .smile = 0.1, .upperTeeth = 0.8, .tongue = 0.7};
        break;
    case 3: // aw
        s = {.halfWidth = 30,
             .open = 28,
             .round = 0.55,
             .smile = 0,
             .upperTeeth = 0.5,
             .tongue = 0.6};
        break;
    case 4: // eh, uh (book)
        s = {.halfWidth = 40, .open = 17, .smile = 0.3, .upperTeeth = 1, .tongue = 0.4};
        break;
    case 5: // er
        s = {.halfWidth = 30, .open = 13, .round = 0.45, .smile = 0.1, .upperTeeth = 0.7};
        break;
    case 6: // y, ee, ih
        s = {.halfWidth = 46, .open = 9, .smile = 0.8, .upperTeeth = 1, .lowerTeeth = 0.8};
        break;
    case 7: // w, oo
        s = {.halfWidth = 18, .open = 10, .round = 1, .smile = 0};
        break;
    case 8: // oh
        s = {.halfWidth = 24, .open = 22, .round = 0.9, .smile = 0, .tongue = 0.4};
        break;
    case 9: // ow
        s = {.halfWidth = 34,
             .open = 30,
             .round = 0.3,
             .smile = 0.1,
             .upperTeeth = 0.7,
             .tongue = 0.6};
        break;
    case 10: // oy
        s = {.halfWidth = 28,
             .open = 24,
             .round = 0.65,
             .smile = 0,
             .upperTeeth = 0.4,
             .tongue = 0.5};
        break;
    case 11: // eye
        s = {.halfWidth = 40, .open = 28, .smile = 0.3, .upperTeeth = 0.9, .tongue = 0.6};
        break;
    case 12: // h
        s = {.halfWidth = 36, .open = 18, .smile = 0.2, .upperTeeth = 0.6, .tongue = 0.5};
        break;
    case 13: // r
        s = {.halfWidth = 26, .open = 12, .round = 0.6, .smile = 0, .upperTeeth = 0.5};
        break;
    case 14: // l
        s = {.halfWidth = 36, .open = 18, .smile = 0.3, .upperTeeth = 0.9, .tongueTip = 1};
        break;
    case 15: // s, z
        // The two rows of teeth close the gap: the painter makes them 3.7 and 3.4 high at the
        // centre, more than the opening of 6.
        s = {.halfWidth = 42, .open = 6, .smile = 0.6, .upperTeeth = 1, .lowerTeeth = 1};
        break;
    case 16: // sh, ch, j, zh
        // Here the rows just meet, at 6.85 and 6.2 in an opening of 13.
        s = {.halfWidth = 28,
             .open = 13,
             .round = 0.6,
             .smile = 0,
             .upperTeeth = 1,
             .lowerTeeth = 1};
        break;
    case 17: // th (voiced)
        s = {.halfWidth = 38, .open = 10, .smile = 0.3, .upperTeeth = 1, .tongueOut = 1};
        break;
    case 18: // f, v
        s = {.halfWidth = 38, .open = 5, .smile = 0.3, .upperTeeth = 1, .bite = 1};
        break;
    case 19: // d, t, n, th
        s = {.halfWidth = 38,
             .open = 11,
             .smile = 0.4,
             .upperTeeth = 1,
             .lowerTeeth = 0.5,
             .tongueTip = 0.7};
        break;
    case 20: // k, g, ng
        s = {.halfWidth = 36,
             .open = 16,
             .smile = 0.3,
             .upperTeeth = 0.8,
             .lowerTeeth = 0.3,
             .tongue = 0.8};
        break;
    case 21: // p, b, m
        // Pressing adds 2 to the half width in the painter, so the lips come out 34 wide to each
        // side, as at rest, but thinner and with a heavier seam.
        s = {.halfWidth = 32, .open = 0, .smile = 0.1, .pressed = 1};
        break;
    default:
        break;
    }
    return s;
}

// Blends field by field in a straight line. A field added to the struct needs its own line here,
// or blends would show its default. From rest to viseme 2 at t = 0.25, the opening is 8 and the
// half width 35.
MouthShape MouthShape::lerp(const MouthShape &a, const MouthShape &b, double t)
{
    // The value of t is not clamped, so one outside 0 to 1 runs past the two poses.
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    MouthShape s;
    s.halfWidth = mix(a.halfWidth, b.halfWidth);
    s.open = mix(a.open, b.open);
    s.round = mix(a.round, b.round);
    s.smile = mix(a.smile, b.smile);
    s.upperTeeth = mix(a.upperTeeth, b.upperTeeth);
    s.lowerTeeth = mix(a.lowerTeeth, b.lowerTeeth);
    s.tongue = mix(a.tongue, b.tongue);
    s.tongueTip = mix(a.tongueTip, b.tongueTip);
    s.tongueOut = mix(a.tongueOut, b.tongueOut);
    s.bite = mix(a.bite, b.bite);
    s.pressed = mix(a.pressed, b.pressed);
    return s;
}
