#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "control/core/runtime/runtime_library_table.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_outline_graphics.h"
#include "control/frames/frame_wrap.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

using plat::ModuleWord;

// Compares the four edges exactly, so two empty rectangles at different places count as different.
// The no-overlap case of the intersection test depends on that.
bool SameRect(const FrameRect& a, const FrameRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Fixes the kind and inherits everything else, so the tests that use it run the wrap code of
// CDocFrame itself.
class FigureFrame final : public CDocFrame {
public:
    uint16_t GetKind() const override { return kFigure; }
};

// A box frame whose free part beside the wrap region is what it is told, and that remembers
// what it was asked.
class ShapedBoxFrame final : public CMergeFieldDocFrame {
public:
    uint16_t GetKind() const override { return kMergeField; }
    // Hands out the frame's own member, so margins that a test writes to box are the ones the
    // table reads.
    CFrameTextFormat* GetBoxRecord() override { return &box; }
    // Records the question before deciding on the answer, so asked and askedSide are set even when
    // it refuses. A refusal returns 0 and leaves out as it was.
    int32_t GetFreeRect(FrameRect& out, const FrameRect& in, int32_t side) const override {
        asked = in;
        askedSide = side;
        if (!answers) return 0;
        out = in;
        // The one-unit change marks the left edge in box coordinates. After the table has turned
        // the answer back, the test can see which edge of the result it became.
        out.left += 1;  // the region takes the first unit
        return 1;
    }

    CFrameTextFormat box{};
    bool answers = true;
    // Mutable because GetFreeRect is const and still has to note what it was asked.
    mutable FrameRect asked;
    mutable int32_t askedSide = -1;
};

TEST(FrameTableCountsTest, BoxFramesAndLayoutBoxesCountWhileTheTableHoldsThem) {
    // Lives outside the table's scope, so the frame taken out below is destroyed after the table.
    std::unique_ptr<CDocFrame> removed;
    {
        CDocFrameTable table(nullptr);
        const int32_t first = table.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(3));
        ASSERT_GE(table.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(4)), 0);
        ASSERT_GE(table.RegisterFrame(std::make_unique<ShapedBoxFrame>()), 0);
        ASSERT_GE(table.RegisterFrame(std::make_unique<FigureFrame>()), 0);
        // Two layout boxes and one ShapedBoxFrame make three box frames, two of them layout boxes.
        // The figure adds to neither count.
        EXPECT_EQ(table.GetLayoutBoxCount(), 2);
        EXPECT_EQ(table.GetBoxFrameCount(), 3);
        // Taking a layout box out lowers both counts at once, although the frame itself lives on
        // in removed.
        removed = table.TakeFrame(first);
        EXPECT_EQ(table.GetLayoutBoxCount(), 1);
        EXPECT_EQ(table.GetBoxFrameCount(), 2);
        table.DeleteAllFrames();
        EXPECT_EQ(table.GetLayoutBoxCount(), 0);
        EXPECT_EQ(table.GetBoxFrameCount(), 0);
    }
    removed.reset();  // outlives its table without touching it
}

TEST(FrameTableBoxesTest, BoxRecordsAndSizesOfLayoutBoxesOnly) {
    CDocFrameTable table(nullptr);
    auto box = std::make_unique<CLayoutBoxDocFrame>(3);
    box->SetRect({100, 200, 400, 700});
    const int32_t boxIndex = table.RegisterFrame(std::move(box));
    const int32_t figure = table.RegisterFrame(std::make_unique<FigureFrame>());
    ASSERT_NE(table.GetFrameBoxRecord(boxIndex), nullptr);
    EXPECT_EQ(table.GetFrameBoxRecord(boxIndex)->Format.ColumnType, 1);  // a new box's format
    // A null record is the answer for a frame that is no box, for an index past the last slot and
    // for a negative one.
    EXPECT_EQ(table.GetFrameBoxRecord(figure), nullptr);
    EXPECT_EQ(table.GetFrameBoxRecord(figure + 1), nullptr);
    EXPECT_EQ(table.GetFrameBoxRecord(-1), nullptr);
    // The size follows from the edges: 400 - 100 = 300 wide and 700 - 200 = 500 high.
    EXPECT_EQ(table.GetFrameSize(boxIndex).Width, 300);
    EXPECT_EQ(table.GetFrameSize(boxIndex).Height, 500);
    // An index without a frame gives a zero width.
    EXPECT_EQ(table.GetFrameSize(figure + 1).Width, 0);
}

