// A frame's outline and the marks along it: link marks a third of the side long where the chain
// goes on, the red overflow mark only without a next frame, the pen by frame type and
// background, and the text area's margin lines only when the text area differs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/objects/frame_marks.h"
#include "control/view/panes/view_settings.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

constexpr gfx::Rect kFrame{0, 0, 300, 150};

// The lines drawn, each "x,y x,y pen=colour".
std::vector<std::string> DrawnLines(const CFrameMarkPlace& place, const CViewSettings& settings,
                                    const CFrameDisplayRecord& record) {
    TraceCanvas canvas({400, 400});
    DrawFrameOutlineAndMarks(canvas, record, place, settings);
    std::vector<std::string> lines;
    for (const std::string& entry : canvas.Lines()) {
        if (entry.rfind("line ", 0) != 0) continue;
        const size_t pen = entry.find(" pen=");
        lines.push_back(entry.substr(5, entry.find(" rop") - 5) + entry.substr(pen, 11));
    }
    return lines;
}

CFrameDisplayRecord Record() { return CFrameDisplayRecord{0x1D, 0x404040, 0, 0xFF0000, 0}; }

const std::vector<std::string> kOutline{"0,0 300,0 pen=404040", "300,0 300,150 pen=404040",
                                        "300,150 0,150 pen=404040", "0,150 0,0 pen=404040"};

std::vector<std::string> OutlineAnd(std::vector<std::string> marks) {
    std::vector<std::string> all = kOutline;
    all.insert(all.end(), marks.begin(), marks.end());
    return all;
}

TEST(FrameMarks, LinkAndOverflowMarksStandWhereTheChainGoesOn) {
    const struct {
        bool vertical, prev, next, continues;
        std::vector<std::string> marks;
    } cases[] = {
        {false, false, false, false, {}},
        {false, true, false, false, {"0,0 100,0 pen=ff0000"}},
        {false, false, true, false, {"200,150 300,150 pen=ff0000"}},
        // A box that continues into its next frame shows the link mark, never the red one.
        {false, false, true, true, {"200,150 300,150 pen=ff0000"}},
        {false, true, false, true, {"0,0 100,0 pen=ff0000", "240,150 300,150 pen=0000ff"}},
        {true, true, true, false, {"300,0 300,50 pen=ff0000", "0,100 0,150 pen=ff0000"}},
        {true, false, false, true, {"0,120 0,150 pen=0000ff"}},
    };
    CViewSettings settings;
    for (const auto& c : cases) {
        CFrameMarkPlace place;
        place.rect = place.textRect = kFrame;
        place.vertical = c.vertical;
        place.hasPrevLink = c.prev;
        place.hasNextLink = c.next;
        place.textContinues = c.continues;
        EXPECT_EQ(DrawnLines(place, settings, Record()), OutlineAnd(c.marks))
            << c.vertical << c.prev << c.next << c.continues;
    }
}

TEST(FrameMarks, ASelectedFrameLeavesItsOutlineToTheSelectionAndKeepsItsMarks) {
    CViewSettings settings;
    settings.Image().pageDeco = kDecoMarginLine2;
    settings.Image().marginLine2 = {0x00FF00, 0};
    CFrameMarkPlace place;
    place.rect = kFrame;
    place.textRect = {0, 20, 300, 130};
    place.hasNextLink = true;
    place.outlinedBySelection = true;
    EXPECT_EQ(DrawnLines(place, settings, Record()),
              (std::vector<std::string>{"200,150 300,150 pen=ff0000", "0,20 300,20 pen=00ff00", "300,130 0,130 pen=00ff00"}));
}

TEST(FrameMarks, TheTextAreaGetsMarginLinesOnlyWhereItDiffersFromTheFrame) {
    CViewSettings settings;
    settings.Image().pageDeco = kDecoMarginLine2;
    settings.Image().marginLine2 = {0x00FF00, 0};
    CFrameMarkPlace place;
    place.rect = kFrame;
    place.textRect = {0, 20, 300, 130};  // the sides lie on the frame's
    EXPECT_EQ(DrawnLines(place, settings, Record()),
              OutlineAnd({"0,20 300,20 pen=00ff00", "300,130 0,130 pen=00ff00"}));
    place.textRect = kFrame;
    EXPECT_EQ(DrawnLines(place, settings, Record()), kOutline);
}

TEST(FrameMarks, TheOutlinePenFollowsTheFrameTypeAndTheBackground) {
    CFrameDisplayRecord record = Record();
    record.lineKind = 5;
    const struct {
        int16_t type;
        int32_t style;
    } styles[] = {{0, 1}, {1, 0}, {2, 2}, {3, 5}, {-1, 5}};
    for (const auto& c : styles) EXPECT_EQ(FrameOutlineStyle(c.type, record), c.style) << c.type;

    CViewSettings settings;
    settings.Image().paperColor = 0;  // a black page: the outline turns white
    CFrameMarkPlace place;
    place.rect = place.textRect = kFrame;
    const std::vector<std::string> lines = DrawnLines(place, settings, Record());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "0,0 300,0 pen=ffffff");
}

TEST(FrameMarks, TheCaretFramesPenIsEvenAndAtLeast64) {
    TraceCanvas canvas({400, 400});
    EXPECT_EQ(CaretFrameOutlineWidth(canvas), 64);  // three pixels at full scale are narrower
    ASSERT_TRUE(canvas.SetScale(30, 30));          // a pixel is 33 units and a third
    EXPECT_EQ(CaretFrameOutlineWidth(canvas) % 2, 0);
    EXPECT_GE(CaretFrameOutlineWidth(canvas), 100);
}

}  // namespace
}  // namespace vlk::testing
