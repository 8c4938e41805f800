// The program's boxes: which window each stands over, their caption, and what a test hook
// keeps of them.
#include "forms/message_box_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/box_test_record.h"

namespace yanzhou::forms {
namespace {

// One row of the ownership table: the first three values after the name go into OwnerOfBox, and
// owner is the answer it must give.
struct Owned {
  const char* name;
  BoxKind kind;
  BoxOwner openedFrom;
  // Judged by the rows, the first flag says that the chooser is shown and the second that it is
  // minimised, so {true, true} is a chooser that exists on screen only as an icon.
  ChooserState chooser;
  BoxOwner owner;
};

// A worker box goes to the chooser only while that is shown and not minimised, whatever window it
// was opened from: the hidden row passes Chooser and still expects MainWindow. A command box
// follows openedFrom. An about box has no owner even when opened from the main window.
TEST(MessageBoxRules, EachBoxStandsOverItsWindow) {
  const std::vector<Owned> cases{
      {"worker, chooser shown",
       BoxKind::Worker,
       BoxOwner::MainWindow,
       {true, false},
       BoxOwner::Chooser},
      {"worker, chooser minimised",
       BoxKind::Worker,
       BoxOwner::MainWindow,
       {true, true},
       BoxOwner::MainWindow},
      {"worker, chooser hidden",
       BoxKind::Worker,
       BoxOwner::Chooser,
       {false, false},
       BoxOwner::MainWindow},
      {"command from the main window",
       BoxKind::Command,
       BoxOwner::MainWindow,
       {true, false},
       BoxOwner::MainWindow},
      {"command from the chooser",
       BoxKind::Command,
       BoxOwner::Chooser,
       {true, false},
       BoxOwner::Chooser},
      {"error of start-up", BoxKind::Error, BoxOwner::None, {false, false}, BoxOwner::None},
      {"about, chooser shown", BoxKind::About, BoxOwner::MainWindow, {true, false}, BoxOwner::None},
  };
  for (const Owned& each : cases) {
    EXPECT_EQ(OwnerOfBox(each.kind, each.openedFrom, each.chooser), each.owner) << each.name;
  }
}

// The hold switches of BoxTestRecord divide the kinds along this same line, so a kind that changes
// sides here also changes its rows in HoldsTheKindsTheTestAnswersItself.
TEST(MessageBoxRules, CommandAndErrorBoxesAreWaitedFor) {
  EXPECT_TRUE(IsModal(BoxKind::Command));
  EXPECT_TRUE(IsModal(BoxKind::Error));
  EXPECT_FALSE(IsModal(BoxKind::Worker));
  EXPECT_FALSE(IsModal(BoxKind::About));
  EXPECT_STREQ(KindName(BoxKind::Worker), "worker");
  EXPECT_STREQ(KindName(BoxKind::About), "about");
}

struct Title {
  std::filesystem::path programFile;
  std::u16string title;
};

// Only dots in the last path component count: /opt/a.b/yan.zhou gives yan, although its folder has
// a dot too. The cut is at the first dot, not the last, so yanzhou.v1.exe gives yanzhou where
// path::stem() would leave yanzhou.v1.
TEST(MessageBoxRules, CaptionIsTheProgramFileNameUpToItsFirstDot) {
  std::vector<Title> cases{
      {"/usr/local/bin/yanzhou", u"yanzhou"},
      {"C:/tools/yanzhou.exe", u"yanzhou"},
      {"/opt/yanzhou.v1.exe", u"yanzhou"},
      {"/opt/a.b/yan.zhou", u"yan"},
      {"yanzhou", u"yanzhou"},
      {std::filesystem::path(u"/程序/砚舟.exe"), u"砚舟"},
  };
#ifdef _WIN32
  // A backslash separates folders only in a Windows path; elsewhere the whole string would be one
  // file name and the cut would fall inside a.b.
  cases.push_back({L"D:\\a.b\\yan.zhou.exe", u"yan"});
  cases.push_back({L"Z:\\tmp/yanzhou.exe", u"yanzhou"});
#endif
  for (const Title& each : cases) {
    EXPECT_EQ(TitleOfProgramFile(each.programFile), each.title);
  }
}

// A screen of boxes that are open until answered, as a front end's would be.
struct FakeBox {
  BoxKind kind;
  std::u16string text;
  // Tells apart boxes of the same kind and text, and is the key by which the screen knows them.
  int id;
};

// Holds the open state that the record asks for, so a box counts as answered once PressOk has
// taken its id out of open.
class BoxesOnScreen final : public BoxTestRecord<FakeBox>::Screen {
 public:
  bool IsOpen(const FakeBox& box) const override { return open.contains(box.id); }
  void PressOk(const FakeBox& box) override {
    open.erase(box.id);
    pressed.push_back(box.id);
  }
  std::set<int> open;
  // In order of pressing and with repeats kept, so a box answered twice would show up here.
  std::vector<int> pressed;
};

class BoxTestRecordTest : public ::testing::Test {
 protected:
  void Show(BoxKind kind, std::u16string text) {
    const int id = next_++;
    // The box has to be open before it is recorded, because Record may answer it before it
    // returns.
    screen_.open.insert(id);
    record_.Record({kind, std::move(text), id});
  }

