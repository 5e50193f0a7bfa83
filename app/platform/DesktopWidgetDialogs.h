#pragma once

#include "DesktopHostDialogs.h"

// The desktop host's windows, made of Qt Widgets (the app then runs as a
// QApplication): a photo dialog with the camera mode, the batch switch and
// a file picker for JPEG and PNG files, and a document window.
class DesktopWidgetDialogs : public DesktopHostDialogs
{
public:
    void choosePhoto(const PhotoRequest &request, PhotoDone done) override;
    void showDocument(const QString &title, const QUrl &page,
                      std::function<void()> closed) override;
};
