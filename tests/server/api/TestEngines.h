#pragma once

#include "Engines.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace koutou::test {

// What the test engines were asked, for the tests to check.
struct EngineCalls
{
    std::mutex mutex;
    double lastSpeed = 0;
    std::vector<std::string> lastHistory;
    std::string lastScoredReference;
};

// Small deterministic engines that test the routes, not the engines:
// - synthesis: "ID3" + the text as MP3 bytes, 22050 Hz, visemes [["0",50],["1 21",100]];
// - scoring: total = samples / 160 (at most 100), pron = total, flu = total - 10
//   (at least 0), text = the reference; the reference "fail" fails;
// - recognition: "i like apples";
// - photos: two items per photo ([A, Hello], [B, Hi there] in DIALOG,
//   else "apple", "banana"; none in a PNG); one text line box [10, 20, 110, 40] "Hello world";
// - translation: "译:" + text;
// - dialog: fixed first exchange, next exchange echoing what was said, a
//   two-line scene adapted from the seed scene "hotel-check-in".
Engines makeTestEngines(const std::shared_ptr<EngineCalls> &calls);

} // namespace koutou::test
