// The forms' layout as the front ends take it: the places and sizes the windows are drawn at,
// written out here once more so that a change to the table is a change someone meant.
#include "forms/form_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanzhou::forms::layout {
namespace {

struct Placed {
  std::string name;
  Rect place;
  Rect expected;
};

void ExpectSame(const Placed& each) {
  EXPECT_EQ(each.place.left, each.expected.left) << each.name;
  EXPECT_EQ(each.place.top, each.expected.top) << each.name;
  EXPECT_EQ(each.place.width, each.expected.width) << each.name;
  EXPECT_EQ(each.place.height, each.expected.height) << each.name;
}

TEST(FormLayout, MainWindowPlaces) {
  EXPECT_EQ(form1::kClient.width, 816);
  EXPECT_EQ(form1::kClient.height, 468);
  const std::vector<Placed> places{
      {"Image1", form1::kImage1, {-16, -16, 841, 476}},
      {"Label2", form1::kLabel2, {168, 56, 24, 13}},
      {"Label3", form1::kLabel3, {552, 56, 36, 13}},
      {"ProgressBar1", form1::kProgressBar1, {0, 435, 889, 33}},
      {"Memo2", form1::kMemo2, {456, 96, 257, 249}},
      {"Memo1", form1::kMemo1, {80, 96, 257, 249}},
  };
  for (const Placed& each : places) ExpectSame(each);
  EXPECT_EQ(form1::kLabel1.left, 120);
  EXPECT_EQ(form1::kLabel1.top, 392);
  EXPECT_EQ(form1::kProgressMaximum, 20983);
  EXPECT_EQ(form1::kTabOrder, (std::array{form1::Control::Memo2, form1::Control::Memo1}));
}

TEST(FormLayout, ChooserPlaces) {
  EXPECT_EQ(form3::kClient.width, 458);
  EXPECT_EQ(form3::kClient.height, 267);
  const std::vector<Placed> places{
      {"DriveComboBox1", form3::kDriveComboBox1, {16, 8, 273, 19}},
      {"DirectoryListBox1", form3::kDirectoryListBox1, {16, 33, 273, 177}},
      {"FileListBox1", form3::kFileListBox1, {295, 8, 146, 202}},
      {"Button1", form3::kButton1, {190, 226, 75, 25}},
  };
  for (const Placed& each : places) ExpectSame(each);
  EXPECT_EQ(form3::kListItemHeight, 13);
  EXPECT_EQ(form3::kTabOrder,
            (std::array{form3::Control::DirectoryListBox1, form3::Control::DriveComboBox1,
                        form3::Control::FileListBox1, form3::Control::Button1}));
}

TEST(FormLayout, TheFormsFont) {
  EXPECT_EQ(kFontFace, u"Tahoma");
  EXPECT_EQ(kFontPixelHeight, 11);
}

// The background reaches past the client area on three sides, so no edge of it shows.
TEST(FormLayout, BackgroundCoversTheMainWindow) {
  EXPECT_LT(form1::kImage1.left, 0);
  EXPECT_LT(form1::kImage1.top, 0);
  EXPECT_GT(form1::kImage1.Right(), form1::kClient.width);
  EXPECT_EQ(form1::kImage1.Right(), 825);
  EXPECT_EQ(form1::kImage1.Bottom(), 460);
}

}  // namespace
}  // namespace yanzhou::forms::layout
