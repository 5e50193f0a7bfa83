#pragma once

#include <QString>

// One row of the content selector: an English item found in a photo, with
// the role that says it in a dialog ("" elsewhere), and its check box.
struct ContentItemView
{
    static inline const QString RoleColor = QStringLiteral("#01D28C");

    QString text;
    QString role;
    QString color = RoleColor;
    bool checked = true;

    // The label in the system's markup: the text alone, or
    // "[color={2}]{0}[/color]:{1}" with the role, the text and the colour.
    QString labelMarkup() const;
    // The label as styled text for the view. The role and the text are shown
    // as typed: brackets in a photo's text are never read as markup.
    QString styledLabel() const;
};
