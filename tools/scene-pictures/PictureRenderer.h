#pragma once

#include "PictureJob.h"

#include <QImage>
#include <QSize>

// Draws the picture of one job: the backdrop of its motif's palette and the
// motif in front; a course picture also carries a ribbon of dots, one lit per
// level step, instead of any text.
//
// A course picture is shown at three sizes (design units): the banner of the
// course home, 1032 x 300, a list item, 384 x 288, and the task screen, 1104 x
// 520, each filled and cropped. It is drawn at the largest, with the motif and
// the ribbon inside the part that every crop keeps.
class PictureRenderer
{
public:
    static constexpr QSize kSize{640, 400};
    static constexpr QSize kCourseSize{1104, 520};
    // The part of a course picture that the banner (3.44 : 1) and the list
    // item (4 : 3) both keep.
    static QRectF courseSafeArea();

    QImage render(const PictureJob &job) const;
    // The picture without its motif and ribbon: the sky and hills alone.
    QImage renderBackdrop(const PictureJob &job) const;
};