TEST(FrameWrapTest, OutlineAndWrapKindOfAFrame) {
    CDocFrameTable table(nullptr);
    auto frame = std::make_unique<FigureFrame>();
    // Taken before the move. Moving a unique_ptr hands over ownership but leaves the object where
    // it is, so the reference stays valid while the table holds the frame.
    FigureFrame& figure = *frame;
    const int32_t index = table.RegisterFrame(std::move(frame));
    FrameOutlineInfo info;
    // There is a frame here but no outline yet, and the answer is the same 0 as for an index
    // without a frame.
    EXPECT_EQ(table.GetFrameOutline(index, info), 0);
    EXPECT_EQ(table.GetFrameOutline(index + 1, info), 0);
    EXPECT_EQ(table.GetFrameWrapKind(index + 1), 0);

    figure.SetWrapKind(1);
    figure.SetWrapOutline({{11, 12, 13}, {10, 10, 60, 60}});
    ASSERT_EQ(table.GetFrameOutline(index, info), 1);
    EXPECT_EQ(info.Parts[0], 11u);
    EXPECT_EQ(info.Parts[2], 13u);
    EXPECT_EQ(info.Kind, FrameOutlineInfo::kWrapOutline);
    EXPECT_EQ(table.GetFrameWrapKind(index), 1);
    figure.ClearWrapOutline();
    // The wrap kind is still 1, so the 0 comes from the missing outline.
    EXPECT_EQ(table.GetFrameOutline(index, info), 0);
}

