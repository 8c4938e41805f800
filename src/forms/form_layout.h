#pragma once

#include <array>
#include <string_view>

// Where the forms' controls stand, in layout pixels (96 pixels per inch): every front end lays
// its windows out from these, scaled to the window's DPI where the platform asks for it.
namespace yanzhou::forms::layout {

struct Size {
  int width;
  int height;
};

struct Point {
  int left;
  int top;
};

struct Rect {
  int left;
  int top;
  int width;
  int height;

  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
};

// The forms' font: Tahoma, 11 pixels high at 96 pixels per inch (8 points).
inline constexpr std::u16string_view kFontFace = u"Tahoma";
inline constexpr int kFontPixelHeight = 11;

// The main window (Form1): a client area of fixed size; later controls stand over earlier ones.
namespace form1 {

inline constexpr Size kClient{816, 468};
// The background picture overhangs the client area on the left, top and right.
inline constexpr Rect kImage1{-16, -16, 841, 476};
// Label1 grows with its text from here.
inline constexpr Point kLabel1{120, 392};
inline constexpr Rect kLabel2{168, 56, 24, 13};
inline constexpr Rect kLabel3{552, 56, 36, 13};
inline constexpr Rect kProgressBar1{0, 435, 889, 33};
inline constexpr int kProgressMaximum = 20983;
inline constexpr Rect kMemo2{456, 96, 257, 249};
inline constexpr Rect kMemo1{80, 96, 257, 249};

enum class Control { Memo2, Memo1 };
// Tab goes from each to the next, and from the last round to the first.
inline constexpr std::array kTabOrder{Control::Memo2, Control::Memo1};

}  // namespace form1

// The folder chooser (Form3).
namespace form3 {

inline constexpr Size kClient{458, 267};
// The selection field; its drop-down list hangs below it.
inline constexpr Rect kDriveComboBox1{16, 8, 273, 19};
inline constexpr Rect kDirectoryListBox1{16, 33, 273, 177};
inline constexpr Rect kFileListBox1{295, 8, 146, 202};
inline constexpr Rect kButton1{190, 226, 75, 25};
// The lists' entries, where the platform gives them a fixed height.
inline constexpr int kListItemHeight = 13;

enum class Control { DirectoryListBox1, DriveComboBox1, FileListBox1, Button1 };
inline constexpr std::array kTabOrder{Control::DirectoryListBox1, Control::DriveComboBox1,
                                      Control::FileListBox1, Control::Button1};

}  // namespace form3

}  // namespace yanzhou::forms::layout
