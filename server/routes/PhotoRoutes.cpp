/*
 * Handles uploaded photos in two ways: one route turns up to three of them into practice items and
 * keeps the photos, the other reads the text blocks of a single photo and keeps nothing. Both
 * decode and check their photos before they look for the photo reader, and fail the request when
 * the reader fails. In the first route the photos are stored last, after every one has been
 * parsed, so a failed parse leaves no photos behind.
 */
#include "BodyLimits.h"
#include "EngineErrors.h"
#include "PhotoInput.h"
#include "Routes.h"
#include "SecureRandom.h"
#include "TranslationBlocks.h"

#include <algorithm>

namespace koutou {

using nlohmann::json;

void addPhotoRoutes(Router &router, RouteContext &context)
{
    // Up to three photos of textbook pages become practice items, one list
    // per photo in upload order; the photos are kept and served by GET.
    router.post(
        "/logic/content/createSceneByImage", ErrorKey::ErrorMsg,
        {{"imageId", ""},
         {"imagesURLs", json::array()},
         {"contentItems", json::array()},
         {"type", ""}},
        [&context](const RequestBody &body, const HttpRequest &request) {
            const User user = context.requireUser(body);
            const std::string type = body.text("type", {32, false, false});
            const std::string imageId = body.text("imageId", {2000, true, false});
            const json &images = body.array("imageData", 3);
            if (images.empty()) {
                throw badRequest("参数 imageData 不能为空");
            }
            std::vector<PhotoUpload> uploads;
            for (std::size_t i = 0; i < images.size(); ++i) {
                // One bad photo refuses the whole request. The index goes into the name, so the
                // message for the second photo speaks of imageData[1].
                uploads.push_back(
                    PhotoUpload::decode(images[i], "imageData[" + std::to_string(i) + "]"));
            }
            if (!context.engines.photoReader) {
                throw engineUnavailable("图片识别");
            }
            // Counts the decoded bytes, which are what gets stored, not the longer Base64 text.
            std::size_t photoBytes = 0;
            for (const PhotoUpload &upload : uploads) {
                photoBytes += upload.bytes.size();
            }
            // Photos are bounded by the learner's stored total (and the loose
            // ones by their count), not by a rate: the scene they become is.
            context.writes.admitStored(user.userId, photoBytes);
            json contentItems = json::array();
            for (const PhotoUpload &upload : uploads) {
                auto parsed = context.engines.photoReader->parse(upload.bytes, type);
                if (!parsed.ok) {
                    throw engineFailed("图片识别", parsed.error);
                }
                json items = json::array();
                for (const ParsedItem &item : parsed.value) {
                    // A dialog item is a pair of role and English text; for other types it is the
                    // English text alone.
                    if (type == "DIALOG") {
                        items.push_back(json::array({item.role, item.en}));
                    } else {
                        items.push_back(item.en);
                    }
                }
                contentItems.push_back(std::move(items));
            }
            // Nothing recognised in any photo is no parse result at all.
            if (std::all_of(contentItems.begin(), contentItems.end(),
                            [](const json &items) { return items.empty(); })) {
                // Two photos without items give [] instead of [[], []]. If only one is empty, its
                // empty list stays, so that positions still match the photos.
                contentItems = json::array();
            }
            std::vector<Photo> photos;
            json urls = json::array();
            // Not const, because the bytes are moved out of each upload; its bytes must not be
            // read after this loop.
            for (PhotoUpload &upload : uploads) {
                Photo photo{secure_random::hex(16) + upload.extension, user.userId, upload.mime,
                            std::move(upload.bytes)};
                // The URL is built before the photo is moved into the list, while its id can still
                // be read.
                urls.push_back(context.urls.absolute(request, "photos/" + photo.photoId));
                photos.push_back(std::move(photo));
            }
            // All photos are handed over in one call with one time stamp.
            context.stores.photos.addAll(photos, context.now());
            return json{{"imageId", imageId},
                        {"imagesURLs", urls},
                        {"contentItems", contentItems},
                        {"type", type}};
        },
        body_limits::photos({"userId", "imageData", "type", "imageId"}));

    // The English text blocks of a photo (a line, or a speaker's turn) with
    // their boxes in photo pixels and, where the translator knows them, their
    // Chinese.
    router.post(
        "/logic/content/getImageTransInfo", ErrorKey::ErrorMsg, {{"tboxList", json::array()}},
        [&context](const RequestBody &body, const HttpRequest &) {
            body.userId(true);
            // Read only for its check; the reply does not carry it.
            body.text("imageId", {2000, true, false});
            // Tested first because at() below throws the JSON library's own exception when the key
            // is missing. A value that is not a string is refused by decode.
            if (!body.has("imageData")) {
                throw badRequest("缺少参数 imageData");
            }
            const PhotoUpload upload = PhotoUpload::decode(body.raw().at("imageData"), "imageData");
            if (!context.engines.photoReader) {
                throw engineUnavailable("图片识别");
            }
            auto text = context.engines.photoReader->read(upload.bytes);
            if (!text.ok) {
                throw engineFailed("图片识别", text.error);
            }
            const std::vector<TextBox> boxes = translationBlocks(text.value);
            json list = json::array();
            for (const TextBox &box : boxes) {
                // Stays empty when there is no translator or this block's translation fails. The
                // block is still listed, so a translation failure never costs the caller the
                // recognised text.
                std::string chinese;
                if (context.engines.translator) {
                    auto translated = context.engines.translator->translate(box.text);
                    if (translated.ok) {
                        chinese = translated.value;
                    }
                }
                // The box is sent as two corners, x1, y1, then x2, y2, not as a width and height.
                list.push_back({{"bbox_2d", json::array({box.x1, box.y1, box.x2, box.y2})},
                                {"text_content", box.text},
                                {"CN", chinese}});
            }
            return json{{"tboxList", list}};
        },
        body_limits::photos({"userId", "imageId", "imageData"}));
}

} // namespace koutou
