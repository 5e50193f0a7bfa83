/*
 * Builds the row's label twice, as raw markup and as escaped styled text; without a role both drop
 * the colour and the colon.
 */
#include "ContentItemView.h"

#include "RichTextMarkup.h"

QString ContentItemView::labelMarkup() const
{
    if (role.isEmpty()) {
        return text;
    }
    // One arg() call fills all three places, so a "%1" inside the text stays as typed.
    return QStringLiteral("[color=%3]%1[/color]:%2").arg(role, text, color);
}

QString ContentItemView::styledLabel() const
{
    if (role.isEmpty()) {
        return RichTextMarkup::escape(text);
    }
    return QStringLiteral("<font color=\"%1\">%2</font>:%3")
        .arg(color, RichTextMarkup::escape(role), RichTextMarkup::escape(text));
}
