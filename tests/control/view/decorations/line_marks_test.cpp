// The mark collectors of a line: emphasis marks of mark items, space marks and the outlines of
// item rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/emphasis_marks.h"
#include "control/view/decorations/item_rects.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/space_marks.h"
#include "control/view/panes/view_settings.h"
#include "platform/text/text_services.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::line_marks {
namespace {

namespace gfx = plat::gfx;

// Feeds hand-built items to three collectors and checks what they keep and what they draw. Each
// collector is built on the fixture's context, which supplies the canvas, the settings and the
// base character size. Items go in through Add or Offer, emphasis marks may then borrow a glyph
// through CloseRun, and Draw turns the collected entries into canvas calls. The checks read either
// the collected entries or the text lines a TraceCanvas records, recognised by their opening words
// or by a glyph count.
CDecoItem MarkItem(int32_t index, int16_t kind = deco_kind::kMark, int32_t width = 2000) {
    CDecoItem item;
    item.kind = kind;
    item.width = width;
    item.height = 1000;
    item.emphasis.index = index;
    item.emphasis.positionType = 3;
    return item;
}

// The context points at the sibling members, so they have to outlive every list a test builds on
// it. Googletest makes a new fixture for each test, so a changed setting or a redirected canvas
// does not reach the next one.
class LineMarks : public ::testing::Test {
protected:
    LineMarks() {
        context.canvas = &canvas;
        context.settings = &settings;
        context.baseCharSize = 1000;
    }
    // Sees the fixture's own canvas only; tests that redirect the context to a local canvas have
    // to search that canvas's lines themselves.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        // A reverse search from position 0 can match only at the start of the line, so this is a
        // starts-with test whose result adds 0 or 1.
        for (const std::string& line : canvas.Lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    testing::TraceCanvas canvas{{4000, 4000}};
    CViewSettings settings;
    CLineDrawContext context;
};

TEST_F(LineMarks, MarkIndexesGiveLineAndGlyphMarks) {
    struct Case {
        int32_t index;
        int32_t kind;  // 0: no mark
        char16_t code;
    };
    // Neighbouring indexes pin the limits: 15 still gives a line mark and 16 gives nothing, 102
    // still gives a glyph and 103 gives nothing. Index 200 starts out with a space as its
    // character.
    const Case cases[] = {{1, 1, 0},        {15, 1, 0},        {16, 0, 0},         {100, 2, u'\u2026'},
                          {101, 2, u'\u2025'}, {102, 2, u'\u30FB'}, {103, 0, 0}, {200, 2, u' '}};
    for (const Case& c : cases) {
        // A new list for each case, so that one Add accounts for the whole content.
        CEmphasisMarkList list(context);
        list.Add(MarkItem(c.index), nullptr);
        if (c.kind == 0) {
            EXPECT_TRUE(list.Marks().empty()) << c.index;
            continue;
        }
        ASSERT_EQ(list.Marks().size(), 1u) << c.index;
        EXPECT_EQ(list.Marks()[0].kind, c.kind) << c.index;
        EXPECT_EQ(list.Marks()[0].code, c.code) << c.index;
        // Position type 3 is the bottom, except for index 200, always in the middle.
        EXPECT_EQ(list.Marks()[0].position, c.index == 200 ? 1 : 2) << c.index;
    }
}

// Index 200 marks wait for the text item behind them. CloseRun gives all waiting marks that item's
// character, look and vertical extent, whichever of the two mark kinds they came from.
TEST_F(LineMarks, AnIndex200MarkTakesTheFollowingTextItem) {
    CEmphasisMarkList list(context);
    list.Add(MarkItem(200), nullptr);
    list.Add(MarkItem(200, deco_kind::kMarkAlt), nullptr);
    ASSERT_EQ(list.Marks().size(), 2u);
    EXPECT_EQ(list.Marks()[1].code, 0);  // kind 5: no character of its own

    CDecoItem text;
    text.code = u'漢';
    text.y = 300;
    text.height = 1500;
    CCharLook look;
    look.fontKind = 7;
    look.code = u'漢';
    list.CloseRun(&text, &look);
    for (const CEmphasisMark& mark : list.Marks()) {
        EXPECT_EQ(mark.code, u'漢');
        // The look is optional, so its presence is asserted before the next line reads through it.
        ASSERT_TRUE(mark.look.has_value());
        EXPECT_EQ(mark.look->fontKind, 7);
        // The extent is the text's and not the mark item's: top 300 plus height 1500 gives bottom
        // 1800, while the mark item itself is only 1000 high.
        EXPECT_EQ(mark.rect.top, 300);
        EXPECT_EQ(mark.rect.bottom, 1800);
    }
    // Closed marks take nothing more; an edit-mark item lends a space.
    CCharLook markLook;
    markLook.fontKind = kEditMarkFontKind;
    // A second close with a look that would lend a space: the first mark keeping its character
    // proves that it is no longer waiting.
    list.CloseRun(&text, &markLook);
    EXPECT_EQ(list.Marks()[0].code, u'漢');
    CEmphasisMarkList other(context);
    other.Add(MarkItem(200, deco_kind::kMarkAlt), nullptr);
    other.CloseRun(&text, &markLook);
    EXPECT_EQ(other.Marks()[0].code, u' ');
}

// A glyph mark holds as many whole glyphs as fit its width, and the remainder stays blank.
TEST_F(LineMarks, GlyphMarksRepeatTheirGlyphAcrossTheMark) {
    // Measured at the fixture's base size of 1000, so the widths below follow whatever font the
    // platform supplies instead of fixed numbers.
    const int32_t glyph = plat::MeasureGlyphWidth(plat::DefaultTextFontDescription(), 1000, U'\u2026',
                                                  plat::TextDirection::kHorizontal);
    ASSERT_GT(glyph, 0);
    struct Case {
        int32_t width;
        int64_t glyphs;  // 0: nothing drawn
    };
    // One unit short of a glyph draws nothing, an exact fit draws one, and three and a half glyph
    // widths are cut down to three.
    for (const Case c : {Case{glyph - 1, 0}, Case{glyph, 1}, Case{3 * glyph + glyph / 2, 3}}) {
        // Each pass gets its own canvas, so the texts found belong to that width alone.
        testing::TraceCanvas trace({4000, 4000});
        context.canvas = &trace;
        CEmphasisMarkList list(context);
        list.Add(MarkItem(100, deco_kind::kMark, c.width), nullptr);
        list.Draw();
        std::vector<std::string> texts;
        for (const std::string& line : trace.Lines()) {
            if (line.find(" glyphs=") != std::string::npos) texts.push_back(line);
        }
        if (c.glyphs == 0) {
            EXPECT_TRUE(texts.empty()) << c.width;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.width;
        EXPECT_NE(texts[0].find("glyphs=" + std::to_string(c.glyphs)), std::string::npos) << texts[0];
        // Drawing also empties the list, so a second Draw would not repeat the marks.
        EXPECT_TRUE(list.Marks().empty());
    }
}

TEST_F(LineMarks, ABorrowedGlyphDrawsItsLooksShadowFirst) {
    CCharLook look;
    look.fontKind = 2;
    look.font.description = plat::DefaultTextFontDescription();
    look.font.height = 1000;
    look.font.width = 1000;
    // Green reads the same in either byte order, so the search for 00ff00 below does not depend on
    // how the colour is packed.
    look.shadowColour = 0x00FF00;
    CDecoItem text;
    text.code = u'字';
    text.height = 1000;
    // Both passes run the same two marks; only the look's shadow switch differs.
    for (const int32_t shadow : {0, 1}) {
        testing::TraceCanvas trace({4000, 4000});
        context.canvas = &trace;
        look.shadow = shadow;
        CEmphasisMarkList list(context);
        list.Add(MarkItem(200, deco_kind::kMark, 5000), nullptr);
        list.Add(MarkItem(100, deco_kind::kMark, 5000), &look);  // not borrowed: no shadow
        list.CloseRun(&text, &look);
        list.Draw();
        std::vector<std::string> texts;
        for (const std::string& line : trace.Lines()) {
            if (line.find(" glyphs=") != std::string::npos) texts.push_back(line);
        }
        // Two marks give two texts. With the shadow on, the borrowed glyph adds one more: its
        // shadow, its glyph, then the index 100 glyph.
        ASSERT_EQ(texts.size(), shadow ? 3u : 2u);
        // Comparing the two truth values covers both passes: the first text has the shadow colour
        // exactly when the shadow is on.
        EXPECT_EQ(texts[0].find("colour=00ff00") != std::string::npos, shadow == 1) << texts[0];
    }
}

TEST_F(LineMarks, LineMarksDrawALineAcrossTheMark) {
    CEmphasisMarkList list(context);
    list.Add(MarkItem(1), nullptr);
    // Index 16 gives no mark, so the single line counted below comes from index 1.
    list.Add(MarkItem(16), nullptr);
    list.Draw();
    EXPECT_EQ(Count("line "), 1u);
}

// An item is taken only if the mark flag is set, the look has the edit-mark font and the code is
// that of a space. The two altered looks each break one of these conditions.
TEST_F(LineMarks, SpaceMarksAreTheShownSpacesOfTheEditMarkFont) {
    CSpaceMarkCollector spaces(context);
    CDecoItem item;
    item.width = 1000;
    item.height = 1000;
    CCharLook look;
    look.fontKind = kEditMarkFontKind;
    look.code = 77;
    CCharLook text = look;
    text.fontKind = 3;
    CCharLook tab = look;
    tab.code = 54;
    settings.Current().markFlags |= 0x200;
    EXPECT_TRUE(spaces.Offer(item, look));
    EXPECT_FALSE(spaces.Offer(item, text));
    EXPECT_FALSE(spaces.Offer(item, tab));
    // Turning the flag off refuses new items but leaves the one already taken, which Draw still
    // puts out below.
    settings.Current().markFlags &= ~0x200u;
    EXPECT_FALSE(spaces.Offer(item, look));
    spaces.Draw();
    EXPECT_EQ(Count("line "), 5u);  // strokes of 2, 1 and 2 segments
    EXPECT_TRUE(spaces.Empty());
}

// Of two items with equal geometry only the one of the second kind is taken, and only while the
// context asks for item rectangles.
TEST_F(LineMarks, ItemRectanglesAreOutlinedInTheBetweenLineColour) {
    settings.Current().betweenLineColor = 0x00AA00;
    CDecoItem second;
    second.kind = deco_kind::kSecond;
    second.width = 500;
    second.height = 500;
    CDecoItem text = second;
    text.kind = deco_kind::kText;
    for (const bool wanted : {false, true}) {
        context.wantItemRects = wanted;
        CItemRectList rects(context);
        rects.Offer(second);
        rects.Offer(text);
        EXPECT_EQ(rects.Rects().size(), wanted ? 1u : 0u);
        rects.Draw();
    }
    // Both passes drew on the same canvas, so a count of one also shows that the unwanted pass
    // drew nothing.
    ASSERT_EQ(Count("rectangle "), 1u);
    for (const std::string& line : canvas.Lines()) {
        if (line.rfind("rectangle ", 0) == 0) {
            EXPECT_NE(line.find("pen=00aa00"), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace vlk::line_marks
