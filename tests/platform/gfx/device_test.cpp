/*
 * Exercises devices through their drawing calls and then looks at the result in one of two ways.
 * Bitmap and screen devices are judged by their pixels, while TraceDevice is judged by the text
 * lines it records for each operation. Objects such as pens, brushes and regions are passed as
 * handles. SelectObject returns the handle it replaces, or 0 on failure, which is why so many
 * tests compare its result with 0 or put the old handle back afterwards.
 */
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/devices.h"

namespace plat::gfx {
namespace {

std::vector<uint32_t> PixelsOf(Device& device) {
    PixelSurface* pixels = device.Pixels();
    // Flushes before touching the rows, so that finished drawing is in memory when it is copied.
    // The copy is packed row by row, which lets whole bitmaps be compared with ==.
    pixels->Flush();
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < pixels->Extent().height; ++y) {
        const uint32_t* row = pixels->Row(y);
        out.insert(out.end(), row, row + pixels->Extent().width);
    }
    return out;
}

TEST(DeviceTest, ExclusiveOrDrawnTwiceLeavesTheBitmapUnchanged) {
    for (const int32_t bits : {1, 3, 8, 24}) {
        auto device = CreateBitmapDevice(Rect{0, 0, 40, 30}, bits, MakeColour(0x20, 0x80, 0xC0));
        ASSERT_TRUE(device) << bits;
        // Gives the bitmap a second colour, so that the shapes cross two different backgrounds.
        ASSERT_TRUE(device->FillRect(Rect{5, 5, 25, 20}, MakeColour(0x90, 0x10, 0x40)));
        const std::vector<uint32_t> before = PixelsOf(*device);

        const ObjectHandle pen = device->CreatePen(Pen{PenStyle::kSolid, 2, MakeColour(0xFF, 0, 0)});
        const ObjectHandle brush = device->CreateBrush(Brush{false, MakeColour(0, 0xFF, 0x33)});
        ASSERT_NE(device->SelectObject(pen), 0u);
        ASSERT_NE(device->SelectObject(brush), 0u);
        device->SetRasterOp(kRopXor);
        const Point triangle[] = {{2, 2}, {35, 8}, {12, 28}};
        // Exclusive-or undoes itself: a ^ b ^ b is a. Where shapes overlap, a pixel touched n
        // times in one pass is touched 2n times after both, so the overlaps cancel as well.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(device->DrawRectangle(Rect{3, 4, 33, 22}));
            ASSERT_TRUE(device->DrawPolygon(triangle));
            ASSERT_TRUE(device->DrawLine(Point{0, 29}, Point{39, 0}));
            // Without this check the final comparison would also hold for a device that draws
            // nothing.
            if (pass == 0) {
                EXPECT_NE(PixelsOf(*device), before) << bits;
            }
        }
        EXPECT_EQ(PixelsOf(*device), before) << bits;
    }
}

TEST(DeviceTest, MaskThenImageBlitsPutTheImageOnlyInsideTheMask) {
    auto screen = CreateBitmapDevice(Rect{0, 0, 4, 1}, 24, MakeColour(0x11, 0x22, 0x33));
    auto mask = CreateBitmapDevice(Rect{0, 0, 4, 1}, 1, kWhite);
    auto image = CreateBitmapDevice(Rect{0, 0, 4, 1}, 24, kBlack);
    ASSERT_TRUE(screen && mask && image);
    ASSERT_TRUE(mask->FillRect(Rect{1, 0, 3, 1}, kBlack));    // the glyph's pixels
    ASSERT_TRUE(image->FillRect(Rect{1, 0, 3, 1}, MakeColour(0xFF, 0, 0)));
    // The mask is white outside the glyph, where this blit keeps the screen, and black inside,
    // where it clears the screen to black. The next blit then merges in the image, whose black
    // surroundings change nothing. In the reverse order the mask would wipe out the red pixels
    // just placed.
    ASSERT_TRUE(screen->BitBlt(Point{}, Size{4, 1}, *mask, Point{}, 0x8800C6));
    ASSERT_TRUE(screen->BitBlt(Point{}, Size{4, 1}, *image, Point{}, 0xEE0086));
    const Colour expected[] = {MakeColour(0x11, 0x22, 0x33), MakeColour(0xFF, 0, 0), MakeColour(0xFF, 0, 0),
                               MakeColour(0x11, 0x22, 0x33)};
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(screen->Pixels()->ColourAt(Point{x, 0}), expected[x]) << x;
}

