#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

// The learner's recordings by voice id (16-bit LE PCM, 16 kHz, mono), kept
// from scoring so that past practices can play them again. A voice id sent
// again replaces the earlier recording.
class RecordingStore
{
public:
    explicit RecordingStore(Database &db) : m_db(db) {}

    void put(const std::string &userId, const std::string &voiceId,
             const std::vector<std::uint8_t> &pcm, std::int64_t now);
    // The same within a write that does more.
    static void put(SqlConnection &db, const std::string &userId, const std::string &voiceId,
                    const std::vector<std::uint8_t> &pcm, std::int64_t now);
    std::optional<std::vector<std::uint8_t>> get(const std::string &userId,
                                                 const std::string &voiceId);

private:
    Database &m_db;
};

} // namespace koutou
