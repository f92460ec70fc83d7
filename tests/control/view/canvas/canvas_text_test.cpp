#include <gtest/gtest.h>

#include "control/view/canvas/bmp_canvas.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/text_state.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The smallest rectangle holding every pixel that is not white; empty when none.
gfx::Rect InkBounds(gfx::PixelSurface& pixels) {
    pixels.Flush();
    gfx::Rect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < pixels.Extent().height; ++y)
        for (int32_t x = 0; x < pixels.Extent().width; ++x)
            if ((pixels.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    return ink.left == INT32_MAX ? gfx::Rect{} : ink;
}

CRirText TextOfSize(int32_t size) {
    CRirText text;
    text.Init(0, size, 0);
    return text;
}

TEST(RirTextTest, InitAndSettersFillTheFont) {
    CRirText text;
    EXPECT_FALSE(text.IsSet());
    ASSERT_EQ(text.Init(99, 423, 7), 1);
    EXPECT_TRUE(text.IsSet());
    EXPECT_EQ(text.Value(), 7);
    EXPECT_EQ(text.font.face, u"ＭＳ 明朝");
    EXPECT_EQ(text.font.height, 423);
    EXPECT_EQ(text.font.width, 0);  // the em: as high as wide
    EXPECT_EQ(text.font.textColour, 0u);
    EXPECT_EQ(text.font.backColour, 0xFFFFFFu);
    text.SetSize(400, 200);
    EXPECT_EQ(text.font.width, 200);
    text.SetAlignment(24);
    text.SetFontFlag(1);
    text.SetTextColor(0x0000FF);
    text.SetBackColor(0x00FF00);
    EXPECT_EQ(text.font.alignment, 24u);
    EXPECT_TRUE(text.font.vertical);
    EXPECT_EQ(text.font.textColour, 0x0000FFu);
    EXPECT_EQ(text.font.backColour, 0x00FF00u);
    text.SetFontFlag(512);  // a flag without the vertical bit
    EXPECT_FALSE(text.font.vertical);
    EXPECT_EQ(text.FontFlag(), 512);
    text.SetVertical(true);
    EXPECT_EQ(text.FontFlag(), 1);
    // The printer state always describes the same font.
    const gfx::TextStateImage image{text.state.words, text.state.block4, text.state.block5};
    EXPECT_EQ(gfx::LoadTextState(image), text.font);

    const struct {
        int32_t kind;
        std::u16string face;
    } kinds[] = {{0, u"ＭＳ 明朝"}, {1, u"ＭＳ Ｐゴシック"}, {5, u"ＭＳ Ｐゴシック"}};
    for (const auto& k : kinds) {
        ASSERT_EQ(text.InitFont(k.kind, 300), 1);
        EXPECT_EQ(text.font.face, k.face) << k.kind;  // other kinds keep the face
        EXPECT_EQ(text.font.height, 300);
        EXPECT_EQ(text.font.textColour, 0u);
    }
}

TEST(CanvasTextTest, FontCacheHoldsFiveKeysAndRemakesAChangedLook) {
    CRirCanvas canvas;
    const gfx::Size size{50, 50};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    gfx::Device& device = *canvas.GetDevice();
    for (int32_t key = 1; key <= 5; ++key) EXPECT_EQ(canvas.SelectFontByKey(key, TextOfSize(100 * key)), 1) << key;
    // A sixth key is refused: its runs draw with fonts made for them.
    EXPECT_EQ(canvas.SelectFontByKey(6, TextOfSize(600)), 0);
    EXPECT_EQ(canvas.SelectCachedFont(6), 0);
    // SelectFontByKey selects nothing; SelectCachedFont does, and PopCachedFont undoes it.
    EXPECT_EQ(device.SelectedFont(), gfx::Font{});
    ASSERT_EQ(canvas.SelectCachedFont(3), 1);
    EXPECT_EQ(device.SelectedFont().height, 300);
    ASSERT_EQ(canvas.PopCachedFont(), 1);
    EXPECT_EQ(device.SelectedFont(), gfx::Font{});
    // The same look keeps the font; a changed look remakes it in place.
    EXPECT_EQ(canvas.SelectFontByKey(3, TextOfSize(300)), 1);
    CRirText changed = TextOfSize(300);
    changed.SetTextColor(0x0000FF);
    EXPECT_EQ(canvas.SelectFontByKey(3, changed), 1);
    ASSERT_EQ(canvas.SelectCachedFont(3), 1);
    EXPECT_EQ(device.SelectedFont(), changed.font);
    ASSERT_EQ(canvas.PopCachedFont(), 1);
    // Released fonts are gone; text attributes are kept as one record.
    canvas.ReleaseFonts();
    EXPECT_EQ(canvas.SelectCachedFont(1), 0);
    const CRirTextAttributes attributes{0x112233, 0x445566, 1};
    canvas.SetTextAttributes(attributes);
    EXPECT_EQ(canvas.GetTextAttributes(), attributes);
}

TEST(CanvasTextTest, ACachedFontDroppedWhileSelectedGoesWhenTakenOut) {
    CRirCanvas canvas;
    const gfx::Size size{50, 50};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    gfx::Device& device = *canvas.GetDevice();
    ASSERT_EQ(canvas.SelectFontByKey(1, TextOfSize(100)), 1);
    ASSERT_EQ(canvas.SelectCachedFont(1), 1);
    // The cached font's handle: the one a selection takes out.
    const gfx::ObjectHandle cached = device.SelectObject(device.CreateFont(gfx::Font{}));
    ASSERT_NE(cached, 0u);
    ASSERT_NE(device.SelectObject(cached), 0u);
    // Remade while selected: the old font stays until the pop takes it out, then goes.
    CRirText changed = TextOfSize(100);
    changed.SetTextColor(0x0000FF);
    ASSERT_EQ(canvas.SelectFontByKey(1, changed), 1);
    EXPECT_EQ(device.SelectedFont().height, 100);
    ASSERT_EQ(canvas.PopCachedFont(), 1);
    EXPECT_FALSE(device.DeleteObject(cached));
}

TEST(CanvasTextTest, ACanvasOnANewDeviceForgetsTheFontsOfTheOldOne) {
    CRirCanvas canvas;
    const gfx::Size size{50, 50};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_EQ(canvas.SelectFontByKey(1, TextOfSize(100)), 1);
    ASSERT_EQ(canvas.Close(), 1);
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    // The new device's first object takes the number the old font had; the key must not reach it.
    ASSERT_EQ(canvas.SelectPen(CRirPen{}, false), 1);
    EXPECT_EQ(canvas.SelectCachedFont(1), 0);
    ASSERT_EQ(canvas.SelectFontByKey(1, TextOfSize(100)), 1);
    ASSERT_EQ(canvas.SelectCachedFont(1), 1);
    EXPECT_EQ(canvas.GetDevice()->SelectedFont().height, 100);
    ASSERT_EQ(canvas.PopCachedFont(), 1);
}

TEST(CanvasTextTest, TextOutDrawsAtLogicalPositionsAndOnAContextOnlyWhenForced) {
    CBmpCanvas canvas;
    gfx::PixelSurface* pixels = nullptr;
    ASSERT_TRUE(canvas.OpenBitmap(pixels, {0, 0, 200, 100}, 24));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    CRirText text = TextOfSize(635);  // a quarter inch: 24 pixels
    text.SetAlignment(gfx::text_align::kTop);
    ASSERT_TRUE(canvas.SelectFont(text, false));
    // Two characters, the second 2540 units (96 pixels) along.
    const int32_t along[] = {0, 2540};
    ASSERT_TRUE(canvas.TextOut(254, 254, 0, nullptr, u"一二", along, {}, 0, false));
    const gfx::Rect ink = InkBounds(*pixels);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 14);
    EXPECT_GE(ink.right, 96 + 10 + 15);
    EXPECT_LE(ink.right, 96 + 10 + 25);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + 25);
    const int32_t wrong[] = {0};
    EXPECT_EQ(canvas.TextOut(0, 0, 0, nullptr, u"一二", wrong, {}, 0, false), 0);

    CRirCanvas windowed;
    const gfx::Size size{100, 50};
    ASSERT_TRUE(windowed.Open(&size, nullptr));
    auto context = gfx::CreateBitmapDevice({0, 0, 100, 50}, 24, gfx::kWhite);
    ASSERT_TRUE(windowed.AttachDC(DeviceContext{context.get(), {}}));
    ASSERT_TRUE(windowed.SelectFont(TextOfSize(20), false));
    EXPECT_EQ(windowed.TextOut(5, 5, 0, nullptr, u"一", {}, {}, 0, false), 0);
    EXPECT_EQ(windowed.TextOut(5, 5, 0, nullptr, u"一", {}, {}, 0, true), 1);
    ASSERT_TRUE(windowed.PopFont(false));
}

}  // namespace
}  // namespace vlk