TEST(DeviceTest, BitmapKindsAndSizesAreChecked) {
    EXPECT_FALSE(CreateBitmapDevice(Rect{0, 0, 10, 10}, 16, kWhite));
    EXPECT_FALSE(CreateBitmapDevice(Rect{0, 0, 0, 10}, 24, kWhite));
    EXPECT_FALSE(CreateBitmapDevice(Rect{0, 0, 30000, 30000}, 24, kWhite));  // beyond the pixel cap
    // The width would be 2^32 - 1, which does not fit in 32 bits, so it has to be refused before
    // it is used as a size.
    EXPECT_FALSE(CreateBitmapDevice(Rect{INT32_MIN, 0, INT32_MAX, 10}, 24, kWhite));
    auto device = CreateBitmapDevice(Rect{100, 200, 110, 205}, 1, MakeColour(200, 200, 200));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Extent(), (Size{10, 5}));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{0, 0}), kWhite);  // reduced to one bit
    // Drawing takes logical coordinates, while ColourAt takes pixels counted from the bitmap's own
    // corner.
    ASSERT_TRUE(device->FillRect(Rect{100, 200, 101, 201}, MakeColour(20, 20, 20)));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{0, 0}), kBlack);  // logical (100, 200) is pixel (0, 0)
}

TEST(DeviceTest, AFillBracketWithoutOutlineDrawsNoPenBorder) {
    const Colour inside = MakeColour(0, 0xFF, 0x33);
    const Colour pen = MakeColour(0xFF, 0, 0);
    for (const bool outline : {true, false}) {
        auto device = CreateBitmapDevice(Rect{0, 0, 40, 30}, 24, kWhite);
        ASSERT_TRUE(device);
        ASSERT_NE(device->SelectObject(device->CreatePen(Pen{PenStyle::kSolid, 1, pen})), 0u);
        ASSERT_NE(device->SelectObject(device->CreateBrush(Brush{false, inside})), 0u);
        ASSERT_TRUE(device->BeginFill(0, outline));
        ASSERT_TRUE(device->DrawRectangle(Rect{5, 5, 25, 20}));
        ASSERT_TRUE(device->EndFill());
        device->Pixels()->Flush();
        // The pixel is on the rectangle's left edge. Without an outline the fill has to reach it,
        // so it takes the brush colour and is not left white.
        EXPECT_EQ(device->Pixels()->ColourAt(Point{5, 10}), outline ? pen : inside) << outline;
        EXPECT_EQ(device->Pixels()->ColourAt(Point{15, 12}), inside) << outline;
    }
}

TEST(DeviceTest, TraceShowsNestedBracketsClosedInReverse) {
    TraceDevice device(Size{100, 100});
    const ObjectHandle pen = device.CreatePen(Pen{PenStyle::kDash, 0, MakeColour(1, 2, 3)});
    const ObjectHandle brush = device.CreateBrush(Brush{false, MakeColour(4, 5, 6)});
    // Setting the raster operation and selecting objects each add a line to the trace, but
    // creating a pen or brush adds none.
    device.SetRasterOp(kRopXor);
    const ObjectHandle oldPen = device.SelectObject(pen);
    const ObjectHandle oldBrush = device.SelectObject(brush);
    ASSERT_TRUE(device.BeginFill(0, true));
    ASSERT_TRUE(device.DrawRectangle(Rect{1, 2, 30, 40}));
    ASSERT_TRUE(device.EndFill());
    // Objects go back in the reverse order of selection, and each call hands back the one that was
    // in use.
    EXPECT_EQ(device.SelectObject(oldBrush), brush);
    EXPECT_EQ(device.SelectObject(oldPen), pen);
    device.SetRasterOp(kRopCopy);
    // An unmatched EndFill fails and leaves no line in the trace, so the expected list holds a
    // single "end fill".
    EXPECT_FALSE(device.EndFill());  // nothing left open

    // Colours are printed with the last component first: MakeColour(1, 2, 3) appears as 030201.
    // The pen was created with width 0 but is traced as width 1. The last two selections show that
    // a new device starts with the stock brush and pen.
    const std::vector<std::string> expected = {
        "rop 66",
        "select pen " + std::to_string(pen),
        "select brush " + std::to_string(brush),
        "begin fill 0 outline",
        "rectangle 1,2,30,40 rop=66 pen=030201/1 brush=060504",
        "end fill",
        "select brush " + std::to_string(kStockBrush),
        "select pen " + std::to_string(kStockPen),
        "rop cc",
    };
    EXPECT_EQ(device.Lines(), expected);
}