TEST(FrameWrapTest, IntersectWrapUsesTheOutlineOnlyWhileWrappingAroundIt) {
    FigureFrame frame;
    frame.SetRect({0, 0, 100, 100});
    frame.SetWrapOutline({{}, {10, 10, 60, 60}});
    struct Case {
        int32_t wrapKind;
        FrameRect other;
        bool overlaps;
        FrameRect common;
    };
    // The frame covers 0 to 100 and its outline 10 to 60. Against a rectangle starting at 50, wrap
    // kind 1 shares 50 to 60, while kinds 0 and 2 use the whole frame and share 50 to 100. A
    // rectangle starting at 70 misses the outline although it lies within the frame's range; the
    // call returns false and common collapses to the outline's top left corner, 10,10.
    const Case cases[] = {
        {0, {50, 50, 200, 200}, true, {50, 50, 100, 100}},
        {1, {50, 50, 200, 200}, true, {50, 50, 60, 60}},
        {2, {50, 50, 200, 200}, true, {50, 50, 100, 100}},
        {1, {70, 70, 200, 200}, false, {10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        frame.SetWrapKind(c.wrapKind);
        FrameRect common;
        EXPECT_EQ(frame.IntersectWrap(c.other, common), c.overlaps) << c.wrapKind;
        EXPECT_TRUE(SameRect(common, c.common)) << c.wrapKind;
    }
}

TEST(FrameWrapTest, WrapRectMovesIntoTheBoxAndBack) {
    CDocFrameTable table(nullptr);
    auto made = std::make_unique<ShapedBoxFrame>();
    ShapedBoxFrame& frame = *made;
    frame.SetRect({0, 0, 300, 200});
    frame.box.FrameValues[0] = 7;  // top
    frame.box.FrameValues[2] = 5;  // left
    frame.box.FrameValues[3] = 3;  // right
    const int32_t index = table.RegisterFrame(std::move(made));

    // Horizontal text: shifted by the left and top margins.
    FrameRect out;
    // The frame is asked about {5, 7, 105, 27}, answers {6, 7, 105, 27}, and the shift back by 5
    // and 7 gives {1, 0, 100, 20}.
    ASSERT_EQ(table.GetWrapRect(index, 1, out, {0, 0, 100, 20}), 1);
    EXPECT_TRUE(SameRect(frame.asked, {5, 7, 105, 27}));
    EXPECT_EQ(frame.askedSide, 1);
    EXPECT_TRUE(SameRect(out, {1, 0, 100, 20}));

    // Vertical text: turned by the frame's height, shifted by the right and top margins.
    ASSERT_EQ(table.GetWrapRect(index, 0, out, {10, 20, 30, 40}), 1);
    EXPECT_TRUE(SameRect(frame.asked, {23, 177, 43, 197}));
    EXPECT_TRUE(SameRect(out, {10, 21, 30, 40}));

    frame.answers = false;
    // Marks the rectangle so the last check can tell that neither failed call wrote to it.
    out = {-1, -1, -1, -1};
    EXPECT_EQ(table.GetWrapRect(index, 1, out, {0, 0, 100, 20}), 0);
    EXPECT_EQ(table.GetWrapRect(index + 1, 1, out, {0, 0, 100, 20}), 0);
    EXPECT_EQ(out.left, -1);
}

TEST(FrameWrapTest, TheShapeOfABoxNarrowsTheBandsOfItsOwnText) {
    // A triangle over the top left half of a square box: its width at height y is 1000 - y.
    CDocFrameTable table(nullptr);
    auto made = std::make_unique<CLayoutBoxDocFrame>(-1);
    CLayoutBoxDocFrame& box = *made;
    box.SetSize(1000, 1000);
    CFrameOutline& outline = box.GetDecoration()->outline;
    outline.kind = CFrameOutline::kPolygon;
    // Three corners are in use. Only the second and third are set here; the first keeps its
    // initial value and has to be the origin for the triangle described above.
    outline.values[4] = 3;
    outline.points[1] = {1000, 0};
    outline.points[2] = {0, 1000};
    const int32_t index = table.RegisterFrame(std::move(made));

    // The answer along the line is tested as a range, since the width of a slanted shape varies
    // within a band. For the band from 600 to 800, a right edge anywhere from 200 to 400 passes.
    // Where the plain rectangle clips, both limits are equal and the edge must be exact.
    struct Case {
        const char* name;
        int16_t followsOutline;
        bool horizontal;
        FrameRect band;
        int32_t result;
        int32_t leftMax;  // the answer's extent along the line: left in [0, leftMax]
        int32_t rightMin;  // right in [rightMin, rightMax]
        int32_t rightMax;
    };
    // In the vertical cases the band's top and bottom count from the box's right edge. The band
    // 800 to 1000 is thus the strip from x = 0 to 200, where the triangle reaches 1000 down at the
    // edge and 800 at the inner side. The band 0 to 200 is the strip from x = 800 to 1000, where
    // it reaches 200 at most.
    const Case cases[] = {
        // The rectangle clips a band wider than the box to the box.
        {"rectangle", 0, true, {-50, 600, 5000, 800}, 1, 0, 1000, 1000},
        // The triangle is 400 wide at the band's top and 200 at its bottom.
        {"triangle", 1, true, {0, 600, 1000, 800}, 1, 0, 200, 400},
        {"below the box", 1, true, {0, 1200, 1000, 1400}, 0, 0, 0, 0},
        // Vertical text: the first column, from the box's right edge 200 across, meets the
        // triangle only in the 200 from the top, the last column all the way down.
        {"vertical first column", 1, false, {0, 0, 1000, 200}, 1, 0, 150, 200},
        {"vertical last column", 1, false, {0, 800, 1000, 1000}, 1, 0, 950, 1000},
        {"vertical column past the box", 1, false, {0, 1200, 1000, 1400}, 0, 0, 0, 0},
        {"vertical column, rectangle", 0, false, {-50, 0, 5000, 200}, 1, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        // The polygon stays in the decoration throughout; this switch alone decides whether it or
        // the box's rectangle clips the band.
        box.SetTextAlignAsDecoration(c.followsOutline);
        FrameRect out{-1, -1, -1, -1};
        // ASSERT because the checks below depend on the result: with 0 the rectangle must still
        // hold its marks, otherwise its edges are compared.
        ASSERT_EQ(table.ClipBandToShape(index, c.horizontal, out, c.band), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(out.left, -1) << c.name;
            continue;
        }
        EXPECT_GE(out.left, 0) << c.name;
        EXPECT_LE(out.left, c.leftMax) << c.name;
        EXPECT_GE(out.right, c.rightMin) << c.name;
        EXPECT_LE(out.right, c.rightMax) << c.name;
        // Across the lines the answer stays inside the band.
        EXPECT_GE(out.top, c.band.top) << c.name;
        EXPECT_LE(out.bottom, c.band.bottom) << c.name;
    }
    // Turned by the frame's width: the column runs the frame's height, and one that reaches
    // past the frame's left edge ends there.
    box.SetSize(1000, 600);
    FrameRect out;
    ASSERT_EQ(table.ClipBandToShape(index, false, out, {-50, 900, 5000, 1100}), 1);
    EXPECT_TRUE(SameRect(out, {0, 900, 600, 1000}));
    EXPECT_EQ(table.ClipBandToShape(index + 1, true, out, {0, 0, 100, 100}), 0);
}

TEST(FrameWrapTest, RectangleArithmeticHoldsExtremeValues) {
    // Adding 10 to INT32_MAX would overflow; the shift has to stop at INT32_MAX.
    const FrameRect far = ShiftFrameRect({INT32_MAX - 1, 0, INT32_MAX, 1}, 10, 0);
    EXPECT_EQ(far.right, INT32_MAX);
    // The new bottom is the height minus the old left edge. INT32_MAX - INT32_MIN does not fit in
    // 32 bits, so the result is held at INT32_MAX.
    const FrameRect turned = RotateIntoFrame({INT32_MIN, 0, 0, 1}, INT32_MAX);
    EXPECT_EQ(turned.bottom, INT32_MAX);
    // In a frame 50 high, {1, 2, 3, 4} becomes {2, 47, 4, 49}, and the second turn must restore it
    // exactly.
    const FrameRect back = RotateOutOfFrame(RotateIntoFrame({1, 2, 3, 4}, 50), 50);
    EXPECT_TRUE(SameRect(back, {1, 2, 3, 4}));
}

// The stand-in ruled-line library's drawing entry records the request it is given and answers
// with the shape set for it, returning `result`.
struct DrawRequestSeen {
    int32_t calls = 0;
    unsigned char bytes[64] = {};
    FrameOutlineShape answer;
    ModuleWord result = 1;
};
// Global because the module entry is a plain function without an object to carry state. A test
// sets answer and result before drawing and reads calls and bytes afterwards.
DrawRequestSeen drawSeen;

// The request's shape follows the canvas word, the kind, the size and the rectangle.
constexpr size_t kRequestShapeOffset = sizeof(ModuleWord) + 6 * sizeof(int32_t);

// The first argument is the address of the request as a word. The part before the shape is copied
// out for the test, then the prepared shape is written into the request itself, where the caller
// picks it up. The shape must start at kRequestShapeOffset, or both copies would hit the wrong
// fields.
ModuleWord DrawOutline(std::span<const ModuleWord> arguments) {
    ++drawSeen.calls;
    auto* request = reinterpret_cast<unsigned char*>(arguments[0]);
    std::memcpy(drawSeen.bytes, request, kRequestShapeOffset);
    std::memcpy(request + kRequestShapeOffset, &drawSeen.answer, sizeof drawSeen.answer);
    return drawSeen.result;
}

constexpr plat::ModuleEntry kDrawEntries[] = {{"DspWkKzr", 1, &DrawOutline}};
constexpr plat::ModuleDefinition kDrawLibrary{"veduru32.dll", kDrawEntries};

// A canvas that records the path drawn on it.
class RecordingGraphics final : public IFrameOutlineGraphics {
public:
    // With takesPath false, BeginPath refuses but still logs "begin;", so a test can see that
    // nothing was drawn after the refusal.
    explicit RecordingGraphics(bool takesPath = true) : takesPath_(takesPath) {}
    // A recognisable word that the request test looks for at the start of the recorded bytes.
    ModuleWord CanvasWord() const override { return 0xCA; }
    bool BeginPath() override {
        drawn += "begin;";
        return takesPath_;
    }
    void Rectangle(const plat::gfx::Rect& r) override { drawn += "rect " + Corners(r) + ";"; }
    void Polygon(std::span<const plat::gfx::Point> points) override {
        drawn += "polygon";
        for (const plat::gfx::Point& p : points) drawn += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        drawn += ";";
    }
    void Ellipse(const plat::gfx::Rect& r) override { drawn += "ellipse " + Corners(r) + ";"; }
    void EndPath() override { drawn += "end;"; }

    std::string drawn;

private:
    static std::string Corners(const plat::gfx::Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    bool takesPath_;
};

class FrameOutlineDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry_ = plat::InstallRegistry(&registry_);
        ClearRuntimeLibraryHandles();
        ASSERT_TRUE(plat::TheModuleTable().Register(kDrawLibrary));
        drawSeen = {};
    }
    void TearDown() override {
        FreeRuntimeLibraries();
        EXPECT_TRUE(plat::TheModuleTable().Unregister(kDrawLibrary.name));
        plat::InstallRegistry(previousRegistry_);
    }

    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
};

TEST_F(FrameOutlineDrawingTest, TheRequestReachesTheLibraryOnlyForAWrappingFrameWithAnOutline) {
    CDocFrameTable table(nullptr);
    auto made = std::make_unique<FigureFrame>();
    FigureFrame& frame = *made;
    const int32_t index = table.RegisterFrame(std::move(made));
    const FrameRect rect{1, 2, 3, 4};
    RecordingGraphics graphics;

    EXPECT_EQ(table.DrawFrameOutline(index, graphics, rect), 0);  // no wrap kind, no outline
    frame.SetWrapKind(1);
    EXPECT_EQ(table.DrawFrameOutline(index, graphics, rect), 0);  // no outline
    // Both refusals above happen before the library is called; a wrap kind without an outline is
    // not enough.
    EXPECT_EQ(drawSeen.calls, 0);

    frame.SetWrapOutline({{7, 8, 9}, {}});
    EXPECT_EQ(table.DrawFrameOutline(index, graphics, rect), 0);  // the library answers no shape
    ASSERT_EQ(drawSeen.calls, 1);
    ModuleWord canvas = 0;
    int32_t words[6] = {};
    // Copied out with memcpy because the request was saved as raw bytes, with the canvas word
    // first and six 32-bit values after it. The last four of these are the rectangle's edges.
    std::memcpy(&canvas, drawSeen.bytes, sizeof canvas);
    std::memcpy(words, drawSeen.bytes + sizeof canvas, sizeof words);
    EXPECT_EQ(canvas, 0xCAu);
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[1], 20);
    EXPECT_TRUE(SameRect({words[2], words[3], words[4], words[5]}, rect));
    EXPECT_EQ(graphics.drawn, "");
    EXPECT_EQ(table.DrawFrameOutline(index + 1, graphics, rect), 0);
    // The call for the index without a frame did not reach the library, so the count is still 1.
    EXPECT_EQ(drawSeen.calls, 1);
}

TEST_F(FrameOutlineDrawingTest, TheLibrarysShapeIsDrawnInAPathByItsKind) {
    CDocFrameTable table(nullptr);
    auto made = std::make_unique<FigureFrame>();
    made->SetWrapKind(1);
    made->SetWrapOutline({{7, 8, 9}, {}});
    const int32_t index = table.RegisterFrame(std::move(made));
    // Without an explicit count it is the number of points given. Passing one lets a case claim
    // more points than the shape can hold while only a few are copied.
    const auto shape = [](int32_t kind, std::initializer_list<plat::gfx::Point> points, int32_t count = -1) {
        FrameOutlineShape s;
        s.kind = kind;
        s.count = count >= 0 ? count : static_cast<int32_t>(points.size());
        std::copy(points.begin(), points.end(), s.points);
        return s;
    };
    // The rectangle's corners arrive as 30,40 and 10,20 and must be drawn in order as 10,20,30,40.
    // A shape that is refused after the path has begun still gets its "end;". A library result of
    // 0 stops before the path begins, and a refused path is not ended.
    const struct {
        const char* name;
        FrameOutlineShape answer;
        ModuleWord result;
        bool takesPath;
        const char* drawn;
        bool ok;
    } cases[] = {
        {"rectangle", shape(1, {{30, 40}, {10, 20}}), 1, true, "begin;rect 10,20,30,40;end;", true},
        {"polygon", shape(2, {{0, 0}, {50, 0}, {25, 40}}), 1, true, "begin;polygon 0,0 50,0 25,40;end;", true},
        {"ellipse", shape(3, {{0, 0}, {80, 60}}), 1, true, "begin;ellipse 0,0,80,60;end;", true},
        {"two-point polygon", shape(2, {{0, 0}, {50, 0}}), 1, true, "begin;end;", false},
        {"count past the points", shape(2, {{0, 0}, {1, 1}, {2, 0}}, FrameOutlineShape::kMaxPoints + 1), 1, true,
         "begin;end;", false},
        {"unknown kind", shape(4, {{0, 0}, {1, 1}}), 1, true, "begin;end;", false},
        {"library failed", shape(1, {{0, 0}, {1, 1}}), 0, true, "", false},
        {"canvas takes no path", shape(1, {{0, 0}, {1, 1}}), 1, false, "begin;", false},
    };
    for (const auto& c : cases) {
        // Set before each call, because DrawOutline copies the answer from the global at the
        // moment the library is called.
        drawSeen.answer = c.answer;
        drawSeen.result = c.result;
        RecordingGraphics graphics(c.takesPath);
        EXPECT_EQ(table.DrawFrameOutline(index, graphics, {0, 0, 100, 100}), c.ok ? index : 0) << c.name;
        EXPECT_EQ(graphics.drawn, c.drawn) << c.name;
    }
}

}  // namespace
}  // namespace vlk
