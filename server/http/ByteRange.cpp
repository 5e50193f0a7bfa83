/*
 * Cuts a finished 200 reply down to the one byte range a GET asked for. applyByteRange() passes
 * the Range field and the body's size to parse(), which leaves the reply whole, finds the range
 * outside the body, or fills a Span with inclusive positions inside it. The status, Content-Range
 * and body are then rewritten to match.
 */
#include "ByteRange.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace koutou {

namespace {

struct Span
{
    std::uint64_t first;
    std::uint64_t last; // inclusive
};

std::optional<std::uint64_t> digits(const std::string &text)
{
    // 18 digits stay below the 64-bit limit, so the sum below cannot overflow.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

enum class Parsed
{
    ignore,
    unsatisfiable,
    span
};

Parsed parse(const std::string &field, std::uint64_t size, Span &span)
{
    static const std::string unit = "bytes=";
    if (field.compare(0, unit.size(), unit) != 0) {
        return Parsed::ignore;
    }
    const std::string spec = field.substr(unit.size());
    const std::size_t dash = spec.find('-');
    if (spec.find(',') != std::string::npos || dash == std::string::npos) {
        return Parsed::ignore;
    }
    const std::string from = spec.substr(0, dash);
    const std::string to = spec.substr(dash + 1);
    if (from.empty()) { // the last n bytes
        const auto n = digits(to);
        if (!n) {
            return Parsed::ignore;
        }
        if (*n == 0 || size == 0) {
            return Parsed::unsatisfiable;
        }
        // For size 1000, "-200" gives 800..999, and "-5000" gives the whole 0..999.
        span = {*n >= size ? 0 : size - *n, size - 1};
        return Parsed::span;
    }
    const auto first = digits(from);
    // An open end such as "900-" becomes the largest number and is cut to the last byte below.
    const auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : digits(to);
    if (!first || !last || *last < *first) {
        return Parsed::ignore;
    }
    // This also catches size 0, so size - 1 below cannot wrap around.
    if (*first >= size) {
        return Parsed::unsatisfiable;
    }
    span = {*first, std::min(*last, size - 1)};
    return Parsed::span;
}

} // namespace

void applyByteRange(const HttpRequest &request, HttpResponse &response)
{
    if (response.status != 200) {
        return;
    }
    response.setHeader("Accept-Ranges", "bytes");
    if (request.method != "GET" || !request.hasHeader("Range")) {
        return;
    }
    const std::uint64_t size = response.body.size();
    Span span{};
    switch (parse(request.header("Range"), size, span)) {
    case Parsed::ignore:
        return;
    case Parsed::unsatisfiable:
        response.status = 416;
        response.body.clear();
        response.setHeader("Content-Range", "bytes */" + std::to_string(size));
        return;
    case Parsed::span:
        break;
    }
    response.status = 206;
    response.setHeader("Content-Range", "bytes " + std::to_string(span.first) + "-" +
                                            std::to_string(span.last) + "/" +
                                            std::to_string(size));
    // Both ends are inclusive, hence the + 1: 0..499 is 500 bytes.
    response.body = response.body.substr(span.first, span.last - span.first + 1);
}

} // namespace koutou
