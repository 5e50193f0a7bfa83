#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

struct Photo
{
    std::string photoId; // "<32 hex digits>.jpg" or ".png"
    std::string userId;
    std::string mime;
    std::vector<std::uint8_t> data;
};

// The learners' uploaded photos, served back by GET /photos/<photoId>.
class PhotoStore
{
public:
    explicit PhotoStore(Database &db) : m_db(db) {}

    // All photos of one upload in one transaction.
    void addAll(const std::vector<Photo> &photos, std::int64_t now);
    std::optional<Photo> find(const std::string &photoId);

private:
    Database &m_db;
};

} // namespace koutou
