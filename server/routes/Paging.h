#pragma once

#include "RequestBody.h"

#include <cstdint>

namespace koutou {

// "start" and "count" of the paged lists. start is 0 or more; count is 1 or
// more and served up to kMaxPageSize (a larger count gets a full page of
// kMaxPageSize). Values beyond 32 bits, negative or fractional values are
// refused.
struct Page
{
    static constexpr std::int64_t kMaxPageSize = 100;

    std::int64_t start = 0;
    std::int64_t count = 10;

    static Page read(const RequestBody &body);
};

} // namespace koutou
