#pragma once

#include "platform/input_watcher.h"

namespace tx::test {

// An input watcher that starts and never counts a key or a click.
class IdleInputWatcher final : public InputWatcher {
  public:
    Status start() override { return Status::ok(); }
    int takeKeystrokes() override { return 0; }
    int takeClicks() override { return 0; }
    void discard() override {}
    void stop() override {}
};

}  // namespace tx::test