TEST(DeviceTest, ScreenDescriptorGivesPixelsAndFirstClip) {
    // The rectangle becomes the first clip after being cut to the device: its right edge of 100 is
    // reduced to the width, 30.
    auto device = CreateScreenDevice(ScreenDeviceDescriptor{kScreenDescriptorHasSize | kScreenDescriptorHasRect,
                                                            Size{30, 20}, Rect{5, 5, 100, 10}});
    ASSERT_TRUE(device);
    EXPECT_EQ(device->ClipRect(), (Rect{5, 5, 30, 10}));
    // The fill spans the device, yet pixel (4, 5) stays white because the clip begins at column 5.
    ASSERT_TRUE(device->FillRect(Rect{0, 0, 30, 20}, kBlack));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{4, 5}), kWhite);
    EXPECT_EQ(device->Pixels()->ColourAt(Point{5, 5}), kBlack);
    EXPECT_FALSE(CreateScreenDevice(ScreenDeviceDescriptor{kScreenDescriptorHasSize, Size{-1, 20}, {}}));
}

TEST(DeviceTest, RuledRectanglesDrawEachSideWithItsPenAndKindZeroDrawsNothing) {
    TraceDevice device(Size{100, 100});
    const ObjectHandle thick = device.CreateExtPen(ExtPen{1, 3, MakeColour(9, 9, 9)});
    const ObjectHandle none = device.CreateExtPen(ExtPen{0, 3, MakeColour(9, 9, 9)});
    // The corners are given in reverse. The trace repeats them as passed, but the sides are drawn
    // in sorted order, from 10,20 to 40,30. The first and third pens rule the top and bottom
    // sides.
    ASSERT_TRUE(device.DrawRuledRect(Rect{40, 30, 10, 20}, {thick, none, thick, none}, 0));
    // An ordinary pen among the four refuses the whole call, as does the last argument of 7 below.
    // Neither refusal leaves a line in the trace.
    EXPECT_FALSE(device.DrawRuledRect(Rect{0, 0, 1, 1}, {thick, kStockPen, thick, thick}, 0));
    EXPECT_FALSE(device.DrawRuledRect(Rect{0, 0, 1, 1}, {thick, thick, thick, thick}, 7));
    // Extended pens have a selection of their own: what comes back is the stock extended pen, not
    // the ordinary one.
    EXPECT_EQ(device.SelectObject(thick), kStockExtPen);
    ASSERT_TRUE(device.DrawExtPenLine(Point{1, 1}, Point{5, 1}));
    // The sides run clockwise: the bottom one from right to left.
    const std::vector<std::string> expected = {
        "ruledrect 40,30,10,20 kind=0 pens=1/3/090909/0/0 0/3/090909/0/0 1/3/090909/0/0 0/3/090909/0/0",
        "line 10,20 40,20 rop=cc pen=090909/3",
        "line 40,30 10,30 rop=cc pen=090909/3",
        "select extended pen " + std::to_string(thick),
        "extpen line 1,1 5,1 pen=1/3/090909/0/0",
        "line 1,1 5,1 rop=cc pen=090909/3",
    };
    EXPECT_EQ(device.Lines(), expected);
}

TEST(DeviceTest, TextStatePartsKeepTheirSizes) {
    TraceDevice device(Size{10, 10});
    EXPECT_EQ(device.TextStatePart(1).size(), 4u);
    EXPECT_EQ(device.TextStatePart(4).size(), 104u);
    // Numbers outside the valid parts give an empty result, not an error.
    EXPECT_TRUE(device.TextStatePart(0).empty());
    EXPECT_TRUE(device.TextStatePart(10).empty());
    const std::vector<uint8_t> block(32, 7);
    EXPECT_TRUE(device.SetTextStatePart(5, block));
    // The two iterators come from separate calls, so this relies on TextStatePart giving access to
    // the same stored bytes each time.
    EXPECT_EQ(std::vector<uint8_t>(device.TextStatePart(5).begin(), device.TextStatePart(5).end()), block);
    // A block must match the part's size exactly; 32 bytes are not accepted as a partial write of
    // 56.
    EXPECT_FALSE(device.SetTextStatePart(6, block));  // part 6 holds 56 bytes
    EXPECT_FALSE(device.SetTextStatePart(10, block));
}

