/*
 * A capture loop and the test that feeds it meet here in one queue of records and one end flag,
 * both guarded by the mutex that also covers the call log. Queueing a record or ending the capture
 * wakes the condition variable on which getRecordAudio() sleeps. The remaining host operations
 * just log their name, and some keep their argument for the test to look at.
 */
#include "FakeAppPlugin.h"

FakeAppPlugin::FakeAppPlugin(QObject *parent) : AppPlugin(parent) {}

void FakeAppPlugin::record(const QString &operation)
{
    std::unique_lock lock(m_mutex);
    m_calls.append(operation);
}

QStringList FakeAppPlugin::calls() const
{
    std::unique_lock lock(m_mutex);
    return m_calls;
}

int FakeAppPlugin::callCount(const QString &operation) const
{
    std::unique_lock lock(m_mutex);
    return static_cast<int>(m_calls.count(operation));
}

void FakeAppPlugin::clearCalls()
{
    std::unique_lock lock(m_mutex);
    m_calls.clear();
}

void FakeAppPlugin::enqueueChunk(const QByteArray &chunk)
{
    QVariantMap record;
    record.insert(QStringLiteral("data"), chunk);
    enqueueRecord(record);
}

void FakeAppPlugin::enqueueSpeech(const QByteArray &pcm)
{
    constexpr qsizetype ChunkBytes = 3200;
    // 8000 bytes go out as 3200, 3200 and 1600; an empty recording queues nothing.
    for (qsizetype offset = 0; offset < pcm.size(); offset += ChunkBytes) {
        enqueueChunk(pcm.mid(offset, ChunkBytes));
    }
}

void FakeAppPlugin::enqueueRecord(const std::optional<QVariantMap> &record)
{
    // The waiting side tests its condition under this same mutex, so a record cannot slip in
    // between its test and its sleep unnoticed.
    std::unique_lock lock(m_mutex);
    m_records.enqueue(record);
    m_chunkReady.notify_all();
}

void FakeAppPlugin::endCapture()
{
    std::unique_lock lock(m_mutex);
    m_captureEnded = true;
    m_chunkReady.notify_all();
}

int FakeAppPlugin::getStatusBarHeight()
{
    record(QStringLiteral("getStatusBarHeight"));
    return statusBarHeight;
}

void FakeAppPlugin::checkRecordPermission()
{
    record(QStringLiteral("checkRecordPermission"));
}
void FakeAppPlugin::getImagesByCamera()
{
    record(QStringLiteral("getImagesByCamera"));
}

void FakeAppPlugin::getImagesByCameraHistory(const QVariantMap &intentInfo)
{
    record(QStringLiteral("getImagesByCameraHistory"));
    lastCameraIntent = intentInfo;
}

void FakeAppPlugin::displayAgreementDoc()
{
    record(QStringLiteral("displayAgreementDoc"));
}
void FakeAppPlugin::displayPrivateDoc()
{
    record(QStringLiteral("displayPrivateDoc"));
}
void FakeAppPlugin::displayAgreementDocInMine()
{
    record(QStringLiteral("displayAgreementDocInMine"));
}

void FakeAppPlugin::saveLoginInfo(const QVariantMap &info)
{
    record(QStringLiteral("saveLoginInfo"));
    lastLoginInfo = info;
}

void FakeAppPlugin::userLogout()
{
    record(QStringLiteral("userLogout"));
}

void FakeAppPlugin::startRecordAudio()
{
    // Locks for itself instead of calling record(), so that log entry and flag change in one step.
    // Calling record() under this lock would deadlock, as std::mutex is not recursive.
    std::unique_lock lock(m_mutex);
    m_calls.append(QStringLiteral("startRecordAudio"));
    // Undoes the end left by an earlier stop. Records already queued stay, so a script may be
    // written before the capture starts.
    m_captureEnded = false;
}

void FakeAppPlugin::stopRecordAudio()
{
    std::unique_lock lock(m_mutex);
    m_calls.append(QStringLiteral("stopRecordAudio"));
    m_captureEnded = true;
    m_chunkReady.notify_all();
}

std::optional<QVariantMap> FakeAppPlugin::getRecordAudio()
{
    std::unique_lock lock(m_mutex);
    // The condition also covers spurious wake-ups and a record that was queued before this call.
    m_chunkReady.wait(lock, [this] { return !m_records.isEmpty() || m_captureEnded; });
    // The queue comes before the end flag: what was queued before a stop is still handed out.
    if (!m_records.isEmpty()) {
        return m_records.dequeue();
    }
    // The flag stays set, so further calls on an empty queue return this empty chunk at once until
    // startRecordAudio().
    QVariantMap end;
    end.insert(QStringLiteral("data"), QByteArray());
    return end;
}

void FakeAppPlugin::QXOnBack()
{
    record(QStringLiteral("QXOnBack"));
}
