#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// The windows through which the desktop host talks to the learner: the
// photo picker that stands in for the phone's camera, and the document
// viewer. Behind an interface so that tests can script the learner.
class DesktopHostDialogs
{
public:
    struct PhotoRequest
    {
        QString cameraMode = QStringLiteral("WORD");
        bool multiSelect = false;
        int imageNum = 0;       // photos the batch holds so far
        bool canFinish = false; // a batch with photos can be ended instead
        int maxPhotos = 1;      // how many photos may be chosen at once in a batch
    };
    struct PhotoChoice
    {
        QString cameraMode;
        bool multiSelect = false;
        QString filePath; // the photo chosen; empty when the batch was ended
        // Further photos chosen at once in a batch, taken one after the other.
        QStringList morePaths;
        bool finish = false;
    };
    using PhotoDone = std::function<void(const std::optional<PhotoChoice> &choice)>;

    virtual ~DesktopHostDialogs();

    // Lets the learner pick a photo (JPEG or PNG) and its camera mode, or end
    // a batch; done gets nothing when the learner cancels.
    virtual void choosePhoto(const PhotoRequest &request, PhotoDone done) = 0;
    // Shows a document page; closed runs when the learner closes it.
    virtual void showDocument(const QString &title, const QUrl &page,
                              std::function<void()> closed) = 0;
};
