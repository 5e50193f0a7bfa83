// The request body reader: any bytes are either refused with an ApiError or
// give an object whose keys every accessor reads without another failure.
#include "ApiError.h"
#include "ByteRange.h"
#include "RequestBody.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    // Reads every key of the body with every accessor, whatever the value's type. Each call has
    // its own try, so a refusal by one doesn't keep the next from running; any exception other
    // than ApiError escapes and ends the run.
    const auto readAll = [](const koutou::RequestBody &body) {
        for (auto it = body.raw().begin(); it != body.raw().end(); ++it) {
            const char *key = it.key().c_str();
            try {
                body.text(key, koutou::TextRule::text());
            } catch (const koutou::ApiError &) {
            }
            try {
                body.integer(key, -1000, 1000, true);
            } catch (const koutou::ApiError &) {
            }
            try {
                body.number(key, -1e9, 1e9);
            } catch (const koutou::ApiError &) {
            }
            try {
                const auto &list = body.array(key, 100);
                for (std::size_t i = 0; i < list.size(); ++i) {
                    // Caught per element, so one bad entry doesn't hide those after it.
                    try {
                        body.element(key, i).userId(true);
                    } catch (const koutou::ApiError &) {
                    }
                }
            } catch (const koutou::ApiError &) {
            }
        }
    };
    // The same text goes through three ways of parsing; the last one's limit grows with the input,
    // for example 21000 for 8000 bytes.
    for (int rule = 0; rule < 3; ++rule) {
        try {
            const koutou::RequestBody body =
                rule == 0   ? koutou::RequestBody::parseSmall(text)
                : rule == 1 ? koutou::RequestBody::parse(text, {"userId", "audioData", "history"})
                            : koutou::RequestBody::parse(text, {}, text.size() / 8 + 20000);
            readAll(body);
        } catch (const koutou::ApiError &) {
        }
    }
    // The same bytes as a Range field on a file of 1000 bytes.
    koutou::HttpRequest request;
    request.method = "GET";
    request.headers = {{"Range", text.substr(0, 200)}};
    koutou::HttpResponse response;
    response.body.assign(1000, 'x');
    koutou::applyByteRange(request, response);
    // A range can only shorten the body, and a 206 must carry at least one byte; an empty body is
    // accepted with other statuses.
    if (response.body.size() > 1000 || (response.status == 206 && response.body.empty())) {
        __builtin_trap();
    }
    return 0;
}
