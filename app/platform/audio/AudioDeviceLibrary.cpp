#include "AudioDeviceLibrary.h"

#include "AudioDevices.h"
#include "QXLogging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <QThreadPool>
#include <mutex>

namespace {

std::mutex loadMutex;
AudioDevices *loadedDevices = nullptr;
bool triedLoading = false;
// Never unloaded: the outputs and inputs it makes live until the end.
QPluginLoader *loader = nullptr;

} // namespace

QString AudioDeviceLibrary::filePath()
{
    const QString name = QStringLiteral(KOUTOU_AUDIO_DEVICES_FILE);
    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(besideProgram)) {
        return besideProgram;
    }
#ifdef KOUTOU_AUDIO_DEVICES_BUILD_DIR
    // Tests and benchmarks run from their own folders of the build.
    const QString inBuild = QStringLiteral(KOUTOU_AUDIO_DEVICES_BUILD_DIR "/") + name;
    if (QFileInfo::exists(inBuild)) {
        return inBuild;
    }
#endif
    return name;
}

AudioDevices *AudioDeviceLibrary::devices()
{
    const std::lock_guard lock(loadMutex);
    if (triedLoading) {
        return loadedDevices;
    }
    triedLoading = true;
    loader = new QPluginLoader(filePath());
    QObject *instance = loader->instance();
    loadedDevices = qobject_cast<AudioDevices *>(instance);
    if (!loadedDevices) {
        qCWarning(lcAudio) << "the sound card library could not be loaded:"
                           << (instance ? QStringLiteral("not a sound card library")
                                        : loader->errorString());
    }
    return loadedDevices;
}

void AudioDeviceLibrary::preload()
{
    {
        const std::lock_guard lock(loadMutex);
        if (triedLoading) {
            return;
        }
    }
    const QString path = filePath();
    // Loading a library twice only counts it twice; devices() takes it from here.
    QThreadPool::globalInstance()->start([path] { QLibrary(path).load(); });
}
