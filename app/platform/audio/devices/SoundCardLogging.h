#pragma once

#include <QLoggingCategory>

// The sound card library's own categories, under the app's names for sound
// and recording, so that one logging rule covers both sides.
Q_DECLARE_LOGGING_CATEGORY(lcSoundCard)
Q_DECLARE_LOGGING_CATEGORY(lcMicrophone)
