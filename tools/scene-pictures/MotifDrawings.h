/*
 * Declares the drawing functions that Motif.cpp lists in its table, to be reached through
 * Motif::draw. They all have the signature of Motif::Drawing, so changing the parameters of one
 * stops the table from compiling. The namespace keeps short, everyday names such as work or home
 * out of the global scope. A new drawing needs a declaration here, a definition, and a row in
 * kMotifs, without which no lookup can return it.
 */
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
// Shares its name with the C library's time(); the namespace keeps the two apart, so outside it
// this one has to be written drawings::time.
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
// people
void friends(QPainter &p, const Palette &c);
void meeting(QPainter &p, const Palette &c);
// Its motif name is "namebadge", all lower case, so the spelling here can't be used for the
// lookup.
void nameBadge(QPainter &p, const Palette &c);
void faces(QPainter &p, const Palette &c);
void lectern(QPainter &p, const Palette &c);
void microphones(QPainter &p, const Palette &c);
// objects of one scene each
void animals(QPainter &p, const Palette &c);
void cake(QPainter &p, const Palette &c);
void car(QPainter &p, const Palette &c);
void taxi(QPainter &p, const Palette &c);
void train(QPainter &p, const Palette &c);
// A function that differs from the type Palette only in the case of its first letter.
void palette(QPainter &p, const Palette &c);
void tooth(QPainter &p, const Palette &c);
void dinner(QPainter &p, const Palette &c);
void dumbbell(QPainter &p, const Palette &c);
void thermometer(QPainter &p, const Palette &c);
void bed(QPainter &p, const Palette &c);
void pan(QPainter &p, const Palette &c);
void suitcase(QPainter &p, const Palette &c);
void town(QPainter &p, const Palette &c);
void desk(QPainter &p, const Palette &c);
void menu(QPainter &p, const Palette &c);
void pills(QPainter &p, const Palette &c);
void envelope(QPainter &p, const Palette &c);
void postcard(QPainter &p, const Palette &c);
void weather(QPainter &p, const Palette &c);
void cart(QPainter &p, const Palette &c);
void returnBox(QPainter &p, const Palette &c);
void coins(QPainter &p, const Palette &c);
void books(QPainter &p, const Palette &c);
void gradCap(QPainter &p, const Palette &c);
void globe(QPainter &p, const Palette &c);
void compass(QPainter &p, const Palette &c);
void calendar(QPainter &p, const Palette &c);
void film(QPainter &p, const Palette &c);

} // namespace drawings
