#pragma once

#include "Palette.h"

#include <QPainter>
#include <QString>
#include <QStringList>

// What a picture shows: one drawing of a subject (a coffee cup for the
// coffee shop, a tooth for the dentist) and the hue of its palette.
struct Motif
{
    using Drawing = void (*)(QPainter &, const Palette &);

    const char *name;
    int hue;
    Drawing draw; // into the box (0, 0)–(240, 240), standing on its bottom edge
};

// The motif of a scene: the one drawn for its subject where the scene is
// known by its id, else the first of its keywords with a motif; a general
// conversation when none has.
const Motif &motifForScene(const QString &sceneId, const QStringList &topics);
// The motif of a course unit ("A1/Lesson 3"), likewise.
const Motif &motifForCourse(const QString &unit, const QStringList &topics);
// The first of the keywords with a motif, else a general conversation.
const Motif &motifForTopics(const QStringList &topics);
