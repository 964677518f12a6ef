#pragma once

#include <memory>
#include <utility>

namespace tx {

// Lets the callbacks an object leaves behind on the loop (a posted step, a message box's
// answer) find out whether the object still exists: a guarded callback that runs after its
// owner has gone does nothing. Owner and callbacks live on the same loop.
class StepLifetime {
  public:
    template <class Callback>
    auto guard(Callback callback) const {
        return [alive = std::weak_ptr<bool>(alive_),
                callback = std::move(callback)](auto&&... arguments) mutable {
            if (alive.lock()) {
                callback(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tx
