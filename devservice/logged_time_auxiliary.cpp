// The auxiliary screenshots of the logged time: the uploaded images and the records' listings.

#include "devservice/logged_time_store.h"

namespace tx::dev {

std::vector<AuxiliaryListing> LoggedTimeStore::auxiliaryListingsOf(
    const std::string& recordId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT timestamp, file_id FROM auxiliary_listings WHERE record_id = ? "
                           "ORDER BY position");
    select.bind(1, std::stoll(recordId));
    std::vector<AuxiliaryListing> items;
    while (select.step()) {
        items.push_back({select.text(0), select.text(1)});
    }
    return items;
}

Status LoggedTimeStore::addAuxiliaryImage(const AuxiliaryImage& image) {
    std::lock_guard lock(mutex_);
    SqliteStatement upsert(
        db_.get(),
        "INSERT INTO auxiliary_images (user_id, file_id, taken, project_id, has_video, received, "
        "times_received) VALUES (?, ?, ?, ?, ?, ?, 1) ON CONFLICT (user_id, file_id) DO UPDATE "
        "SET project_id = excluded.project_id, has_video = excluded.has_video, "
        "received = excluded.received, times_received = times_received + 1");
    if (!upsert.bind(1, image.userId)
             .bind(2, image.fileId)
             .bind(3, image.taken)
             .bind(4, image.projectId)
             .bind(5, std::int64_t{image.hasVideo})
             .bind(6, image.received)
             .run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    return Status::ok();
}

std::vector<AuxiliaryImage> LoggedTimeStore::auxiliaryImagesOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT user_id, file_id, taken, project_id, has_video, received, "
                           "times_received FROM auxiliary_images WHERE user_id = ? "
                           "ORDER BY taken, id");
    select.bind(1, userId);
    std::vector<AuxiliaryImage> images;
    while (select.step()) {
        images.push_back({select.text(0), select.text(1), select.integer(2), select.text(3),
                          select.integer(4) != 0, select.integer(5),
                          static_cast<int>(select.integer(6))});
    }
    return images;
}

}  // namespace tx::dev
