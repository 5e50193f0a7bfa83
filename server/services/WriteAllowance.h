#pragma once

#include "UsageStore.h"
#include "WriteMarkStore.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace koutou {

// How much a learner may write: a number of each kind of write per hour,
// and a total of stored bytes.
struct WriteBounds
{
    int reportsPerHour = 120;
    int scenesPerHour = 60;
    int recordingsPerHour = 1200;
    std::int64_t storedBytes = 200ll * 1024 * 1024;
};

// Checks a learner's write against the bounds before it is made; a write
// past one throws ApiError (retCode 9 for the rate, 10 for the total).
class WriteAllowance
{
public:
    enum class Kind
    {
        report,
        scene,
        recording
    };

    // With `shared` the writes are counted in the store that several
    // instances share; without, in this process.
    WriteAllowance(WriteBounds bounds, UsageStore &usage, std::function<std::int64_t()> clock,
                   WriteMarkStore *shared = nullptr);

    // The write of that kind adding about `bytes`: counted when allowed.
    void admit(const std::string &userId, Kind kind, std::size_t bytes);
    // A write bounded only by the stored total.
    void admitStored(const std::string &userId, std::size_t bytes);

private:
    int perHour(Kind kind) const;

    WriteBounds m_bounds;
    UsageStore &m_usage;
    std::function<std::int64_t()> m_clock;
    WriteMarkStore *m_shared;
    std::mutex m_mutex;
    // The times of each learner's writes of each kind within the last hour.
    std::map<std::pair<std::string, Kind>, std::deque<std::int64_t>> m_recent;
};

} // namespace koutou
