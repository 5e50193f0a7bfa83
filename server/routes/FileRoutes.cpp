#include "Routes.h"

#include <fstream>
#include <iterator>

namespace koutou {

namespace {

std::string mimeOf(const std::string &path)
{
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

void notFoundReply(httplib::Response &response)
{
    response.status = 404;
    response.set_content("not found", "text/plain");
}

} // namespace

void addFileRoutes(httplib::Server &server, RouteContext &context)
{
    // Only files found in the pictures folder at start are served: the path
    // is looked up, never joined from the request.
    server.Get(R"(/pictures/(.+))", [&context](const httplib::Request &request,
                                               httplib::Response &response) {
        const std::string name = request.matches[1];
        if (context.pictureFiles.count(name) == 0) {
            notFoundReply(response);
            return;
        }
        std::ifstream file(context.picturesDir / name, std::ios::binary);
        if (!file) {
            notFoundReply(response);
            return;
        }
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        response.set_header("Cache-Control", "public, max-age=86400");
        response.set_content(std::move(bytes), mimeOf(name).c_str());
    });

    server.Get(R"(/photos/([0-9a-f]{32}\.(jpg|png)))",
               [&context](const httplib::Request &request, httplib::Response &response) {
                   const auto photo = context.stores.photos.find(request.matches[1]);
                   if (!photo) {
                       notFoundReply(response);
                       return;
                   }
                   response.set_header("Cache-Control", "private, max-age=86400");
                   response.set_content(std::string(photo->data.begin(), photo->data.end()),
                                        photo->mime.c_str());
               });
}

} // namespace koutou
