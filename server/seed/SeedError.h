#pragma once

#include <stdexcept>
#include <string>

namespace koutou {

// Raised by loadSeedData when a content file is missing, is not JSON or
// breaks a rule of the format. The text names the file (relative to the data
// folder) and the field, e.g. "scenes/hotel-check-in.json: lines[3].cn: missing".
class SeedError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace koutou
