#include "EngineSetup.h"

#include "Log.h"

namespace koutou {

Engines createEngines(const EngineContext &context)
{
    (void)context;
    Engines engines;
    // Each engine library adds its construction here.

    const auto report = [](const char *name, bool present) {
        if (!present) {
            log::warn("engine ", name, " is not available: its paths answer with a failure reply");
        }
    };
    report("tts", engines.tts != nullptr);
    report("scorer", engines.scorer != nullptr);
    report("recognizer", engines.recognizer != nullptr);
    report("photoReader", engines.photoReader != nullptr);
    report("translator", engines.translator != nullptr);
    report("dialog", engines.dialog != nullptr);
    return engines;
}

} // namespace koutou
