/*
 * Plays one utterance through the teacher and shows or photographs the mouth shapes that go with
 * it. start() picks the source: a made-up hum, a clip with its viseme file, or speech from the
 * server, and the speak signals then drive the status text and the robot's turn. In a timed run
 * both players follow one manual clock, which takePictures() moves from one picture time to the
 * next. picturesDone() carries the outcome back to run(), which turns it into the exit code.
 */
#include "QXAvatarPreview.h"

#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

#include <cmath>

namespace {

// The sounds of each viseme of the 22-viseme scheme.
const char *const VisemeSounds[22] = {
    "silence", "æ ə ʌ", "ɑ", "ɔ", "ɛ ʊ", "ɝ",         "j i ɪ", "w u", "o",       "aʊ",    "ɔɪ",
    "aɪ",      "h",     "ɹ", "l", "s z", "ʃ tʃ dʒ ʒ", "ð",     "f v", "d t n θ", "k g ŋ", "p b m",
};

// A soft hum the length of the made-up utterance (heard where there is sound).
AudioClip hum(int ms)
{
    constexpr int rate = 16000;
    // The product has to fit an int, which holds up to about 134 seconds; the demo's 8740 ms give
    // 139840 samples of two bytes each.
    const int samples = rate * ms / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto *data = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // A 180 Hz tone whose loudness swells three times a second between 0.2 and 1.0 of 1200,
        // far inside the range of qint16.
        data[i] =
            qint16(1200 * std::sin(2 * M_PI * 180 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)));
    }
    return AudioClip::pcm16(pcm, rate);
}

int lengthMs(const QJsonArray &visemeList)
{
    double total = 0;
    for (const QJsonValue &entry : visemeList) {
        // A negative duration counts as 0, as in visemeDueAt(), so both agree on where each entry
        // starts.
        total += qMax(0.0, entry.toArray().at(1).toDouble());
    }
    // Rounded up, so a fraction of a millisecond at the end is still covered by the hum.
    return int(std::ceil(total));
}

} // namespace

