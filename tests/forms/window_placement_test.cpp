/*
 * Checks where PlaceWhollyOnScreen puts a window of a given size: centred over a rectangle, then
 * moved as far as needed to lie within the work area. Each PlacementCase runs as a test of its own
 * through the one TEST_P body. Where the window is larger than the work area, the left and top
 * edges win, so its title bar stays in reach.
 */
#include "forms/window_placement.h"

#include <gtest/gtest.h>

namespace yanzhou::forms {
namespace {

struct PlacementCase {
  const char* what;
  ScreenRect over;
  int width;
  int height;
  ScreenRect workArea;
  ScreenPoint expected;
};

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, StandsWhollyOnTheScreenWithItsTitleBarInReach) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceWhollyOnScreen(c.over, c.width, c.height, c.workArea), c.expected) << c.what;
}

// A 1280 × 800 screen with a 40-pixel panel at its top, and a second one to its right.
constexpr ScreenRect kWork{0, 40, 1280, 760};
// Its left edge is at 1280, so a window here must be held to the work area's own left edge and not
// to 0.
constexpr ScreenRect kRightWork{1280, 0, 1920, 1080};

// Over {1000, 300, 400, 300} a 474 × 306 window is centred at x = 1000 + (400 - 474) / 2 = 963 and
// y = 297. Its right edge may not pass 1280, so x comes back to 806.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementTest,
    testing::Values(
        PlacementCase{"fits: centred on the work area", kWork, 832, 526, kWork, {224, 157}},
        PlacementCase{"twice the scale: larger both ways, at the work area's top-left",
                      kWork,
                      1648,
                      1030,
                      kWork,
                      {0, 40}},
        PlacementCase{"only taller: centred across, from the top edge down",
                      kWork,
                      600,
                      900,
                      kWork,
                      {340, 40}},
        PlacementCase{"exactly the work area's size", kWork, 1280, 760, kWork, {0, 40}},
        PlacementCase{"centred over a window near the right edge: pulled back in",
                      {1000, 300, 400, 300},
                      474,
                      306,
                      kWork,
                      {806, 297}},
        PlacementCase{"centred over a window above the top: pushed down below the panel",
                      {100, -200, 400, 300},
                      474,
                      306,
                      kWork,
                      {63, 40}},
        PlacementCase{
            "on a second screen to the right", kRightWork, 832, 526, kRightWork, {1824, 277}},
        PlacementCase{"over a window on the second screen, larger than it",
                      {1400, 100, 800, 600},
                      2000,
                      1200,
                      kRightWork,
                      {1280, 0}}));

}  // namespace
}  // namespace yanzhou::forms
