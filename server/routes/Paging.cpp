/*
 * Reads the paging fields of a request; a count of 250 is served as 100.
 */
#include "Paging.h"

#include <algorithm>

namespace koutou {

Page Page::read(const RequestBody &body)
{
    constexpr std::int64_t kLimit = 2147483647;
    Page page;
    page.start = body.integer("start", 0, kLimit);
    page.count = std::min(body.integer("count", 1, kLimit), kMaxPageSize);
    return page;
}

} // namespace koutou
