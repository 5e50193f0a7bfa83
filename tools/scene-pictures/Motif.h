#pragma once

#include "Palette.h"

#include <QPainter>
#include <QString>
#include <QStringList>

// The object a picture shows, chosen from a scene's or a course's keywords.
enum class Motif
{
    Hotel,
    Restaurant,
    Fruit,
    Health,
    Shopping,
    Directions,
    Travel,
    School,
    Work,
    Home,
    Phone,
    Bank,
    Sport,
    Music,
    Nature,
    Technology,
    Transport,
    Cafe,
    Time,
    Debate,
    Conversation, // the fallback
};

// The first keyword with a motif decides; none gives Conversation.
Motif motifForTopics(const QStringList &topics);

// The base hue of a motif's palette.
int motifHue(Motif motif);

// Draws the motif into the box (0, 0)–(240, 240), standing on its bottom edge.
void drawMotif(QPainter &p, Motif motif, const Palette &palette);
