/*
 * Defines the two logging categories and their names for filter rules.
 */
#include "SoundCardLogging.h"

Q_LOGGING_CATEGORY(lcSoundCard, "koutou.audio")
Q_LOGGING_CATEGORY(lcMicrophone, "koutou.record")
