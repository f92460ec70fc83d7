/*
 * Tests the character formats that a body context builds level by level and caches, from the
 * document layout in to the character's own record. CascadeDocument writes one text under a chosen
 * set of levels, so the first two tests can check which level answers and which cached levels are
 * dropped when a source changes. The later tests use the plain fixture, with attribute blocks or
 * records written by hand, to check decorations and the gap after a character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "char_level_fixture.h"
#include "control/areas/attribute_cascade.h"
#include "control/areas/char_format_chain.h"
#include "control/styles/page_layout_style.h"

namespace vlk {
namespace {

// An attribute block of the given entries ({key, count, values...}).
std::u16string AttrBlock(const std::u16string& entries) {
    // A closing entry of 0xFFFF and 0 follows the entries, then four header and four trailer units
    // frame them. Header and trailer both carry the whole length, so the block can be stepped over
    // from either end. For {1, 1, 400} that is 3 + 2 + 8 = 13 units.
    const std::u16string closed = entries + std::u16string{0xFFFF, 0};
    const auto length = static_cast<char16_t>(closed.size() + 8);
    return std::u16string{0x1C, 16, length, 0} + closed + std::u16string{length, 0, 16, 0x1F};
}

// Size 0 and colour 0xFFFFFFFF leave the attribute to farther levels, and underline 0 is not
// written; the record still counts as present because kNotBlank is set regardless.
CTextAttrRecord RecordWith(uint16_t size, uint32_t color, uint32_t underLine, uint16_t styleId) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = size;
    record.CharColor = color;
    record.StyleFormatId = styleId;
    record.Flags |= CTextAttrRecord::kNotBlank;
    if (underLine != 0) record.SetUnderLine(underLine);
    return record;
}

// The levels of the cascade, nearest first.
enum class Near { Record, CharStyle, Field, ParaData, ParaStyle, Page, Doc };

// A body text "aXb" whose X sees every level from `nearest` outwards: level n gives the size
// 360 - 10 n and, down to the paragraph style, colour and underline n + 1.
struct CascadeDocument : CharLevelDocument {
    explicit CascadeDocument(Near nearest) {
        // Near runs from nearest to farthest, so a level is present when it is not nearer than the
        // chosen one: Near::Field gives the field, both paragraph levels, page and document.
        const auto has = [nearest](Near level) { return nearest <= level; };
        layout = *doc;
        layout.Body.CharSize = 300;
        body.SetDocPageLayout(layout);
        if (has(Near::Page)) {
            CPageLayoutStyle page{};
            UnsetPageLayoutStyle(page);
            page.Body.CharSize = 310;
            EXPECT_EQ(model.GetStyleSheet()->AddPageStyle(page, u"page", nullptr, 7), 0);
            body.SetPageStyle(7);
        }
        CTextLayoutStyle paraStyle = UnsetTextStyle();
        paraStyle.CharSize = 320;
        paraStyle.CharColor = 5;
        paraStyle.UnderLine = 5;
        // Adding the style applies it to nothing; it takes effect through id 40 in the attribute
        // block, as style 41 does through the character record.
        AddTextStyle(paraStyle, u"para", 40);
        CTextLayoutStyle charStyle = UnsetTextStyle();
        charStyle.CharSize = 350;
        charStyle.CharColor = 2;
        charStyle.UnderLine = 2;
        AddTextStyle(charStyle, u"run", 41);

        std::u16string entries;
        if (has(Near::ParaStyle)) entries += std::u16string{0, 1, 40};
        // Each entry is key, count, values: size 330 under key 1, underline 4 under key 13, and
        // colour 4 under key 20 as two units, low half first.
        if (has(Near::ParaData)) entries += std::u16string{1, 1, 330, 13, 1, 4, 20, 2, 4, 0};
        Insert(0, (entries.empty() ? u"" : AttrBlock(entries)) + u"aXb");
        if (has(Near::Field)) {
            // Wrapping puts the field item at x and moves the X behind it, so x then names the
            // field item, and the X has to be looked up again below.
            const int32_t x = Find(u'X');
            Wrap(x, 1, 5);
            SetRecord(x, RecordWith(340, 3, 3, 0xFFFF));  // the field item's record
        }
        target = Find(u'X');
        if (has(Near::Record)) {
            SetRecord(target, RecordWith(360, 1, 1, 41));
        } else if (has(Near::CharStyle)) {
            // The record carries only the style id, so the values of style 41 show through: 350
            // instead of 360.
            SetRecord(target, RecordWith(0, 0xFFFFFFFF, 0, 41));
        }
        // The paragraph is loaded and the nesting worked out only once the text, field and records
        // are all in the store.
        EXPECT_EQ(body.LoadParagraph(0), 1);
        EXPECT_EQ(body.SetFieldNesting(target, 8), 1);
    }
    CDocPageLayout layout{};
    int32_t target = -1;
};

TEST(CharCascadeTest, NearestLevelGivesEachAttribute) {
    struct Row {
        Near nearest;
        int32_t size;
        uint32_t color;
        int32_t underLine;
    };
    const Row rows[] = {
        {Near::Record, 360, 1, 1},   {Near::CharStyle, 350, 2, 2}, {Near::Field, 340, 3, 3}, {Near::ParaData, 330, 4, 4},
        {Near::ParaStyle, 320, 5, 5}, {Near::Page, 310, 0, 0},      {Near::Doc, 300, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.nearest));
        CascadeDocument cascade(row.nearest);
        CTextAreaContext& body = cascade.body;
        EXPECT_EQ(body.GetCharFormatAt().CharSize, row.size);
        EXPECT_EQ(body.GetCharColor(), row.color);
        EXPECT_EQ(body.GetUnderLine(u'X'), row.underLine);
        EXPECT_EQ(body.GetDecorations().UnderLine, row.underLine);
        // The resolvers of the cascade see the same character level.
        EXPECT_EQ(ResolveCharColor(body.Levels()).Value, row.color);
        // The paragraph level leaves out the character's own levels.
        EXPECT_EQ(body.GetCharSize(), row.nearest <= Near::ParaData ? 330 : row.size);
    }
}

TEST(CharCascadeTest, ChainLevelsAreRebuiltWhenTheirSourceChanges) {
    CascadeDocument cascade(Near::Record);
    CTextAreaContext& body = cascade.body;
    (void)body.GetCharEffects();
    (void)body.GetCharFormat();
    const uint32_t all = CCharFormatChain::BitsFrom(CCharFormatChain::Level::kDoc);
    EXPECT_EQ(body.GetCacheValidity() & all, all);
    // Leaving the field drops the character level only.
    body.SelectPosition(cascade.Find(u'a'));
    const uint32_t charBits = CCharFormatChain::BitsFrom(CCharFormatChain::Level::kChar);
    EXPECT_EQ(body.GetCacheValidity() & charBits, 0u);
    EXPECT_EQ(body.GetCacheValidity() & CCharFormatChain::kParaBit, CCharFormatChain::kParaBit);
    // The letter a lies outside the field and has no record of its own, so the paragraph data
    // answers.
    EXPECT_EQ(body.GetCharFormat().CharSize, 330);
    // A new paragraph drops the style, paragraph and character levels; a new document page
    // layout everything.
    ASSERT_EQ(body.LoadParagraph(-1), 1);
    EXPECT_EQ(body.GetCacheValidity() & CCharFormatChain::BitsFrom(CCharFormatChain::Level::kStyle), 0u);
    EXPECT_NE(body.GetCacheValidity() & CCharFormatChain::kDocBit, 0u);
    // With no paragraph at position -1, neither 330 nor 320 applies and the page style's 310 is
    // next.
    EXPECT_EQ(body.GetCharFormat().CharSize, 310);
    cascade.layout.Body.CharSize = 290;
    // Page style 7 has to go, as its 310 would otherwise still hide the document's new 290.
    body.SetPageStyle(0);
    body.SetDocPageLayout(cascade.layout);
    EXPECT_EQ(body.GetCharSize(), 290);
}

using CharDecorationTest = CharLevelTest;

TEST_F(CharDecorationTest, DecorationSlotsAreZeroUntilALevelSetsADecoration) {
    // Pattern 150 and underline 3 in the paragraph data; a plain paragraph after it.
    Insert(0, AttrBlock({13, 1, 3, 17, 1, 150}) + u"ab" + AttrBlock({1, 1, 400}) + u"cd");
    ASSERT_EQ(body.LoadParagraph(0), 1);
    body.SelectPosition(Find(u'a'));
    EXPECT_NE(body.GetParaCharFormat().DecorationsPresent, 0);
    EXPECT_EQ(body.GetUnderLine(), 3);
    EXPECT_EQ(body.GetPatternNumber(), 50);
    EXPECT_EQ(body.GetPatternDensity(), 0);
    EXPECT_EQ(body.HasPattern(), 1);
    EXPECT_EQ(body.GetPattern(), 150);
    EXPECT_EQ(body.GetDecorations().UnderLine, 3);
    // A break character has no decorations.
    const char16_t cr = u'\r';
    ASSERT_EQ(store->SetChars(Find(u'b'), 1, &cr), 1);
    body.SelectPosition(Find(u'\r'));
    EXPECT_EQ(body.GetDecorations().UnderLine, 0);
    EXPECT_EQ(body.HasPattern(), 0);

    ASSERT_EQ(body.LoadParagraph(Find(u'c') - 13), 1);  // the second block
    body.SelectPosition(Find(u'c'));
    // This paragraph sets only a size; its slots must be zero and not keep the first paragraph's 3
    // and 150.
    EXPECT_EQ(body.GetParaCharFormat().DecorationsPresent, 0);
    const CDecorations none = body.GetParaDecorations();
    CDecorations zero;
    ClearDecorations(zero);
    EXPECT_EQ(std::memcmp(&none, &zero, sizeof zero), 0);
    EXPECT_EQ(body.GetPattern(), 0);
    EXPECT_EQ(body.GetUnderLine(u'c'), 0);
}

using CharGapTest = CharLevelTest;

TEST_F(CharGapTest, GapAfterTheCharacterFollowsItsSpacingSizeAndThePitch) {
    struct Row {
        const char* name;
        uint16_t recordSize;  // 0: none
        uint32_t spaceUnit;   // record spacing unit: 0 none, 1 relative, 2 absolute
        int16_t space;
        int32_t half;
        bool pitchMode;
        int32_t expected;  // -1: the grid formula h * g / (c / 2) - g
    };
    // Relative spacing gives 512 * 512 / 2048 = 128, and the half-size row doubles its product, so
    // it gives 128 as well. In pitch mode 1000 * 1280 / 2048 is 625, and less the size itself the
    // gap is -375, so a gap may be negative.
    const Row rows[] = {
        {"absolute spacing", 500, 2, 120, 0, false, 120},
        {"relative spacing", 512, 1, 512, 0, false, 512 * 512 / 2048},
        {"relative spacing, half", 512, 1, 512, 1, false, 512 * 256 * 2 / 2048},
        {"double size in pitch mode", 1000, 0, 0, 0, true, 1000 * (256 + 1024) / 2048 - 1000},
        {"grid, own size", 0, 0, 0, 0, false, -1},
        {"grid, half", 0, 0, 0, 1, false, -1},
        {"grid, larger size", 500, 0, 0, 0, false, -1},
    };
    Insert(0, u"a");
    CDocPageLayout layout = *doc;
    layout.Body.CharSize = 350;
    layout.Body.CharHRatio = 100;
    layout.Body.CharCount = 40;
    layout.Body.CharSpaceMode = 0;
    layout.Body.CharSpace = 256;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        layout.Body.ColumnType = row.pitchMode ? 1 : 0;
        body.SetDocPageLayout(layout);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        if (row.recordSize != 0) record = RecordWith(row.recordSize, 0xFFFFFFFF, 0, 0xFFFF);
        if (row.spaceUnit != 0) {
            record.CharSpace = row.space;
            record.Flags |= (row.spaceUnit << CTextAttrRecord::kCharSpaceUnitShift) | CTextAttrRecord::kNotBlank;
        }
        SetRecord(0, record);
        // Position 0 is still selected from the previous row, and selecting the same position
        // again would keep the old record unless the caches are dropped.
        body.InvalidateElementCaches();
        body.SelectPosition(0);
        const int32_t c = body.GetCharSize();
        ASSERT_EQ(c, 350);
        int32_t g = row.recordSize != 0 ? row.recordSize : c;
        if (row.half != 0) g /= 2;
        // With h as the half pitch, a size of 350 gives 2h - 350 and its half gives h - 175, as c
        // / 2 is 175.
        const int32_t expected = row.expected != -1 ? row.expected : body.GetHalfPitch() * g / (c / 2) - g;
        EXPECT_EQ(body.GetCharGapAt(row.half), expected);
        // A size of its own changes the layout.
        EXPECT_EQ((body.GetLayoutFlags() & 0x40) != 0, row.recordSize != 0);
        body.ClearChangedFlag();
    }
}

}  // namespace
}  // namespace vlk
