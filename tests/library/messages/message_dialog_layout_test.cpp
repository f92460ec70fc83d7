// The sizes and places of the message dialogs from the dialog units and the measured texts.
#include <gtest/gtest.h>

#include <vector>

#include "library/messages/message_dialog_layout.h"

namespace klib::test {
namespace {

// With these units a button of 12 widths is 96 wide, and one line of text adds 16 to a height.
// Most expected numbers below build on these two.
constexpr DialogUnits kUnits{8, 16};
// An application window in the middle of a 1024 x 768 screen.
constexpr DialogPlacement kPlacement{100, 50, 800, 600, 1024, 768};

// A shown box is the widest line plus 80, so 300 gives 380; a measured one adds 72. The button row
// sets the other limit: six buttons of 96 with five gaps of 8 make 616, plus 32 is 648. One button
// still gets 232, the width that two need.
TEST(MessageDialogLayoutTest, MessageBoxSizes) {
    struct Case {
        const char* name;
        std::vector<int32_t> lines;
        std::vector<int32_t> captions;
        MessageBoxSizing sizing;
        int32_t width;
        int32_t height;
        std::vector<int32_t> buttons;
    } cases[] = {
        {"one line, two buttons", {300}, {50, 50}, MessageBoxSizing::kShown, 380, 112, {96, 96}},
        {"the button row sets the width", {10}, {50, 50}, MessageBoxSizing::kShown, 232, 112, {96, 96}},
        {"three lines grow by one line", {10, 10, 10}, {50}, MessageBoxSizing::kShown, 232, 128, {96}},
        {"four lines", {10, 10, 10, 10}, {50}, MessageBoxSizing::kShown, 232, 144, {96}},
        {"a fifth line does not count", {10, 10, 10, 10, 900}, {50}, MessageBoxSizing::kShown, 232, 144, {96}},
        {"a wide caption", {10}, {160}, MessageBoxSizing::kShown, 232, 112, {192}},
        {"just below the widening", {10}, {94}, MessageBoxSizing::kShown, 232, 112, {96}},
        {"widened above 12 units less 2", {10}, {95}, MessageBoxSizing::kShown, 232, 112, {120}},
        {"measured: widened only above 12 units", {10}, {95}, MessageBoxSizing::kMeasured, 232, 112, {96}},
        {"measured: narrower text margin", {300}, {50}, MessageBoxSizing::kMeasured, 372, 112, {96}},
        {"six buttons set the width", {10}, {50, 50, 50, 50, 50, 50}, MessageBoxSizing::kShown, 648, 112,
         {96, 96, 96, 96, 96, 96}},
    };
    for (const Case& c : cases) {
        const MessageBoxLayout layout = LayOutMessageBox(kUnits, c.lines, c.captions, c.sizing, kPlacement);
        EXPECT_EQ(layout.width, c.width) << c.name;
        EXPECT_EQ(layout.height, c.height) << c.name;
        EXPECT_EQ(layout.buttonWidths, c.buttons) << c.name;
        // In a box 112 high the buttons start at 64 and end at 96, which leaves one line height of
        // 16 below them.
        EXPECT_EQ(layout.buttonTop, layout.height - 48) << c.name;
        EXPECT_EQ(layout.buttonHeight, 32) << c.name;
    }
}

// The box is 380 by 112, so half of it is 190 by 56. On the application it goes to 310, 294; when
// it does not fit there it is centred on the screen, with the height taken as 137 and halved to
// 68.
TEST(MessageDialogLayoutTest, PlacedOnTheApplicationOrTheScreen) {
    struct Case {
        const char* name;
        DialogPlacement placement;
        int32_t left;
        int32_t top;
    } cases[] = {
        {"centred on the application", kPlacement, 100 + 400 - 190, 50 + 300 - 56},
        {"off to the left", {-400, 50, 600, 600, 1024, 768}, 512 - 190, 384 - (112 + 16 + 9) / 2},
        {"too low for the margin", {0, 600, 1024, 200, 1024, 768}, 512 - 190, 384 - 68},
        {"no screen size known", {0, 0, 0, 0, 0, 0}, -190, -68},
    };
    for (const Case& c : cases) {
        const MessageBoxLayout layout = LayOutMessageBox(kUnits, std::vector<int32_t>{300}, std::vector<int32_t>{50, 50},
                                                         MessageBoxSizing::kShown, c.placement);
        EXPECT_EQ(layout.left, c.left) << c.name;
        EXPECT_EQ(layout.top, c.top) << c.name;
    }
}

// The height is three line heights plus one per line, counting at least two lines and at most
// four. One line therefore gives 80 like two, and five give 112 like four. Lines of 100 stay under
// the smallest width of 232, while 400 plus 32 goes past it.
TEST(MessageDialogLayoutTest, ConfirmationSizes) {
    struct Case {
        size_t lines;
        int32_t height;
    } cases[] = {{1, 80}, {2, 5 * 16}, {3, 96}, {4, 7 * 16}, {5, 7 * 16}};
    for (const Case& c : cases) {
        const ConfirmLayout layout = LayOutConfirmMessage(kUnits, std::vector<int32_t>(c.lines, 100), kPlacement);
        EXPECT_EQ(layout.height, c.height) << c.lines << " lines";
        EXPECT_EQ(layout.width, 232);
    }
    EXPECT_EQ(LayOutConfirmMessage(kUnits, std::vector<int32_t>{400}, kPlacement).width, 432);
}

// With units of 0 only the fixed 32 is added to the text, so 300 gives 332. The buttons shrink to
// 0, but nothing divides by the units.
TEST(MessageDialogLayoutTest, NoDialogUnitsStillLaysOut) {
    const MessageBoxLayout layout =
        LayOutMessageBox({0, 0}, std::vector<int32_t>{300}, std::vector<int32_t>{50}, MessageBoxSizing::kShown, kPlacement);
    EXPECT_EQ(layout.width, 332);
    EXPECT_EQ(layout.buttonWidths, std::vector<int32_t>{0});
}

// One line of 16 in 64 starts at (64 - 16) / 2 = 24; several lines start at the given top of 16.
TEST(MessageDialogLayoutTest, LinesAndButtonsInTheirRows) {
    // Not centred: one line on the middle of the base, several from the top.
    EXPECT_EQ(MessageLineTops(1, 64, 16, 0, false, 16), std::vector<int32_t>{24});
    EXPECT_EQ(MessageLineTops(3, 80, 16, 0, false, 16), (std::vector<int32_t>{16, 32, 48}));
    // Centred as a block on the middle.
    EXPECT_EQ(MessageLineTops(3, 96, 16, 0, true, 16), (std::vector<int32_t>{24, 40, 56}));
    // The gap counts as part of the block: two lines and a gap of 4 make 36, so the first starts
    // at (80 - 36) / 2 = 22 and the second 20 lower.
    EXPECT_EQ(MessageLineTops(2, 80, 16, 4, true, 16), (std::vector<int32_t>{22, 42}));
    EXPECT_TRUE(MessageLineTops(0, 80, 16, 0, true, 16).empty());
    // 96 + 8 + 96 centred in 380.
    EXPECT_EQ(MessageButtonLefts(std::vector<int32_t>{96, 96}, 8, 380), (std::vector<int32_t>{90, 194}));
}

}  // namespace
}  // namespace klib::test