TEST(DeviceTest, SelectedAndStockObjectsAreNotDeleted) {
    TraceDevice device(Size{10, 10});
    const ObjectHandle pen = device.CreatePen(Pen{});
    ASSERT_NE(device.SelectObject(pen), 0u);
    EXPECT_FALSE(device.DeleteObject(pen));
    EXPECT_FALSE(device.DeleteObject(kStockBrush));
    // Selecting another pen releases this one, and only then does deletion succeed. Afterwards the
    // old handle is unknown, so selecting it returns 0.
    EXPECT_EQ(device.SelectObject(kStockPen), pen);
    EXPECT_TRUE(device.DeleteObject(pen));
    EXPECT_EQ(device.SelectObject(pen), 0u);
}

TEST(DeviceTest, PathBracketMakesARegionInsteadOfDrawing) {
    auto device = CreateBitmapDevice(Rect{0, 0, 20, 20}, 24, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->BeginPath());
    ASSERT_TRUE(device->DrawRectangle(Rect{2, 2, 6, 6}));
    const Point square[] = {{10, 10}, {14, 10}, {14, 14}, {10, 14}};
    ASSERT_TRUE(device->DrawPolygon(square));
    const ObjectHandle region = device->EndPathToRegion();
    ASSERT_NE(region, 0u);
    // Inside the bracket the shapes are only collected, so the bitmap is still untouched here.
    EXPECT_EQ(device->Pixels()->ColourAt(Point{3, 3}), kWhite);
    // The four-point square comes back as one rectangle with exclusive right and bottom edges, the
    // same form as the one drawn by DrawRectangle.
    EXPECT_EQ(device->FindRegion(region)->Rectangles(), (std::vector<Rect>{{2, 2, 6, 6}, {10, 10, 14, 14}}));
    const ObjectHandle brush = device->CreateBrush(Brush{false, MakeColour(0, 0, 0xFF)});
    (void)device->SelectObject(brush);
    // Painting uses the brush selected at this moment, not one from the time of the path. Pixel
    // (8, 8) lies between the two parts and must stay white.
    ASSERT_TRUE(device->PaintRegion(region));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{12, 12}), MakeColour(0, 0, 0xFF));
    EXPECT_EQ(device->Pixels()->ColourAt(Point{8, 8}), kWhite);
}

TEST(DeviceTest, RecordedPictureReplaysStretchedIntoARectangle) {
    auto recorder = PictureDevice::Create(Rect{0, 0, 10, 10}, 1);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->FillRect(Rect{0, 0, 5, 10}, MakeColour(0xFF, 0, 0)));
    auto picture = recorder->EndPicture();
    ASSERT_TRUE(picture);
    // A recorder gives up its picture once; a second call yields nothing.
    EXPECT_FALSE(recorder->EndPicture());

    auto target = CreateBitmapDevice(Rect{0, 0, 40, 20}, 24, kWhite);
    ASSERT_TRUE(target);
    // The 10 by 10 frame is stretched by 4 across and 2 down, so the red columns 0 to 5 land on 0
    // to 20. Column 5 is therefore red and column 35 white.
    ASSERT_TRUE(target->DrawPicture(Rect{0, 0, 40, 20}, *picture));
    EXPECT_EQ(target->Pixels()->ColourAt(Point{5, 10}), MakeColour(0xFF, 0, 0));
    EXPECT_EQ(target->Pixels()->ColourAt(Point{35, 10}), kWhite);
}

TEST(DeviceTest, EightBitBitmapsHoldExactlyTheStandardPaletteColours) {
    const auto palette = StandardPalette();
    EXPECT_EQ(palette[0], kBlack);
    EXPECT_EQ(palette[255], kWhite);
    // Reducing a palette colour must return it unchanged, so repeated reduction causes no drift.
    for (const Colour c : palette) EXPECT_EQ(ReduceColour(c, 8), c);
    // The index packs 3, 3 and 2 bits, and components are cut off, not rounded: 0x30 >> 5 is 1 and
    // 0x30 >> 6 is 0. Rounding the last one to the nearest of its four levels would give 1, since
    // 48 * 3 / 255 is about 0.56.
    EXPECT_EQ(ReduceColour(MakeColour(0x30, 0x30, 0x30), 8), palette[(1 << 5) | (1 << 2) | 0]);
}

