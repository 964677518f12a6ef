#pragma once

#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace tx {

// A list that producers on any thread append to and that a writer takes whole, under one lock:
// a take never interleaves with an append, so nothing is lost or taken twice.
template <class T>
class LockedList {
  public:
    void append(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    // Appends the item; the whole list afterwards.
    std::vector<T> appendAndList(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        return items_;
    }
    // Takes every item; the list is empty afterwards.
    std::vector<T> detach() {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }
    // Puts items taken by detach() back in front of those appended since, for a writer whose
    // document could not be saved.
    void restore(std::vector<T> items) {
        std::lock_guard lock(mutex_);
        items.insert(items.end(), std::make_move_iterator(items_.begin()),
                     std::make_move_iterator(items_.end()));
        items_ = std::move(items);
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

}  // namespace tx
