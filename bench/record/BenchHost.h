#pragma once

#include "AppPlugin.h"

#include <QMutex>
#include <QQueue>
#include <QWaitCondition>

// The capture side of a phone host, as fast as it can be: chunks queued by
// the benchmark are handed to the capture loop as soon as it polls.
class BenchHost : public AppPlugin
{
    Q_OBJECT

public:
    void push(const QByteArray &chunk)
    {
        QMutexLocker lock(&m_mutex);
        m_chunks.enqueue(chunk);
        m_ready.wakeAll();
    }

    int getStatusBarHeight() override { return 0; }
    void checkRecordPermission() override {}
    void getImagesByCamera() override {}
    void getImagesByCameraHistory(const QVariantMap &) override {}
    void displayAgreementDoc() override {}
    void displayPrivateDoc() override {}
    void displayAgreementDocInMine() override {}
    void saveLoginInfo(const QVariantMap &) override {}
    void userLogout() override {}
    void startRecordAudio() override
    {
        QMutexLocker lock(&m_mutex);
        m_ended = false;
    }
    void stopRecordAudio() override
    {
        QMutexLocker lock(&m_mutex);
        m_ended = true;
        m_ready.wakeAll();
    }
    std::optional<QVariantMap> getRecordAudio() override
    {
        QMutexLocker lock(&m_mutex);
        while (m_chunks.isEmpty() && !m_ended) {
            m_ready.wait(&m_mutex);
        }
        return QVariantMap{{QStringLiteral("data"), m_chunks.isEmpty() ? QByteArray() : m_chunks.dequeue()}};
    }
    void QXOnBack() override {}

private:
    QMutex m_mutex;
    QWaitCondition m_ready;
    QQueue<QByteArray> m_chunks;
    bool m_ended = true;
};