QXAvatarPreview::QXAvatarPreview(const AvatarPreviewOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_teacher(new QXAIHuman(this)),
      m_robot(new QXAIRobot(this)),
      m_text(options.demo ? QStringLiteral("（演示：每个口型）") : options.text)
{
    // A clip given without a text is shown under its file name.
    if (m_text.isEmpty()) {
        m_text = m_options.demo ? QStringLiteral("（演示：每个口型）")
                                : QFileInfo(m_options.clipFile).fileName();
    }
    m_robot->setPosition(QPointF(900, 820));
    // Time stands still in a timed run until takePictures() advances the clock, so a slow render
    // cannot shift a picture against the voice. One clock serves both outputs, which keeps teacher
    // and robot on the same time.
    if (m_options.isTimed()) {
        m_clock = std::make_unique<ManualAudioClock>();
        m_teacher->player()->setOutput(new ClockAudioOutput(m_clock.get()));
        m_robot->player()->setOutput(new ClockAudioOutput(m_clock.get()));
        m_teacher->setActive(false);
    }
    // Only the viseme list is kept here, for the captions and the table. A failed synthesis also
    // emits picturesDone(false), since a timed run would otherwise wait for speech that is not
    // coming.
    connect(m_teacher->proxy(), &QXAIProxy::tts_result_generated, this,
            [this](int retCode, const AudioClip &, const QJsonValue &visemeList, const QString &) {
                if (retCode != 0) {
                    setStatus(QStringLiteral("语音合成失败"), false);
                    emit picturesDone(false);
                    return;
                }
                m_visemeList = visemeList.toArray();
            });
    connect(m_teacher, &QXAIHuman::aihuman_speak_start, this,
            [this] { setStatus(QStringLiteral("老师在说话"), false); });
    connect(m_teacher, &QXAIHuman::aihuman_speak_end, this, [this] {
        // Offline the robot stays silent; otherwise it says the same text once the teacher has
        // finished.
        if (m_options.isOffline()) {
            setStatus(QStringLiteral("点老师再听一遍"), false);
        } else {
            setStatus(QStringLiteral("机器人在说话"), false);
            m_robot->QXSpeak(m_text);
        }
    });
    connect(m_robot, &QXAIRobot::robot_speak_end, this,
            [this] { setStatus(QStringLiteral("点老师再听一遍"), false); });
    connect(m_robot, &QXAIRobot::mt_result_generated, this,
            [this](const QString &text, const QString &) {
                m_translation = text;
                emit translationChanged();
            });
    connect(m_teacher->lips(), &QXVisemeLayer::currentFrameIdChanged, this,
            &QXAvatarPreview::updateCaption);
}

// Members are destroyed after this body but before QObject deletes its children. Left to the
// parent, the two speakers would outlive m_clock while their outputs still point to it.
QXAvatarPreview::~QXAvatarPreview()
{
    // The players' outputs run on the manual clock: they go before it.
    delete m_teacher;
    delete m_robot;
}

QJsonArray QXAvatarPreview::demoVisemeList()
{
    // Silence separates the single visemes so each shape can be told from the next. The total is
    // 200 + 21 × (260 + 120) + 200 + 160 + 200 = 8740 ms.
    QJsonArray list{QJsonArray{"0", 200}};
    for (int id = 1; id <= 21; ++id) {
        list.append(QJsonArray{QString::number(id), 260});
        list.append(QJsonArray{"0", 120});
    }
    list.append(QJsonArray{"19 2", 200});
    list.append(QJsonArray{"21 8", 160});
    list.append(QJsonArray{"0", 200});
    return list;
}

// Walks the list, adding up durations until the entry that covers the time is found. With the demo
// list, 300 ms falls in the second entry (200 to 460) and gives "viseme 1 (æ ə ʌ)"; 9000 ms wraps
// to 260 and gives the same. An empty list or a negative time gives an empty string.
QString QXAvatarPreview::visemeDueAt(const QJsonArray &visemeList, qint64 ms)
{
    const int total = lengthMs(visemeList);
    if (total <= 0 || ms < 0) {
        return {};
    }
    double start = 0;
    const double within = double(ms % total);
    for (const QJsonValue &value : visemeList) {
        const QJsonArray entry = value.toArray();
        const double end = start + qMax(0.0, entry.at(1).toDouble());
        // The end is exclusive: 200 ms in the demo list already belongs to viseme 1, and an entry
        // of length 0 is passed over.
        if (within < end) {
            QStringList described;
            // An entry may name several visemes: "19 2" becomes "viseme 19 (d t n θ) + 2 (ɑ)".
            for (const QString &id : entry.at(0).toString().split(QLatin1Char(' '))) {
                bool numbered = false;
                const int number = id.toInt(&numbered);
                // An id that is no number, or lies outside the table of 22, is shown bare; the
                // range check also guards the array index.
                described.append(
                    numbered && number >= 0 && number < 22
                        ? QStringLiteral("%1 (%2)").arg(id, QString::fromUtf8(VisemeSounds[number]))
                        : id);
            }
            return QStringLiteral("viseme ") + described.join(QStringLiteral(" + "));
        }
        start = end;
    }
    return {};
}

void QXAvatarPreview::start()
{
    if (m_options.demo) {
        // The list is stored before playback starts, so the first caption can already name its
        // viseme.
        m_visemeList = demoVisemeList();
        m_teacher->playSpeech(hum(lengthMs(m_visemeList)), m_visemeList, QStringLiteral("demo"));
        return;
    }
    if (!m_options.clipFile.isEmpty()) {
        QFile clip(m_options.clipFile);
        QFile visemes(m_options.visemesFile);
        if (!clip.open(QIODevice::ReadOnly) || !visemes.open(QIODevice::ReadOnly)) {
            qCCritical(lcAvatar).noquote()
                << "cannot read" << m_options.clipFile << "and" << m_options.visemesFile;
            setStatus(QStringLiteral("无法读取语音文件"), false);
            emit picturesDone(false);
            return;
        }
        // Text that is not a JSON array yields an empty list, and the captions then name no viseme
        // as due.
        m_visemeList = QJsonDocument::fromJson(visemes.readAll()).array();
        if (!m_teacher->playSpeech(AudioClip::mp3(clip.readAll()), m_visemeList,
                                   QStringLiteral("clip"))) {
            setStatus(QStringLiteral("语音无法播放"), false);
            emit picturesDone(false);
        }
        return;
    }
    setStatus(QStringLiteral("正在合成语音…"), true);
    // Speech and translation are requested together; the robot's own speech waits for
    // aihuman_speak_end.
    m_teacher->QXSpeak(m_text);
    m_robot->QXMT2CN(m_text, QStringLiteral("preview"));
}

void QXAvatarPreview::teacherPressed()
{
    m_teacher->repeat();
}

void QXAvatarPreview::setStatus(const QString &status, bool busy)
{
    // Status and busy share one signal, so a change in either one has to get past this test.
    if (m_status == status && m_busy == busy) {
        return;
    }
    m_status = status;
    m_busy = busy;
    emit statusChanged();
}

void QXAvatarPreview::updateCaption()
{
    const qint64 ms = m_teacher->player()->positionMs();
    // Position, frame on show and viseme due stand side by side for comparison; the caption is
    // empty while the teacher is silent.
    const QString caption = m_teacher->isSpeaking() ? QStringLiteral("%1 ms · %2 · %3")
                                                          .arg(ms)
                                                          .arg(m_teacher->currentFrameId(),
                                                               visemeDueAt(m_visemeList, ms))
                                                    : QString();
    if (caption != m_caption) {
        m_caption = caption;
        emit captionChanged();
    }
}

void QXAvatarPreview::takePictures(QQuickWindow *window)
{
    // Let the robot's translation arrive first, when there is one coming.
    const qint64 length = m_teacher->player()->durationMs();
    QList<qint64> times;
    if (!m_options.seriesDir.isEmpty()) {
        QDir().mkpath(m_options.seriesDir);
        // The end is exclusive: a length of 1000 with a step of 400 gives 0, 400 and 800. The step
        // must be above 0 or the loop would not end.
        for (qint64 t = 0; t < length; t += m_options.everyMs) {
            times.append(t);
        }
    } else {
        times.append(m_options.atMs);
    }
    QFile table(QDir(m_options.seriesDir).filePath(QStringLiteral("frames.tsv")));
    const bool writeTable =
        !m_options.seriesDir.isEmpty() && table.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (writeTable) {
        table.write("ms\tframe shown\tdue in the viseme list\n");
    }
    // A contact sheet of the face at every time, labelled, beside the pictures.
    const double scale = window->width() / 1200.0;
    // The design is 1200 units wide, so a window of 600 has scale 0.5: the face starts at (440,
    // 410) × 0.5 = (220, 205) and measures 160 by 165.
    const QRectF face((teacherPosition() + QPointF(200, 150)) * scale, QSizeF(320, 330) * scale);
    constexpr int Columns = 6;
    const int labelHeight = 30;
    const QSize tile = face.size().toSize() + QSize(0, labelHeight);
    // The row count is rounded up: 13 pictures give (13 + 5) / 6 = 3 rows.
    QImage sheet(
        QSize(tile.width() * Columns, tile.height() * int((times.size() + Columns - 1) / Columns)),
        QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    QFont labelFont = sheetPainter.font();
    labelFont.setPixelSize(11);
    sheetPainter.setFont(labelFont);
    int tileIndex = 0;

    bool ok = true;
    qint64 now = 0;
    for (const qint64 t : times) {
        // The clock takes a step, not a position, so the time already reached is subtracted; the
        // times must therefore be in rising order.
        m_clock->advanceMs(t - now);
        now = t;
        // Frames and caption are brought to the new time before the grab, or the picture would
        // show the previous moment.
        m_teacher->refreshFrames();
        updateCaption();
        const QImage image = window->grabWindow();
        // Times are padded to five digits, as in frame_00400.png, so sorting by name is sorting by
        // time.
        const QString file =
            m_options.seriesDir.isEmpty()
                ? m_options.screenshotFile
                : QDir(m_options.seriesDir)
                      .filePath(QStringLiteral("frame_%1.png").arg(t, 5, 10, QLatin1Char('0')));
        ok = ok && !image.isNull() && image.save(file, "PNG");
        // Tiles fill row by row: index 7 goes to column 1, row 1.
        const QPoint at((tileIndex % Columns) * tile.width(),
                        (tileIndex / Columns) * tile.height());
        sheetPainter.drawImage(at, image.copy(face.toRect()));
        sheetPainter.drawText(
            QRect(at + QPoint(0, face.toRect().height()), QSize(tile.width(), labelHeight)),
            Qt::AlignCenter | Qt::TextWordWrap,
            QStringLiteral("%1 ms %2\n%3")
                .arg(t)
                .arg(m_teacher->currentFrameId(), visemeDueAt(m_visemeList, t)));
        ++tileIndex;
        if (writeTable) {
            table.write(QStringLiteral("%1\t%2\t%3\n")
                            .arg(t)
                            .arg(m_teacher->currentFrameId(), visemeDueAt(m_visemeList, t))
                            .toUtf8());
        }
    }
    sheetPainter.end();
    if (!m_options.seriesDir.isEmpty()) {
        ok = ok &&
             sheet.save(QDir(m_options.seriesDir).filePath(QStringLiteral("sheet.png")), "PNG");
    }
    qCInfo(lcAvatar).noquote() << times.size() << "picture(s) of the avatar written";
    emit picturesDone(ok);
}

int QXAvatarPreview::run(const AvatarPreviewOptions &options)
{
    // Declared before the view and so destroyed after it, which keeps the controller alive as long
    // as the QML that uses it.
    QXAvatarPreview preview(options);
    QQuickView view;
    // The views of the module, whichever folder they are in.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // Initial properties take effect when the root object is created, so they must be set before
    // setSource().
    view.setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(&preview)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(600, 1067);
    view.setSource(
        QUrl(QStringLiteral("qrc:/Koutou/devtools/QXAvatarPreviewView.qml")));
    if (view.status() != QQuickView::Ready) {
        return 1;
    }
    view.show();

    int exitCode = 0;
    if (options.isTimed()) {
        connect(&preview, &QXAvatarPreview::picturesDone, &view, [&exitCode](bool ok) {
            exitCode = ok ? 0 : 1;
            QCoreApplication::exit(exitCode);
        });
        // Offline there is no translation to wait for. Online, the wait costs no speech time
        // because the manual clock is not moving.
        const int settleMs = options.isOffline() ? 0 : 800;
        connect(
            preview.m_teacher, &QXAIHuman::aihuman_speak_start, &view,
            [&preview, &view, settleMs] {
                // A moment for the translation to come, then the pictures.
                QTimer::singleShot(settleMs, &view,
                                   [&preview, &view] { preview.takePictures(&view); });
            },
            Qt::SingleShotConnection);
        // A server that does not answer ends the run too.
        QTimer::singleShot(30000, &view, [&preview] {
            // A duration of 0 after 30 seconds means no speech was loaded; a run with speech is
            // left to finish by itself.
            if (preview.m_teacher->player()->durationMs() == 0) {
                qCCritical(lcAvatar) << "no speech arrived from the logic server";
                emit preview.picturesDone(false);
            }
        });
    }
    preview.start();
    const int code = QGuiApplication::exec();
    // A timed run reports whether its pictures were written, an interactive one what the event
    // loop returned.
    return options.isTimed() ? exitCode : code;
}
