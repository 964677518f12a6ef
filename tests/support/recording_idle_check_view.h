#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/idle_check_view.h"

namespace tx::test {

// The idle check window as a list of what it was asked to do; its Yes/No questions wait for the
// test to answer them.
class RecordingIdleCheckView final : public IdleCheckView {
  public:
    struct Status {
        IdleCheckStatusStyle style;
        std::string text;
        int64_t at;  // the time `now` gave when it was shown
    };

    // `now` stamps each status line (for example the virtual loop's milliseconds).
    explicit RecordingIdleCheckView(std::function<int64_t()> now = [] { return int64_t{0}; })
        : now_(std::move(now)) {}

    void open(const IdleCheckWindowContent& content) override {
        opened.push_back(content);
        calls.push_back("open");
        isOpen = true;
    }
    void bringToFront() override { calls.push_back("front"); }
    void showStatus(IdleCheckStatusStyle style, const std::string& text) override {
        statuses.push_back({style, text, now_()});
    }
    void showWarning(const std::string& caption, const std::string& text) override {
        calls.push_back("warning " + caption + ": " + text);
    }
    void askYesNo(const std::string& caption, const std::string& text,
                  std::function<void(bool yes)> answer) override {
        calls.push_back("ask " + caption + ": " + text);
        pendingAnswer = std::move(answer);
    }
    void close() override {
        calls.push_back("close");
        isOpen = false;
    }

    // Answers the question that is waiting.
    void answer(bool yes) {
        std::function<void(bool)> reply = std::exchange(pendingAnswer, nullptr);
        reply(yes);
    }

    std::vector<IdleCheckWindowContent> opened;
    std::vector<std::string> calls;
    std::vector<Status> statuses;
    std::function<void(bool)> pendingAnswer;
    bool isOpen = false;

  private:
    std::function<int64_t()> now_;
};

}  // namespace tx::test