  BoxesOnScreen screen_;
  // Built from screen_, which is therefore declared first and destroyed last.
  BoxTestRecord<FakeBox> record_{screen_};
  int next_ = 1;
};

TEST_F(BoxTestRecordTest, AnswersEveryBoxAtOnceUnlessHeld) {
  std::vector<int> seen;
  record_.WhenShown([&](const FakeBox& box) {
    seen.push_back(box.id);
    EXPECT_TRUE(screen_.IsOpen(box));  // the test looks before the answer
  });
  Show(BoxKind::Command, u"一");
  Show(BoxKind::Worker, u"二");
  EXPECT_EQ(screen_.pressed, (std::vector<int>{1, 2}));
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // Texts still lists boxes that were answered; OpenTexts leaves them out.
  EXPECT_EQ(record_.Texts(), (std::vector<std::u16string>{u"一", u"二"}));
  EXPECT_TRUE(record_.OpenTexts().empty());
}

struct Held {
  const char* name;
  bool holdModeless;
  bool leaveModal;
  std::vector<std::u16string> open;
};

TEST(BoxTestRecord, HoldsTheKindsTheTestAnswersItself) {
  const std::vector<Held> cases{
      {"modeless held", true, false, {u"worker", u"about"}},
      {"modal left open", false, true, {u"command", u"error"}},
      {"both", true, true, {u"command", u"worker", u"about", u"error"}},
      {"neither", false, false, {}},
  };
  for (const Held& each : cases) {
    // A new screen and record for each row, so that neither switches nor boxes carry over.
    BoxesOnScreen screen;
    BoxTestRecord<FakeBox> record(screen);
    record.HoldModelessBoxes(each.holdModeless);
    record.LeaveModalBoxesOpen(each.leaveModal);
    int id = 0;
    for (const auto& [kind, text] :
         std::vector<std::pair<BoxKind, std::u16string>>{{BoxKind::Command, u"command"},
                                                         {BoxKind::Worker, u"worker"},
                                                         {BoxKind::About, u"about"},
                                                         {BoxKind::Error, u"error"}}) {
      screen.open.insert(++id);
      record.Record({kind, text, id});
    }
    // With only modeless boxes held, command (1) and error (4) are pressed at once, which leaves
    // worker and about in the order shown.
    EXPECT_EQ(record.OpenTexts(), each.open) << each.name;
    // Answers held boxes although the switches are still on, and does nothing wrong when none is
    // open.
    record.AnswerAll();
    EXPECT_TRUE(record.OpenTexts().empty()) << each.name;
  }
}

TEST_F(BoxTestRecordTest, AnswerClosesTheOpenBoxWithThatText) {
  // Set before the first Show, or the boxes would be answered as they appear and Answer would find
  // none open.
  record_.HoldModelessBoxes(true);
  Show(BoxKind::Worker, u"同");
  Show(BoxKind::Worker, u"同");
  Show(BoxKind::Worker, u"异");
  EXPECT_TRUE(record_.Answer(u"同"));
  EXPECT_EQ(screen_.pressed, (std::vector<int>{1}));
  // Each call closes one box, the earliest still open with that text: first id 1, then id 2, after
  // which the same text gives false.
  EXPECT_TRUE(record_.Answer(u"同"));
  EXPECT_EQ(screen_.pressed, (std::vector<int>{1, 2}));
  EXPECT_FALSE(record_.Answer(u"同"));
  EXPECT_FALSE(record_.Answer(u"无"));
  EXPECT_EQ(record_.OpenTexts(), (std::vector<std::u16string>{u"异"}));
  EXPECT_EQ(record_.Boxes().size(), 3u);
}

}  // namespace
}  // namespace yanzhou::forms
