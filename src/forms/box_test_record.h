#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "forms/message_box_rules.h"

namespace yanzhou::forms {

// What a test hook keeps of the program's boxes: every box as it came on the screen, which of
// them the test holds open, and the answering. `Box` is the front end's record of a box, with
// at least its `kind` and its `text`; the front end reaches the box itself through a Screen.
// Main thread only.
template <typename Box>
class BoxTestRecord {
 public:
  using Text = decltype(Box::text);

  // How the front end finds a recorded box on the screen and answers it.
  class Screen {
   public:
    // Whether the box still exists and is shown.
    virtual bool IsOpen(const Box& box) const = 0;
    // Closes the box as its OK button does.
    virtual void PressOk(const Box& box) = 0;

   protected:
    ~Screen() = default;
  };

  explicit BoxTestRecord(Screen& screen) : screen_(screen) {}
  BoxTestRecord(const BoxTestRecord&) = delete;
  BoxTestRecord& operator=(const BoxTestRecord&) = delete;

  // Worker and About boxes stay open until answered.
  void HoldModelessBoxes(bool hold) { holdModeless_ = hold; }
  // Modal boxes stay open too; the test answers them itself while they are shown.
  void LeaveModalBoxesOpen(bool leave) { leaveModal_ = leave; }
  // Runs when a box is on the screen, before it is answered.
  void WhenShown(std::function<void(const Box&)> look) { whenShown_ = std::move(look); }

  // A box has come on the screen: it is recorded, shown to the test, and answered unless the
  // test holds boxes of its kind open. The test's look may open further boxes.
  void Record(Box box) {
    const BoxKind kind = box.kind;
    boxes_.push_back(std::move(box));
    const std::size_t index = boxes_.size() - 1;
    if (whenShown_) whenShown_(boxes_[index]);
    const bool heldOpen = IsModal(kind) ? leaveModal_ : holdModeless_;
    if (!heldOpen) screen_.PressOk(boxes_[index]);
  }

  const std::vector<Box>& Boxes() const { return boxes_; }

  std::vector<Text> Texts() const {
    std::vector<Text> texts;
    for (const Box& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  std::vector<Text> OpenTexts() const {
    std::vector<Text> texts;
    for (const Box& box : boxes_) {
      if (screen_.IsOpen(box)) texts.push_back(box.text);
    }
    return texts;
  }

  // Answers the first open box with this text. False if there is none.
  bool Answer(const Text& text) {
    for (std::size_t index = 0; index < boxes_.size(); ++index) {
      if (boxes_[index].text == text && screen_.IsOpen(boxes_[index])) {
        screen_.PressOk(boxes_[index]);
        return true;
      }
    }
    return false;
  }

  // By index: an answered box may let a worker go on, which may open the next box at once.
  void AnswerAll() {
    for (std::size_t index = 0; index < boxes_.size(); ++index) {
      if (screen_.IsOpen(boxes_[index])) screen_.PressOk(boxes_[index]);
    }
  }

 private:
  Screen& screen_;
  bool holdModeless_ = false;
  bool leaveModal_ = false;
  std::function<void(const Box&)> whenShown_;
  std::vector<Box> boxes_;
};

}  // namespace yanzhou::forms
