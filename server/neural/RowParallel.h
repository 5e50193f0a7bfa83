#pragma once

#include <cstdint>
#include <functional>

namespace koutou::neural {

// A model run split over a few threads by hand, in pieces of whole
// operators (the rows of a layer, the frames of a convolution): each thread
// blocks until the others are done instead of spinning at a barrier after
// every operator, so a busy machine slows a run down to one thread's
// speed, never below it.

// Rows [begin, begin + count) of `rows` for one of `parts` parts.
struct RowRange
{
    std::int64_t begin = 0;
    std::int64_t count = 0;
};
RowRange rowsOfPart(std::int64_t rows, int parts, int part);

// Runs work(part) for each part, all but the last on threads of their own
// (each without gradients and with one intra-op thread), and waits for all
// of them; the first failure is rethrown. One part runs on the caller only.
void runInParts(int parts, const std::function<void(int part)> &work);

// The number of parts worth making of `rows` rows: no part under
// `minimumRows`.
int partsFor(std::int64_t rows, int threads, std::int64_t minimumRows);

} // namespace koutou::neural
