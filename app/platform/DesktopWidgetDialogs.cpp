/*
 * Builds the desktop's photo chooser and document viewer from Qt widgets. Both open without
 * blocking: the functions return at once, the outcome arrives later through the callback, and each
 * dialog deletes itself on closing. The photo chooser reports either a choice or nullopt.
 */
#include "DesktopWidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <memory>

namespace {

// The id is stored as the combo box item's data and returned as cameraMode; the label is only
// displayed.
struct Mode
{
    const char *id;
    const char *label;
};
constexpr Mode Modes[] = {
    {"WORD", "单词"}, {"SENTENCE", "句子"}, {"DIALOG", "对话"}, {"TRANSLATE", "拍照翻译"}};

} // namespace

void DesktopWidgetDialogs::choosePhoto(const PhotoRequest &request, PhotoDone done)
{
    auto *dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("拍照 / 选择照片"));
    auto *layout = new QVBoxLayout(dialog);

    auto *mode = new QComboBox(dialog);
    for (const Mode &m : Modes) {
        mode->addItem(QString::fromUtf8(m.label), QString::fromLatin1(m.id));
    }
    // findData() gives -1 for an unknown mode, which then falls back to the first entry, WORD.
    const int current = mode->findData(request.cameraMode);
    mode->setCurrentIndex(current >= 0 ? current : 0);
    layout->addWidget(new QLabel(QStringLiteral("识别方式"), dialog));
    layout->addWidget(mode);

    auto *batch = new QCheckBox(QStringLiteral("连续拍多张（批量）"), dialog);
    batch->setChecked(request.multiSelect);
    layout->addWidget(batch);
    if (request.imageNum > 0) {
        layout->addWidget(new QLabel(QStringLiteral("已拍 %1 张").arg(request.imageNum), dialog));
    }

    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *pick =
        buttons->addButton(QStringLiteral("选择图片…"), QDialogButtonBox::AcceptRole);
    QPushButton *finish = nullptr;
    if (request.canFinish) {
        finish = buttons->addButton(QStringLiteral("完成"), QDialogButtonBox::ActionRole);
    }
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // done runs exactly once, whichever way the dialog ends.
    auto pending = std::make_shared<PhotoDone>(std::move(done));
    // The button and close handlers each hold a copy of this lambda; the shared pointer makes them
    // all see the same pending callback.
    const auto finishWith = [pending](const std::optional<PhotoChoice> &choice) {
        if (*pending) {
            // Taken out and cleared before the call, so a finishWith() reached from within the
            // callback finds nothing left to run.
            PhotoDone callback = std::move(*pending);
            *pending = nullptr;
            callback(choice);
        }
    };
    const auto choice = [mode, batch] {
        PhotoChoice c;
        c.cameraMode = mode->currentData().toString();
        c.multiSelect = batch->isChecked();
        return c;
    };

    // At least one photo can be picked, even if the request says 0 or less.
    const int maxPhotos = qMax(1, request.maxPhotos);
    QObject::connect(pick, &QPushButton::clicked, dialog, [dialog, choice, finishWith, maxPhotos] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!QDir(folder).exists()) {
            folder = QDir::homePath(); // a desktop without a pictures folder
        }
        const QString filter = QStringLiteral("图片 (*.jpg *.jpeg *.png)");
        PhotoChoice c = choice();
        QStringList files;
        if (c.multiSelect && maxPhotos > 1) {
            // A batch: several photos at once, at most as many as it still takes.
            files = QFileDialog::getOpenFileNames(
                dialog, QStringLiteral("选择照片（最多 %1 张）").arg(maxPhotos), folder, filter);
        } else {
            const QString file =
                QFileDialog::getOpenFileName(dialog, QStringLiteral("选择照片"), folder, filter);
            if (!file.isEmpty()) {
                files.append(file);
            }
        }
        // The file picker was cancelled; the pending callback stays unused and the user can choose
        // again.
        if (files.isEmpty()) {
            return; // back to the dialog
        }
        // The first file becomes filePath and the rest are cut to the limit, as the file picker
        // does not enforce it: with maxPhotos 3 and five files picked, morePaths gets the second
        // and third, and the last two are dropped.
        c.filePath = files.takeFirst();
        c.morePaths = files.mid(0, maxPhotos - 1);
        // Must come before accept(), which raises finished; that handler would otherwise report
        // nullopt and the choice would be lost.
        finishWith(c);
        dialog->accept();
    });
    if (finish) {
        // Ends the batch without picking a file: the choice carries the mode, the batch flag and
        // finish, but no path.
        QObject::connect(finish, &QPushButton::clicked, dialog, [dialog, choice, finishWith] {
            PhotoChoice c = choice();
            c.finish = true;
            finishWith(c);
            dialog->accept();
        });
    }
    // Only rejected is connected. The pick button has the accept role too, but the dialog must
    // stay open until a file is really chosen.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Covers cancel, Escape and closing the window. After a choice this does nothing, as the
    // callback is already used up.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [finishWith] { finishWith(std::nullopt); });
    dialog->open();
}

void DesktopWidgetDialogs::showDocument(const QString &title, const QUrl &page,
                                        std::function<void()> closed)
{
    auto *dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->resize(480, 640);
    auto *layout = new QVBoxLayout(dialog);
    auto *browser = new QTextBrowser(dialog);
    // Only the URL's path is used, read as a Qt resource: qrc:/docs/a.html opens ":/docs/a.html".
    // If that fails, the dialog still opens, with a short notice instead.
    QFile file(QLatin1Char(':') + page.path());
    if (file.open(QIODevice::ReadOnly)) {
        browser->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        browser->setPlainText(QStringLiteral("文档暂时无法打开，请稍后再试。"));
    }
    layout->addWidget(browser);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("我知道了"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Tied to finished rather than to the button, so closed also runs when the window is dismissed
    // another way.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed = std::move(closed)] {
        if (closed) {
            closed();
        }
    });
    dialog->open();
}
