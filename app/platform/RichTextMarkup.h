#pragma once

#include <QString>

// The system's label markup turned into Qt's styled text, for
// Text { textFormat: Text.StyledText }:
//
//   [color=#rrggbb]…[/color]   coloured text (#rgb and #aarrggbb too)
//   [s]…[/s]                   struck-through text
//   [font_size=N]…[/font_size] text N pixels high
//
// Tags nest. Everything else is text and shows as typed ("<", "&" and
// quotes are escaped, line breaks kept, runs of spaces kept). A tag that is
// unknown, malformed, unbalanced or crosses another pair shows as plain text,
// so no input can break the label.
//
// Styled text knows only seven font sizes relative to the label's own
// (0.7, 0.8, 1, 1.2, 1.5, 2 and 2.4 times); [font_size=N] takes the one
// nearest to N for a label labelPixelSize high.
class RichTextMarkup
{
public:
    static constexpr double DefaultLabelPixelSize = 40.0;

    static QString toStyledText(const QString &markup,
                                double labelPixelSize = DefaultLabelPixelSize);

    // The relative size (1–7) nearest to pixelSize for a label of labelPixelSize.
    static int relativeFontSize(double pixelSize, double labelPixelSize);

    // The text escaped for styled text, with no markup read.
    static QString escape(const QString &text);
};