TEST(DeviceTest, ScrollMovesPixelsInsideTheRectangle) {
    auto pixels = PixelSurface::Create(Size{8, 4}, kWhite);
    ASSERT_TRUE(pixels);
    pixels->FillRect(Rect{0, 0, 1, 4}, kBlack);
    // Column 0 is copied to column 3, while columns 0 to 2 receive nothing new.
    pixels->Scroll(Rect{0, 0, 8, 4}, 3, 0);
    EXPECT_EQ(pixels->ColourAt(Point{3, 2}), kBlack);
    EXPECT_EQ(pixels->ColourAt(Point{0, 2}), kBlack);  // the uncovered strip keeps its pixels
    EXPECT_EQ(pixels->ColourAt(Point{1, 2}), kWhite);
    pixels->Scroll(Rect{0, 0, 8, 4}, INT32_MAX, 0);    // moved wholly out: nothing happens
}

// Outlines drawn in one call are the pixels that drawing the rectangles one by one with a hollow
// brush gives: with one-pixel solid pens painted at once, otherwise rectangle by rectangle.
TEST(DeviceTest, RectangleOutlinesAreThePixelsOfEachRectangleDrawn) {
    // The list mixes rectangles that overlap or share an edge, a one-row strip, one of zero width
    // and two that stick out of the bitmap. Where outlines meet, the exclusive-or case tells a
    // pixel painted twice from one painted once.
    const Rect rects[] = {{2, 2, 40, 30},   {39, 2, 60, 30}, {10, 10, 12, 50}, {5, 44, 70, 45},
                          {20, 20, 23, 23}, {50, 35, 50, 40}, {-10, 50, 8, 70}, {65, 55, 90, 90}};
    struct Case {
        Pen pen;
        uint8_t rop;
        Rect clip;
    };
    // The first five use solid pens of width 0, one of them with a clip that cuts through
    // outlines. The dotted and the three-pixel pen take the rectangle-by-rectangle route.
    const Case cases[] = {
        {Pen{PenStyle::kSolid, 0, MakeColour(0x10, 0xA0, 0x30)}, kRopCopy, Rect{0, 0, 80, 60}},
        {Pen{PenStyle::kSolid, 0, MakeColour(0x10, 0xA0, 0x30)}, kRopPatternCopy, Rect{0, 0, 80, 60}},
        {Pen{PenStyle::kSolid, 0, kWhite}, kRopOr, Rect{0, 0, 80, 60}},
        {Pen{PenStyle::kSolid, 0, MakeColour(0xFF, 0, 0)}, kRopXor, Rect{0, 0, 80, 60}},
        {Pen{PenStyle::kSolid, 0, kBlack}, kRopCopy, Rect{6, 8, 45, 47}},
        {Pen{PenStyle::kDot, 0, kBlack}, kRopCopy, Rect{0, 0, 80, 60}},
        {Pen{PenStyle::kSolid, 3, kBlack}, kRopCopy, Rect{0, 0, 80, 60}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> drawn[2];
        for (const bool together : {false, true}) {
            auto device = CreateBitmapDevice(Rect{0, 0, 80, 60}, 24, MakeColour(0x40, 0x50, 0x60));
            ASSERT_TRUE(device);
            ASSERT_NE(device->SelectObject(device->CreatePen(c.pen)), 0u);
            // The brush is hollow, since DrawRectangle would otherwise fill the interiors and the
            // two results could not agree.
            ASSERT_NE(device->SelectObject(device->CreateBrush(Brush{true, kWhite})), 0u);
            device->SetRasterOp(c.rop);
            ASSERT_TRUE(device->SetClipRect(c.clip, ClipMode::kReplace));
            if (together) {
                ASSERT_TRUE(device->DrawRectangleOutlines(rects));
            } else {
                for (const Rect& r : rects) ASSERT_TRUE(device->DrawRectangle(r));
            }
            // Slot 0 holds the rectangles drawn one by one, which serve as the reference, and slot
            // 1 the single call. Each run gets a fresh device, so nothing carries over.
            drawn[together ? 1 : 0] = PixelsOf(*device);
        }
        EXPECT_EQ(drawn[1], drawn[0]) << static_cast<int>(c.pen.style) << " width " << c.pen.width << " rop "
                                      << static_cast<int>(c.rop);
    }
}

}  // namespace
}  // namespace plat::gfx
