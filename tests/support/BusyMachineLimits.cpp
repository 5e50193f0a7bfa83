#include "QXHttpRequest.h"

#include <QCoreApplication>

// Tests run on machines that may be busy with other builds: a request of the
// app waits four times its usual limit there, so a slow but working server
// is not taken for a gone one. A test of the limits themselves is built with
// KOUTOU_TEST_KEEPS_APP_LIMITS and sees the app's own.
static void widenRequestLimits()
{
#ifndef KOUTOU_TEST_KEEPS_APP_LIMITS
    for (const auto kind : {QXHttpRequest::Kind::Data, QXHttpRequest::Kind::Speech,
                            QXHttpRequest::Kind::PhotoParse}) {
        QXHttpRequest::setTimeLimitMs(kind, 4 * QXHttpRequest::timeLimitMs(kind));
    }
#endif
}
Q_COREAPP_STARTUP_FUNCTION(widenRequestLimits)
