/*
 * Splits a number of rows into parts and runs the parts side by side. A caller gets the number of
 * parts from partsFor, hands it to runInParts, and has each part ask rowsOfPart for its own range.
 * The ranges don't overlap, so parts can write to one output without a lock.
 */
#include "RowParallel.h"

#include <ATen/Parallel.h>
#include <c10/core/InferenceMode.h>

#include <algorithm>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

namespace koutou::neural {

// The first `extra` parts take one row more. 10 rows in 4 parts: base 2, extra 2, so the counts
// are 3, 3, 2, 2 and the parts begin at 0, 3, 6, 8.
RowRange rowsOfPart(std::int64_t rows, int parts, int part)
{
    parts = std::max(parts, 1);
    const std::int64_t base = rows / parts;
    const std::int64_t extra = rows % parts;
    RowRange range;
    range.begin = part * base + std::min<std::int64_t>(part, extra);
    range.count = base + (part < extra ? 1 : 0);
    return range;
}

int partsFor(std::int64_t rows, int threads, std::int64_t minimumRows)
{
    // Rounding down keeps parts from falling under the minimum: 40 rows with a minimum of 16 make
    // at most 2.
    const std::int64_t most =
        std::max<std::int64_t>(1, rows / std::max<std::int64_t>(minimumRows, 1));
    return static_cast<int>(std::clamp<std::int64_t>(threads, 1, most));
}

void runInParts(int parts, const std::function<void(int part)> &work)
{
    if (parts <= 1) {
        work(0);
        return;
    }
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(parts - 1));
    std::exception_ptr failure;
    for (int part = 0; part + 1 < parts; ++part) {
        try {
            others.push_back(std::async(std::launch::async, [&work, part] {
                c10::InferenceMode inference;
                at::set_num_threads(1);
                work(part);
            }));
        } catch (const std::system_error &) {
            // No thread to be had: this part runs here.
            try {
                work(part);
            } catch (...) {
                failure = failure ? failure : std::current_exception();
            }
        }
    }
    try {
        work(parts - 1);
    } catch (...) {
        failure = std::current_exception();
    }
    // Waits for the others even after a failure, since their threads still use `work` by
    // reference.
    for (std::future<void> &other : others) {
        try {
            other.get();
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace koutou::neural
