#pragma once

#include "Palette.h"

#include <QPainter>

// One drawing per motif, into the box (0, 0)–(240, 240) with the ground at
// its bottom edge.
namespace drawings {

// places
void hotel(QPainter &p, const Palette &c);
void bank(QPainter &p, const Palette &c);
void home(QPainter &p, const Palette &c);
void school(QPainter &p, const Palette &c);
void directions(QPainter &p, const Palette &c);
// things
void restaurant(QPainter &p, const Palette &c);
void fruit(QPainter &p, const Palette &c);
void health(QPainter &p, const Palette &c);
void shopping(QPainter &p, const Palette &c);
void phone(QPainter &p, const Palette &c);
void technology(QPainter &p, const Palette &c);
void cafe(QPainter &p, const Palette &c);
void time(QPainter &p, const Palette &c);
// activities
void travel(QPainter &p, const Palette &c);
void work(QPainter &p, const Palette &c);
void sport(QPainter &p, const Palette &c);
void music(QPainter &p, const Palette &c);
void nature(QPainter &p, const Palette &c);
void transport(QPainter &p, const Palette &c);
void debate(QPainter &p, const Palette &c);
void conversation(QPainter &p, const Palette &c);

} // namespace drawings
