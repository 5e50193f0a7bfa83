/*
 * Decides whether a learner's write may go ahead, by the number of writes of its kind in the past
 * hour and by the bytes already stored. The hourly count lives either in a shared store or in a
 * per-process map of times; the storage check is common to both paths.
 */
#include "WriteAllowance.h"

#include "ApiError.h"

namespace koutou {

WriteAllowance::WriteAllowance(WriteBounds bounds, UsageStore &usage,
                               std::function<std::int64_t()> clock, WriteMarkStore *shared)
    : m_bounds(bounds), m_usage(usage), m_clock(std::move(clock)), m_shared(shared)
{
}

void WriteAllowance::admitStored(const std::string &userId, std::size_t bytes)
{
    if (m_usage.storedBytes(userId) + static_cast<std::int64_t>(bytes) > m_bounds.storedBytes) {
        throw ApiError(RetCode::LearnerStorageFull,
                       "你保存的内容已达上限，请删除一些自己的场景后再试");
    }
}

int WriteAllowance::perHour(Kind kind) const
{
    switch (kind) {
    case Kind::report:
        return m_bounds.reportsPerHour;
    case Kind::scene:
        return m_bounds.scenesPerHour;
    case Kind::recording:
        return m_bounds.recordingsPerHour;
    }
    // A kind without a case gets 0, and the in-process check then refuses all its writes.
    return 0;
}

void WriteAllowance::admit(const std::string &userId, Kind kind, std::size_t bytes)
{
    constexpr std::int64_t kHour = 60 * 60;
    const std::int64_t now = m_clock();
    if (m_shared) {
        // Indexed by the enum's value, so the names must stay in the order of Kind.
        static const char *const kNames[] = {"report", "scene", "recording"};
        admitStored(userId, bytes);
        if (!m_shared->markIfUnder(userId, kNames[static_cast<int>(kind)], now, now - kHour,
                                   perHour(kind))) {
            throw ApiError(RetCode::WriteRateLimited, "保存过于频繁，请稍后再试");
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        auto &recent = m_recent[{userId, kind}];
        // Times are pushed at the back, so the oldest are in front. A write exactly an hour old no
        // longer counts.
        while (!recent.empty() && recent.front() <= now - kHour) {
            recent.pop_front();
        }
        if (static_cast<int>(recent.size()) >= perHour(kind)) {
            throw ApiError(RetCode::WriteRateLimited, "保存过于频繁，请稍后再试");
        }
    }
    admitStored(userId, bytes);
    std::lock_guard lock(m_mutex);
    m_recent[{userId, kind}].push_back(now);
}

} // namespace koutou
