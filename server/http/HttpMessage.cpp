/*
 * Looks up request header fields by name without regard to case, scanning the list in order of
 * arrival so that the first match wins.
 */
#include "HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace koutou {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool HttpRequest::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto &field) { return sameName(field.first, name); });
}

std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &field : headers) {
        if (sameName(field.first, name)) {
            return field.second;
        }
    }
    return {};
}

} // namespace koutou
