/*
 * Draws lines, ruled rectangles, curves and patterned fills on small white bitmaps and judges them
 * by the colour of single pixels. Pens and brushes are handles made on the device that draws with
 * them: a line uses the selected pen, while DrawRuledRect takes four handles, the top side's first
 * and the left side's last. Each looped drawing case gets a new bitmap, so ink left by one cannot
 * satisfy the next. The PDF test looks at success and output size instead, and the colour mixing
 * test needs no device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/devices.h"
#include "platform/gfx/ext_pen_styles.h"

namespace plat::gfx {
namespace {

constexpr Colour kInk = MakeColour(0, 0, 0x80);
// Differs from both kInk and kWhite, so CornerOf can tell a corner closed in the link colour from
// one in the pen's own colour or one left open.
constexpr Colour kLink = MakeColour(0xFF, 0, 0);

std::unique_ptr<Device> Bitmap() { return CreateBitmapDevice(Rect{0, 0, 60, 60}, 24, kWhite); }

// The runs of inked pixels down column x (top to bottom) as "start+length".
std::string RunsDown(Device& device, int32_t x, int32_t top, int32_t bottom) {
    std::string out;
    // -1 means no run is open, which works because the rows asked for start at 0 or below it on
    // the bitmap.
    int32_t start = -1;
    // Goes one row past the range so that a run reaching the last row is still closed and written.
    // On that extra row y < bottom is false, so no pixel is read there; with bottom 60 it would
    // lie outside the 60-pixel bitmap.
    for (int32_t y = top; y <= bottom; ++y) {
        const bool inked = y < bottom && device.Pixels()->ColourAt(Point{x, y}) != kWhite;
        if (inked && start < 0) start = y;
        if (!inked && start >= 0) {
            out += (out.empty() ? "" : " ") + std::to_string(start) + "+" + std::to_string(y - start);
            start = -1;
        }
    }
    return out;
}

// Draws one line with a pen that lives only for this call. The result is kept until the end so
// that a failed draw still restores the earlier selection, and the restore comes before the delete
// so that the handle is no longer selected when it goes.
bool DrawLine(Device& device, const ExtPen& pen, Point from, Point to) {
    const ObjectHandle handle = device.CreateExtPen(pen);
    const ObjectHandle previous = device.SelectObject(handle);
    const bool ok = device.DrawExtPenLine(from, to);
    (void)device.SelectObject(previous);
    (void)device.DeleteObject(handle);
    return ok;
}

// A band of 5 centred on y 20 covers rows 18 to 22. Kind 2 inks rows 19 and 21, giving "19+1
// 21+1"; kind 3 inks 18, 20 and 22. Column 30 is well away from both ends of the line. Kinds that
// draw nothing still report success.
TEST(ExtPenTest, KindsDrawTheirLinesSideBySideWithinTheBand) {
    struct Case {
        int32_t kind;
        const char* runs;  // across a horizontal line at y 20, band 5 pixels
    };
    const Case cases[] = {
        {1, "18+5"}, {2, "19+1 21+1"}, {3, "18+1 20+1 22+1"}, {7, "18+5"}, {16, "18+5"},
        // Nothing for kind 0 and kinds outside the table.
        {0, ""}, {17, ""}, {-3, ""},
    };
    for (const Case& c : cases) {
        auto device = Bitmap();
        ASSERT_TRUE(DrawLine(*device, ExtPen{c.kind, 5, kInk}, Point{5, 20}, Point{50, 20})) << c.kind;
        EXPECT_EQ(RunsDown(*device, 30, 10, 30), c.runs) << c.kind;
    }
}

TEST(ExtPenTest, DottedAndDashedKindsLeaveGapsAlongTheLine) {
    for (const int32_t kind : {4, 8, 10, 12}) {
        auto device = Bitmap();
        ASSERT_TRUE(DrawLine(*device, ExtPen{kind, 1, kInk}, Point{20, 0}, Point{20, 59}));
        // The line runs down the very column that is read, so a space in the result means two runs
        // with a gap between them.
        const std::string runs = RunsDown(*device, 20, 0, 60);
        EXPECT_NE(runs.find(' '), std::string::npos) << kind << ": " << runs;
    }
}

// A square ring (10, 10)-(40, 40), 3 pixels wide, top and left sides only.
std::string CornerOf(int32_t topStartJoin, int32_t leftEndJoin, bool link) {
    // The ring is followed clockwise: the top side starts at the top-left corner and the left side
    // ends there, so these two joins decide that corner. The two default pens leave the other
    // sides undrawn.
    auto device = Bitmap();
    ExtPen top{1, 3, kInk, topStartJoin, 0};
    ExtPen left{1, 3, kInk, 0, leftEndJoin};
    if (link) left.endLink = kLink;
    const std::array<ObjectHandle, 4> pens = {device->CreateExtPen(top), device->CreateExtPen(ExtPen{}),
                                              device->CreateExtPen(ExtPen{}), device->CreateExtPen(left)};
    // EXPECT, not ASSERT, because a fatal assertion can only be used in a function returning void.
    EXPECT_TRUE(device->DrawRuledRect(Rect{10, 10, 40, 40}, pens, Device::kRuledRectRing));
    // The outer corner pixel of both bands.
    const Colour c = device->Pixels()->ColourAt(Point{9, 9});
    return c == kWhite ? "open" : c == kLink ? "link" : "ink";
}

TEST(ExtPenTest, SingleJoinsCloseTheCornerInTheLinkColour) {
    EXPECT_EQ(CornerOf(0, 0, false), "open");
    EXPECT_EQ(CornerOf(17, 17, false), "ink");
    EXPECT_EQ(CornerOf(17, 17, true), "link");
}

TEST(ExtPenTest, DoubleLinesMeetLikeFramesAtADoubleJoin) {
    // Double lines in a band of 5: lines one pixel off the edge on either side. At the top-left
    // corner (20, 20): the outer lines' corner and the inner top line's start.
    struct Case {
        int32_t join;
        bool outerCorner, innerRunsOn;
    };
    // With the edge at 20 the lines lie at 19 and 21. A double join makes the inner lines meet at
    // (21, 21), so (20, 21) stays white; otherwise the inner top line starts at x 20 and inks it.
    const Case cases[] = {{0, false, true}, {kJoinSingle, true, true}, {kJoinDouble, true, false}};
    for (const Case& c : cases) {
        auto device = Bitmap();
        const ObjectHandle none = device->CreateExtPen(ExtPen{});
        const ObjectHandle top = device->CreateExtPen(ExtPen{2, 5, kInk, c.join, 0});
        const ObjectHandle left = device->CreateExtPen(ExtPen{2, 5, kInk, 0, c.join});
        ASSERT_TRUE(device->DrawRuledRect(Rect{20, 20, 50, 50}, {top, none, none, left}, Device::kRuledRectRing));
        EXPECT_EQ(device->Pixels()->ColourAt(Point{19, 19}) == kInk, c.outerCorner) << c.join;
        EXPECT_EQ(device->Pixels()->ColourAt(Point{20, 21}) == kInk, c.innerRunsOn) << c.join;
        EXPECT_EQ(device->Pixels()->ColourAt(Point{30, 20}), kWhite) << c.join;  // the gap between the lines
    }
}

TEST(ExtPenTest, DoubleJoinWithoutNeighbourRoundsTheCorner) {
    auto device = Bitmap();
    const ObjectHandle none = device->CreateExtPen(ExtPen{});
    // Only the left side draws; its end (the top-left corner) is rounded over the whole square.
    const ObjectHandle left = device->CreateExtPen(ExtPen{1, 1, kInk, 0, kJoinDouble});
    ASSERT_TRUE(device->DrawRuledRect(Rect{10, 10, 30, 30}, {none, none, none, left}, Device::kRuledRectRing));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{10, 10}), kWhite);
    // About 24 pixels from the arc's centre (30, 30), so outside its radius of 20.
    EXPECT_EQ(device->Pixels()->ColourAt(Point{13, 13}), kWhite);
    bool onArc = false;  // near (30 - 20 cos 45, 30 - 20 sin 45)
    // 30 - 20 cos 45 is about 15.86; the 3 by 3 window allows for how the curve is rounded to
    // pixels.
    for (int32_t y = 15; y <= 17; ++y)
        for (int32_t x = 15; x <= 17; ++x) onArc = onArc || device->Pixels()->ColourAt(Point{x, y}) == kInk;
    EXPECT_TRUE(onArc);
}

// A Bezier list of four points is one start and three more for a single curve, so three points are
// refused. A polyline needs more than one point, and mode 2 is no known mode. The last check reads
// the polyline's first segment, from (5, 5) to (20, 5).
TEST(ExtPenTest, CurveListsCheckModeAndCount) {
    auto device = Bitmap();
    const ObjectHandle pen = device->CreateExtPen(ExtPen{1, 1, kInk});
    (void)device->SelectObject(pen);
    const Point points[] = {{5, 5}, {20, 5}, {20, 20}, {35, 20}};
    EXPECT_TRUE(device->DrawExtPenCurveList(points, Device::kCurveListPolyline));
    EXPECT_TRUE(device->DrawExtPenCurveList(points, Device::kCurveListBezier));
    EXPECT_FALSE(device->DrawExtPenCurveList(std::span(points, 3), Device::kCurveListBezier));
    EXPECT_FALSE(device->DrawExtPenCurveList(points, 2));
    EXPECT_FALSE(device->DrawExtPenCurveList(std::span(points, 1), Device::kCurveListPolyline));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{12, 5}), kInk);
}

TEST(ExtPenTest, BrushKindsFillWithTheirCell) {
    struct Case {
        int32_t kind;
        bool opaque;
        Colour at00, at01, at10;  // pixels (0, 0), (0, 1), (1, 0) of the cell
    };
    constexpr Colour kGap = MakeColour(0, 0xFF, 0);
    const Case cases[] = {
        {kBrushSolid, false, kInk, kInk, kInk},
        {0, false, kInk, kWhite, kInk},  // horizontal hatch: the cell's first row
        {1, false, kInk, kInk, kWhite},  // vertical hatch: its first column
        {0, true, kInk, kGap, kInk},     // an opaque background fills the gaps
        {17, false, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        auto device = Bitmap();
        const ObjectHandle brush = device->CreateBrush(Brush{false, kInk, c.kind});
        (void)device->SelectObject(brush);
        (void)device->SelectObject(device->CreatePen(Pen{PenStyle::kNull}));
        device->SetBackgroundTransparent(!c.opaque);
        device->SetBackgroundColour(kGap);
        // The corner is at 16, a multiple of the cell's 8 pixels, so (16, 16) shows the cell's (0,
        // 0).
        ASSERT_TRUE(device->DrawRectangle(Rect{16, 16, 32, 32}));
        EXPECT_EQ(device->Pixels()->ColourAt(Point{16, 16}), c.at00) << c.kind;
        EXPECT_EQ(device->Pixels()->ColourAt(Point{16, 17}), c.at01) << c.kind;
        EXPECT_EQ(device->Pixels()->ColourAt(Point{17, 16}), c.at10) << c.kind;
    }
    // Dot screens grow denser with the kind.
    int32_t previous = 0;
    // Starting from 0 also requires the first screen, kind 6, to cover at least one of the cell's
    // 64 pixels.
    for (int32_t kind = 6; kind <= 15; ++kind) {
        const auto rows = BrushPatternOf(kind);
        ASSERT_TRUE(rows);
        int32_t covered = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) covered += PatternCovers(*rows, x, y) ? 1 : 0;
        EXPECT_GT(covered, previous) << kind;
        previous = covered;
    }
}

TEST(ExtPenTest, HatchedFillsAndPatternLinesReachAPdfPage) {
    std::vector<uint8_t> bytes;
    // The sink appends to bytes by reference, so bytes is declared first and outlives the
    // document.
    auto pdf = PdfDocument::Create([&](std::span<const uint8_t> b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return true;
    }, 72);
    ASSERT_TRUE(pdf);
    Device* page = pdf->StartPage(Size{200, 200});
    ASSERT_TRUE(page);
    (void)page->SelectObject(page->CreateBrush(Brush{false, kInk, 5}));
    ASSERT_TRUE(page->DrawRectangle(Rect{10, 10, 100, 100}));
    (void)page->SelectObject(page->CreateExtPen(ExtPen{11, 6, kInk}));
    ASSERT_TRUE(page->DrawExtPenLine(Point{10, 150}, Point{190, 150}));
    ASSERT_TRUE(pdf->EndPage());
    // The size is read only after the page and then the document have been ended.
    ASSERT_TRUE(pdf->Finish());
    EXPECT_GT(bytes.size(), 200u);
}

TEST(ExtPenTest, ColourMixMovesTowardsTheSecondColour) {
    struct Case {
        Colour colour, toward;
        int32_t percent;
        Colour mixed;
    };
    // Each channel moves by its own share of the distance and is rounded: 30 percent from 0 to 255
    // is 76.5, giving 77 where truncation would give 76. A channel already equal in both colours,
    // like the red 255, stays put.
    const Case cases[] = {
        {kBlack, kWhite, 30, MakeColour(77, 77, 77)},
        {MakeColour(255, 0, 0), kWhite, 60, MakeColour(255, 153, 153)},
        {MakeColour(10, 20, 30), kBlack, 0, MakeColour(10, 20, 30)},
        {MakeColour(10, 20, 30), kWhite, 100, kWhite},
        // Out of range percents are held to 0 and 100.
        {MakeColour(10, 20, 30), kWhite, -5, MakeColour(10, 20, 30)},
        {MakeColour(10, 20, 30), kWhite, 250, kWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(MixColours(c.colour, c.toward, c.percent), c.mixed) << c.percent;
}

}  // namespace
}  // namespace plat::gfx
