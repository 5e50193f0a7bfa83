#include "PhotoStore.h"

#include "DataBounds.h"

namespace koutou {

void PhotoStore::addAll(const std::vector<Photo> &photos, std::int64_t now)
{
    m_db.write([&](SqlConnection &db) {
        Prepared insert(db, "INSERT INTO photos (photo_id, user_id, mime, data, created_at) "
                            "VALUES (?, ?, ?, ?, ?)");
        for (const Photo &photo : photos) {
            insert->bind(1, photo.photoId);
            insert->bind(2, photo.userId);
            insert->bind(3, photo.mime);
            insert->bind(4, photo.data.data(), static_cast<int>(photo.data.size()));
            insert->bind(5, now);
            insert->exec();
            insert->reset();
        }
        if (!photos.empty()) {
            data_bounds::boundPhotos(db, photos.front().userId);
        }
    });
}

std::optional<Photo> PhotoStore::find(const std::string &photoId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<Photo> {
        Prepared query(db, "SELECT photo_id, user_id, mime, data FROM photos WHERE photo_id = ?");
        query->bind(1, photoId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return Photo{query->getColumn(0).getString(), query->getColumn(1).getString(),
                     query->getColumn(2).getString(), query->getColumn(3).getBlob()};
    });
}

} // namespace koutou
