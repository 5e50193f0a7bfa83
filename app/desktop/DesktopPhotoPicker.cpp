/*
 * Turns what the learner does in the photo window into one PhotoChoice for the request's callback.
 * The constructor takes the starting mode and batch switch from the request, the view may change
 * both, and choice() reads them at the moment the window ends. pickFiles(), finish() and cancel()
 * all go through end(), which calls the callback once and then emits ended(). The first two can
 * return early, which leaves the picker open.
 */
#include "DesktopPhotoPicker.h"

#include <QDir>
#include <QStandardPaths>
#include <iterator>

namespace {

// The row order ties ids, labels and m_modeIndex together: modeIds() and modeLabels() walk the
// same table, and choice() looks the id up by index.
struct Mode
{
    const char *id;
    const char *label;
};
constexpr Mode Modes[] = {
    {"WORD", "单词"}, {"SENTENCE", "句子"}, {"DIALOG", "对话"}, {"TRANSLATE", "拍照翻译"}};

} // namespace

// A camera mode that is not in the table gives indexOf() -1, which qMax raises to 0, so WORD is
// selected.
DesktopPhotoPicker::DesktopPhotoPicker(const DesktopHostDialogs::PhotoRequest &request,
                                       DesktopHostDialogs::PhotoDone done, QObject *parent)
    : QObject(parent), m_request(request), m_done(std::move(done)),
      m_modeIndex(qMax(0, int(modeIds().indexOf(request.cameraMode)))), m_batch(request.multiSelect)
{
    m_request.maxPhotos = qMax(1, m_request.maxPhotos);
}

QStringList DesktopPhotoPicker::modeIds()
{
    QStringList ids;
    for (const Mode &mode : Modes) {
        ids.append(QString::fromLatin1(mode.id));
    }
    return ids;
}

QStringList DesktopPhotoPicker::modeLabels() const
{
    QStringList labels;
    for (const Mode &mode : Modes) {
        labels.append(QString::fromUtf8(mode.label));
    }
    return labels;
}

void DesktopPhotoPicker::chooseMode(int index)
{
    if (index < 0 || index >= int(std::size(Modes)) || index == m_modeIndex) {
        return;
    }
    m_modeIndex = index;
    emit modeIndexChanged();
}

void DesktopPhotoPicker::setBatch(bool on)
{
    if (on != m_batch) {
        m_batch = on;
        emit batchChanged();
    }
}

QString DesktopPhotoPicker::takenText() const
{
    return m_request.imageNum > 0 ? QStringLiteral("已拍 %1 张").arg(m_request.imageNum)
                                  : QString();
}

bool DesktopPhotoPicker::picksSeveral() const
{
    // A batch: several photos at once, at most as many as it still takes.
    return m_batch && m_request.maxPhotos > 1;
}

QString DesktopPhotoPicker::pickTitle() const
{
    return picksSeveral() ? QStringLiteral("选择照片（最多 %1 张）").arg(m_request.maxPhotos)
                          : QStringLiteral("选择照片");
}

QUrl DesktopPhotoPicker::pickFolder() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath(); // a desktop without a pictures folder
    }
    return QUrl::fromLocalFile(folder);
}

QStringList DesktopPhotoPicker::nameFilters() const
{
    return {QStringLiteral("图片 (*.jpg *.jpeg *.png)")};
}

void DesktopPhotoPicker::pickFiles(const QList<QUrl> &files)
{
    QStringList paths;
    for (const QUrl &file : files) {
        // A URL that is not a local file has no path to deliver and is passed over.
        const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    if (paths.isEmpty()) {
        return; // back to the window
    }
    DesktopHostDialogs::PhotoChoice c = choice();
    c.filePath = paths.takeFirst();
    // With maxPhotos 3 and five files, the first is already filePath, the next two become
    // morePaths and the last two are dropped. Outside a batch just the first file is kept.
    if (picksSeveral()) {
        c.morePaths = paths.mid(0, m_request.maxPhotos - 1);
    }
    end(c);
}

void DesktopPhotoPicker::finish()
{
    if (!m_request.canFinish) {
        return;
    }
    DesktopHostDialogs::PhotoChoice c = choice();
    c.finish = true;
    end(c);
}

void DesktopPhotoPicker::cancel()
{
    end(std::nullopt);
}

DesktopHostDialogs::PhotoChoice DesktopPhotoPicker::choice() const
{
    DesktopHostDialogs::PhotoChoice c;
    c.cameraMode = QString::fromLatin1(Modes[m_modeIndex].id);
    c.multiSelect = m_batch;
    return c;
}

void DesktopPhotoPicker::end(const std::optional<DesktopHostDialogs::PhotoChoice> &choice)
{
    if (!m_done) {
        return; // done has run
    }
    // Emptied before the call, so that a callback which ends the picker again returns at the check
    // above. The explicit null is needed because a moved-from std::function has no specified
    // state.
    DesktopHostDialogs::PhotoDone done = std::move(m_done);
    m_done = nullptr;
    done(choice);
    emit ended();
}
