#pragma once

#include "PictureJob.h"

#include <QImage>
#include <QSize>

// Draws the picture of one job: the backdrop of its motif's palette and the
// motif in front; a course picture also carries a ribbon of dots, one lit per
// level step, instead of any text.
class PictureRenderer
{
public:
    static constexpr QSize kSize{640, 400};

    QImage render(const PictureJob &job) const;
};
