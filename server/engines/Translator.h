#pragma once

#include "EngineResult.h"

#include <string>

namespace koutou {

// English to Chinese. Words it does not know stay English. Thread-safe.
class Translator
{
public:
    virtual ~Translator() = default;
    virtual EngineResult<std::string> translate(const std::string &english) = 0;
};

} // namespace koutou
