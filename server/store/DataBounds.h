#pragma once

#include "SqlConnection.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace koutou {

// How much a learner's stored data may grow. What the learner can still
// reach is always kept: the recordings of their practice reports and the
// photos of their own scenes (deleted ones too: the history shows them).
// The rest is bounded, newest kept:
namespace data_bounds {

// Scored recordings that no report names ("loose": free-talk answers,
// attempts the learner did not keep).
constexpr int kLooseRecordings = 500;
// Uploaded photos that no own scene shows.
constexpr int kLoosePhotos = 100;
// Level tests (a test in progress is the newest).
constexpr int kLevelTests = 20;
// Free-talk conversations: those idle for a day go, and at most this many stay.
constexpr std::int64_t kConversationIdleSeconds = 24 * 60 * 60;
constexpr int kConversations = 50;
// Within one conversation: its newest exchanges and answers (the next
// exchange only needs the current one; the learner's history travels with
// each request, and every answer's recording is stored on its own).
constexpr int kConversationExchanges = 100;

// Within the write that stores one of them, each drops what is past its
// bound for the learner.
void boundRecordings(SqlConnection &db, const std::string &userId);
void boundPhotos(SqlConnection &db, const std::string &userId);
void boundLevelTests(SqlConnection &db, const std::string &userId);
void boundConversations(SqlConnection &db, const std::string &userId, std::int64_t now);
// A conversation's state with at most kConversationExchanges of its
// "exchanges" and "answers", the oldest dropped ("pairIndex" keeps counting).
nlohmann::json boundedConversationState(const nlohmann::json &state);

} // namespace data_bounds
} // namespace koutou
