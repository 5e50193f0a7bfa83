/*
 * Turns a Base64 JSON string into photo bytes, taking the type from the leading bytes alone.
 */
#include "PhotoInput.h"

#include "ApiError.h"
#include "Base64.h"

namespace koutou {

PhotoUpload PhotoUpload::decode(const nlohmann::json &value, const std::string &name)
{
    if (!value.is_string()) {
        throw badRequest("参数 " + name + " 类型错误");
    }
    const std::string &text = value.get_ref<const std::string &>();
    // Checked before decoding, so oversized text is never decoded. The limit comes to 13981020
    // characters; the extra 8 leave room for the rounded-down division and padding.
    if (text.size() > kMaxBytes / 3 * 4 + 8) {
        throw badRequest("图片过大");
    }
    auto bytes = base64::decode(text);
    if (!bytes) {
        throw badRequest("参数 " + name + " 不是有效的 Base64");
    }
    if (bytes->empty()) {
        throw badRequest("图片为空");
    }
    PhotoUpload photo;
    const auto &b = *bytes;
    // The size is tested first so that short input is not read past its end.
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        photo.mime = "image/jpeg";
        photo.extension = ".jpg";
    } else if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        photo.mime = "image/png";
        photo.extension = ".png";
    } else {
        throw badRequest("图片格式无效：需要 JPEG 或 PNG");
    }
    photo.bytes = std::move(*bytes);
    return photo;
}

} // namespace koutou
