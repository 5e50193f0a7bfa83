/*
 * Serves images under two path prefixes: files from the pictures folder and photos from the photo
 * store. Both handlers check the name before reading anything, load the whole image into memory
 * and let clients cache it for a day. A malformed name and a missing image get the same 404 reply.
 */
#include "Routes.h"

#include <fstream>
#include <iterator>

namespace koutou {

namespace {

// The match is case-sensitive: a name ending in ".PNG" is served as application/octet-stream.
std::string mimeOf(const std::string &path)
{
    // The size test must come first: the subtraction is unsigned and would wrap for a name shorter
    // than the suffix. For "a.png" it gives 5 - 4 = 1, and the comparison starts at the dot.
    const auto ends = [&path](const char *suffix) {
        const std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".png")) {
        return "image/png";
    }
    if (ends(".jpg") || ends(".jpeg")) {
        return "image/jpeg";
    }
    return "application/octet-stream";
}

HttpResponse notFoundReply()
{
    HttpResponse response;
    response.status = 404;
    response.setContent("not found", "text/plain");
    return response;
}

// The length is tested first because compare() throws when position 32 lies beyond the end of the
// name. Capital hex digits are refused.
bool isPhotoName(const std::string &name)
{
    // 32 hex digits and ".jpg" or ".png", as the photo store names them.
    if (name.size() != 36 || (name.compare(32, 4, ".jpg") != 0 && name.compare(32, 4, ".png") != 0)) {
        return false;
    }
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

void addFileRoutes(Router &router, RouteContext &context)
{
    // Only files found in the pictures folder at start are served: the path
    // is looked up, never joined from the request.
    router.get(
        "/pictures/",
        [&context](const HttpRequest &, const std::string &name) {
            if (context.pictureFiles.count(name) == 0) {
                return notFoundReply();
            }
            // A file listed at start may have been removed or become unreadable since, which also
            // ends in a 404.
            std::ifstream file(context.picturesDir / name, std::ios::binary);
            if (!file) {
                return notFoundReply();
            }
            HttpResponse response;
            response.setContent(std::string((std::istreambuf_iterator<char>(file)),
                                            std::istreambuf_iterator<char>()),
                                mimeOf(name));
            response.setHeader("Cache-Control", "public, max-age=86400");
            return response;
        },
        true);

    router.get(
        "/photos/",
        [&context](const HttpRequest &, const std::string &name) {
            if (!isPhotoName(name)) {
                return notFoundReply();
            }
            const auto photo = context.stores.photos.find(name);
            if (!photo) {
                return notFoundReply();
            }
            HttpResponse response;
            response.setContent(std::string(photo->data.begin(), photo->data.end()), photo->mime);
            // Unlike the pictures, photos are marked private, so shared caches do not store them
            // and only the client's own cache does.
            response.setHeader("Cache-Control", "private, max-age=86400");
            return response;
        },
        true);
}

} // namespace koutou
