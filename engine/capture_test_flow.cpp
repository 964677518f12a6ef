#include "engine/capture_test_flow.h"

#include <utility>

#include "capture/capture_test_texts.h"
#include "engine/work_then_step.h"

namespace tx {

void CaptureTestFlow::start(std::function<void(int)> done) {
    if (stage_ != Stage::Idle) {
        return;
    }
    done_ = std::move(done);
    capture(Stage::FirstCapture, [&taker = p_.taker] { return taker.CaptureTestFirstTry(); });
}

void CaptureTestFlow::capture(Stage stage, std::function<CaptureTestShot()> work) {
    stage_ = stage;
    RunWorkThenStep(p_.runner, p_.loop, std::move(work),
                    lifetime_.guard([this](CaptureTestShot shot) { showShot(shot); }));
}

void CaptureTestFlow::showShot(const CaptureTestShot& shot) {
    t_ = shot.t;
    p_.ui.openFile(shot.screenshot);
    if (stage_ == Stage::FirstCapture) {
        stage_ = Stage::FirstQuestion;
        ask(capture_test_text::kFirstQuestion);
    } else {
        stage_ = Stage::SecondQuestion;
        ask(capture_test_text::kSecondQuestion);
    }
}

void CaptureTestFlow::ask(const char* question) {
    p_.ui.showMessageBox(
        MessageBox{question, capture_test_text::kConfirmTitle, BoxIcon::None, BoxButtons::YesNo},
        lifetime_.guard([this](BoxAnswer answer) { answered(answer); }));
}

void CaptureTestFlow::tell(const std::string& text, std::function<void()> then) {
    p_.ui.showMessageBox(MessageBox{text, "", BoxIcon::None, BoxButtons::Ok},
                         lifetime_.guard([then = std::move(then)](BoxAnswer) { then(); }));
}

void CaptureTestFlow::answered(BoxAnswer answer) {
    const bool first = stage_ == Stage::FirstQuestion;
    if (answer == BoxAnswer::Yes) {
        accept(first ? 1 : 2);
        return;
    }
    if (first) {
        stage_ = Stage::TryAgainNotice;
        tell(capture_test_text::kTryAgain, [this] {
            capture(Stage::SecondCapture,
                    [&taker = p_.taker, t = t_] { return taker.CaptureTestSecondTry(t); });
        });
        return;
    }
    stage_ = Stage::CannotCaptureNotice;
    tell(capture_test_text::CannotCapture(p_.supportEmail), [this] { finish(0); });
}

void CaptureTestFlow::accept(int method) {
    p_.taker.StoreCaptureMethod(method);
    finish(method);
}

void CaptureTestFlow::finish(int storedMethod) {
    stage_ = Stage::Idle;
    if (auto done = std::exchange(done_, nullptr)) {
        done(storedMethod);
    }
}

}  // namespace tx
