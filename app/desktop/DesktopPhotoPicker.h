#pragma once

#include "DesktopHostDialogs.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

// The photo window of the desktop host, which stands in for the phone's
// camera: the camera mode, the batch switch, how many photos the batch holds,
// and a file picker for JPEG and PNG files. The learner ends it by picking
// photos, by ending the batch (only when the request allows it), by the
// cancel button or by closing the window; done runs once, at the first of
// these, and ended() follows so that the owner can drop the window.
class DesktopPhotoPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the desktop host's dialogs")

    // The four camera modes' labels, in the order of modeIds().
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT)
    Q_PROPERTY(int modeIndex READ modeIndex NOTIFY modeIndexChanged)
    Q_PROPERTY(bool batch READ isBatch NOTIFY batchChanged)
    // "已拍 n 张" while the batch holds photos, else empty.
    Q_PROPERTY(QString takenText READ takenText CONSTANT)
    Q_PROPERTY(bool canFinish READ canFinish CONSTANT)
    // The file picker: its title, whether it takes several files, where it
    // starts and which files it lists.
    Q_PROPERTY(QString pickTitle READ pickTitle NOTIFY batchChanged)
    Q_PROPERTY(bool picksSeveral READ picksSeveral NOTIFY batchChanged)
    Q_PROPERTY(QUrl pickFolder READ pickFolder CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

public:
    DesktopPhotoPicker(const DesktopHostDialogs::PhotoRequest &request,
                       DesktopHostDialogs::PhotoDone done, QObject *parent = nullptr);

    // WORD, SENTENCE, DIALOG and TRANSLATE.
    static QStringList modeIds();

    // A mode out of range is ignored.
    Q_INVOKABLE void chooseMode(int index);
    Q_INVOKABLE void setBatch(bool on);
    // The files the picker gave: the first is the photo, the others (only
    // when several may be picked) follow it in the batch, as many as the
    // request allows. Nothing picked leaves the window open.
    Q_INVOKABLE void pickFiles(const QList<QUrl> &files);
    // Ends the batch; ignored unless the request allows it.
    Q_INVOKABLE void finish();
    // The cancel button and the window's close alike.
    Q_INVOKABLE void cancel();

    QStringList modeLabels() const;
    int modeIndex() const { return m_modeIndex; }
    bool isBatch() const { return m_batch; }
    QString takenText() const;
    bool canFinish() const { return m_request.canFinish; }
    QString pickTitle() const;
    bool picksSeveral() const;
    QUrl pickFolder() const;
    QStringList nameFilters() const;

signals:
    void modeIndexChanged();
    void batchChanged();
    void ended();

private:
    DesktopHostDialogs::PhotoChoice choice() const;
    void end(const std::optional<DesktopHostDialogs::PhotoChoice> &choice);

    DesktopHostDialogs::PhotoRequest m_request;
    DesktopHostDialogs::PhotoDone m_done;
    int m_modeIndex = 0;
    bool m_batch = false;
};
