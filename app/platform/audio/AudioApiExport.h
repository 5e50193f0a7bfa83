#pragma once

#include <QtGlobal>

// The audio interfaces are a shared library of their own, so that the app
// and the sound card's library, loaded later, share one copy of them.
#if defined(KOUTOU_AUDIO_API_BUILD)
#define KOUTOU_AUDIO_API Q_DECL_EXPORT
#else
#define KOUTOU_AUDIO_API Q_DECL_IMPORT
#endif
