/*
 * Builds paragraph attribute blocks unit by unit, inserts them into a text store and checks what
 * an area context answers about style, rank, outline visibility, fonts, run records, item shading
 * and marks. A block stands before the text it governs, so positions are worked out from block
 * sizes. Some queries take a position, while others answer for the paragraph or character chosen
 * last and need LoadParagraph or SelectPosition before them. The context keeps reading the page
 * layout it was handed, so that object has to outlive the queries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "char_level_fixture.h"
#include "control/areas/outline_view_filter.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_position_table.h"

namespace vlk {
namespace {

// Closes entries of the form {key, count, values...} with the end key 0xFFFF and count 0, then
// adds a head and a tail. The length stands in both and counts the whole block: 8 entry units
// become 10 with the end key, and 4 head and 4 tail units make 18. That equals size() of the
// returned string, which the fixture uses to find the next block.
std::u16string Block(const std::u16string& entries) {
    const std::u16string closed = entries + std::u16string{0xFFFF, 0};
    const auto length = static_cast<char16_t>(closed.size() + 8);
    // Braced lists keep the zero units; a literal passed as a plain pointer would end at the first
    // 0.
    return std::u16string{0x1C, 16, length, 0} + closed + std::u16string{length, 0, 16, 0x1F};
}

// Three paragraphs: style 40 with 30 characters per line; rank 3 on base style 41 as a
// comment line; pitch mode with a content line. Then a paragraph without a block.
class ParagraphKeysTest : public CharLevelTest {
protected:
    // The blocks are 18, 17 and 18 units long and two letters follow each of the first two. So
    // second is 18 + 2 = 20, third is 20 + 17 + 2 = 39 and plain is 39 + 18 = 57, the letter e.
    // The later positions are computed, so they follow when entries are changed.
    ParagraphKeysTest() {
        CTextLayoutStyle style = UnsetTextStyle();
        style.RankLevel = 2;
        AddTextStyle(style, u"ranked", 40);
        first = 0;
        const std::u16string b1 = Block({0, 1, 40, 2, 3, 0, 0, 30});
        second = static_cast<int32_t>(b1.size()) + 2;
        const std::u16string b2 = Block({45, 1, 1, 80, 2, 3, 41});
        third = second + static_cast<int32_t>(b2.size()) + 2;
        const std::u16string b3 = Block({2, 3, 1, 1, 300, 46, 1, 1});
        plain = third + static_cast<int32_t>(b3.size());
        Insert(0, b1 + u"ab" + b2 + u"cd" + b3 + u"ef");
    }
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t plain = 0;
};

TEST_F(ParagraphKeysTest, KeysOfTheBlockThatGovernsAPosition) {
    EXPECT_EQ(body.GetParaStyleIdAt(first), 40);
    EXPECT_EQ(body.GetParaStyleIdAt(second), 41);  // no key 0: the base style of key 80
    EXPECT_EQ(body.GetParaStyleIdAt(third), 0xFFFF);
    EXPECT_EQ(body.GetParaStyleIdAt(plain), 0xFFFF);
    // A count is given when key 2 has 0 as its first value: the first block does, the second has
    // no key 2, and the third has 1 there.
    EXPECT_EQ(body.IsCountGivenAt(first), 1);
    EXPECT_EQ(body.IsCountGivenAt(second), 0);
    EXPECT_EQ(body.IsCountGivenAt(third), 0);

    // Loading second, first and plain in turn gives the ranks 3, 2 and 0, so a rank left over from
    // the paragraph before would show.
    ASSERT_EQ(body.LoadParagraph(second), 1);
    EXPECT_EQ(body.GetRankLevel(), 3);
    ASSERT_EQ(body.LoadParagraph(first), 1);
    EXPECT_EQ(body.GetRankLevel(), 2);  // the style's rank
    ASSERT_EQ(body.LoadParagraph(plain), 1);
    EXPECT_EQ(body.GetRankLevel(), 0);

    // The text-valued key of a block, with a record per unit.
    const std::u16string text = u"xyz";
    CTextAttrRecord records[3] = {CTextAttrRecord::Blank(), CTextAttrRecord::Blank(), CTextAttrRecord::Blank()};
    records[1].CharColor = 9;
    int32_t delta = 0;
    EXPECT_EQ(body.SetParaTextAt(plain, text.data(), records, 3, delta), 0);  // no block there
    EXPECT_EQ(body.SetParaTextAt(third, text.data(), records, -1, delta), 0);
    ASSERT_EQ(body.SetParaTextAt(third, text.data(), records, 3, delta), 1);
    // The block has grown, so what follows it has moved: plain no longer points at the letter e,
    // while third still marks the start of its block.
    EXPECT_GT(delta, 0);
    char16_t units[8] = {};
    CTextAttrRecord read[8];
    ASSERT_EQ(body.GetParaTextAt(third, units, read, 8), 3);
    EXPECT_EQ(std::u16string(units, 3), text);
    EXPECT_EQ(read[1].CharColor, 9u);
    // Null buffers with capacity 0 ask for the length alone; the answer is the stored count and
    // not the number of units copied.
    EXPECT_EQ(body.GetParaTextAt(third, nullptr, nullptr, 0), 3);
    EXPECT_EQ(body.GetParaTextAt(first, units, read, 8), 0);
}

// A view whose settings and ranges a test sets.
class FakeView : public IOutlineViewFilter {
public:
    // Fills settings even when the answer is false. The row without view settings depends on the
    // context going by the answer, because its rank level and hidden comments would otherwise hide
    // the second paragraph.
    bool GetSettings(OutlineViewSettings& settings) override {
        settings = Settings;
        return HasSettings;
    }
    // The pairs hold the key first and the position second, the reverse of the parameters.
    bool IsInRange(int32_t pos, int16_t key) override { return Ranges.count({key, pos}) != 0; }

    bool HasSettings = true;
    OutlineViewSettings Settings;
    std::set<std::pair<int16_t, int32_t>> Ranges;
};

TEST_F(ParagraphKeysTest, OutlineViewShowsParagraphsByRankCommentsContentAndRanges) {
    // The computed flag is part of each expected value, so a hidden paragraph differs from one
    // whose visibility has not been worked out.
    constexpr uint32_t kShown = CTextAreaContext::kParaVisibleFlag | CTextAreaContext::kVisibilityComputedFlag;
    constexpr uint32_t kHidden = CTextAreaContext::kVisibilityComputedFlag;
    constexpr uint32_t kOutside = kHidden | CTextAreaContext::kOutsideRangesFlag;
    const int32_t endOfText = store->GetCount() - 1;
    struct Row {
        const char* name;
        int32_t paragraph;
        bool hasSettings;
        int32_t rankLevel;
        int32_t pickOut;
        bool showComments;
        bool rangeFilter;
        std::set<std::pair<int16_t, int32_t>> ranges;
        uint32_t expected;
    };
    // A rank level or pick-out of -1 switches that test off. A range under key 2 brings back a
    // paragraph hidden by its rank: second has rank 3, above level 2, and is shown once {2,
    // second} is in the set. A hidden comment line stays hidden even then. The range filter looks
    // under key 1. Picking out needs a content line, entry 46, which only the third block has.
    const Row rows[] = {
        {"no view settings", second, false, 1, 0, false, false, {}, kShown},
        {"rank within the level", first, true, 2, -1, true, false, {}, kShown},
        {"rank above the level", second, true, 2, -1, true, false, {}, kHidden},
        {"rank above the level in a shown range", second, true, 2, -1, true, false, {{2, second}}, kShown},
        {"comment line while comments are hidden", second, true, -1, -1, false, false, {{2, second}}, kHidden},
        {"picked out without a content line", first, true, -1, 0, true, false, {}, kHidden},
        {"picked out with a content line", third, true, -1, 0, true, false, {}, kShown},
        {"no block under a rank level", plain, true, 1, -1, true, false, {}, kHidden},
        {"no block in a shown range", plain, true, 1, -1, true, false, {{2, plain}}, kShown},
        {"the end of the text", endOfText, true, 1, -1, true, false, {}, kShown},
        {"outside the filtered ranges", first, true, -1, -1, true, true, {}, kOutside},
        {"inside the filtered ranges", first, true, -1, -1, true, true, {{1, first}}, kShown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(body.LoadParagraph(row.paragraph), 1);
        FakeView view;
        view.HasSettings = row.hasSettings;
        // The range filter goes in before the comments flag, the reverse of their order in Row;
        // both are bool, so a swap would still compile.
        view.Settings = {row.rankLevel, row.pickOut, row.rangeFilter, row.showComments};
        view.Ranges = row.ranges;
        body.ComputeParagraphVisibility(&view);
        EXPECT_EQ(body.GetVisibilityFlags(), row.expected);
    }
    body.ComputeParagraphVisibility(nullptr);
    EXPECT_EQ(body.GetVisibilityFlags(), kShown);
}

using CharAttributesTest = CharLevelTest;

// The count decides where an entry ends. The second of the five values of key 3 is 0xFFFF too, yet
// it is read as a value and not as the end key.
TEST_F(CharAttributesTest, FontsOfACodeFollowItsClassAndTheCharactersRecord) {
    // Japanese 10, roman 12, numeric as roman.
    Insert(0, Block({3, 5, 10, 0xFFFF, 12, 0xFFFD, 0}) + u"A1");
    ASSERT_EQ(body.LoadParagraph(0), 1);
    char16_t code = 0;
    EXPECT_EQ(body.GetFontForChar(u'A', code), 12);
    EXPECT_EQ(code, u'A');
    EXPECT_EQ(body.GetFontForChar(u'1', code), 12);
    EXPECT_EQ(body.GetFontForChar(u'漢', code), 10);
    // The character's own font; a style id of 0xA000 names no style.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Font = 20;
    record.StyleFormatId = 0xA000;
    record.Flags |= CTextAttrRecord::kNotBlank;
    SetRecord(Find(u'A'), record);
    body.SelectPosition(Find(u'A'));
    EXPECT_EQ(body.GetCharStyleId(), 0xFFFF);
    EXPECT_EQ(body.GetFontForChar(u'A', code), 20);
    // With -1 the context takes the character at the selected position, so its font 20 and its
    // code come back.
    EXPECT_EQ(body.GetFontForChar(-1, code), 20);
    EXPECT_EQ(code, u'A');

    CDocPageLayout layout = *doc;
    layout.Body.FontIds[0] = 3;
    // A -2 in slot 2 refers to slot 0, so the call yields font 3 and returns 0; a font of the
    // slot's own makes it return 1.
    layout.Body.FontIds[2] = -2;
    body.SetDocPageLayout(layout);
    int16_t id = 0;
    EXPECT_EQ(body.GetDocRomanFont(id), 0);
    EXPECT_EQ(id, 3);
    // The next query sees this change without another SetDocPageLayout, because the context reads
    // this very object.
    layout.Body.FontIds[2] = 4;
    EXPECT_EQ(body.GetDocRomanFont(id), 1);
    EXPECT_EQ(id, 4);
}

TEST_F(CharAttributesTest, ImposedRunRecordLiesOverTheCharacterLevelWithoutItsShading) {
    Insert(0, u"ab");
    CTextAttrRecord run = CTextAttrRecord::Blank();
    run.CharColor = 7;
    run.Pattern = 40;
    run.SetMark(2);
    SetRecord(0, run);
    // The record at position 1 is blank, so the colour 7 read below can only come from the record
    // imposed from position 0.
    body.SelectPosition(1);
    EXPECT_EQ(body.GetCharColor(), 0u);
    EXPECT_EQ(body.ImposeRunRecordAt(0), 1);
    EXPECT_NE(body.GetParaStateFlags() & CTextAreaContext::kRunRecordApplies, 0u);
    EXPECT_EQ(body.GetCharColor(), 7u);
    EXPECT_EQ(body.GetDecorations().PatternDensity, 0);
    EXPECT_EQ(body.GetElementMark(0), 2);
    EXPECT_EQ(body.GetElementMark(1), 0);
    EXPECT_EQ(body.GetElementMark(-7), 0);
    // A refused record also ends the one in force: the colour falls back from 7 to 0.
    EXPECT_EQ(body.ImposeRunRecordAt(1), 0);  // a blank record does not apply
    EXPECT_EQ(body.GetCharColor(), 0u);
    EXPECT_EQ(body.ImposeRunRecordAt(-1), 0);
}

TEST_F(CharAttributesTest, ForbiddenCharacterListsAreReadToTheirEnd) {
    CDocPageLayout layout = *doc;
    std::fill(std::begin(layout.HeadForbiddenChars), std::end(layout.HeadForbiddenChars), u'x');
    // With y in the last slot the search has to reach the capacity and also stop there, since no 0
    // ends the list.
    layout.HeadForbiddenChars[CDocPageLayout::kForbiddenCharsCapacity - 1] = u'y';  // no terminating 0
    layout.TailForbiddenChars[0] = u'(';
    layout.TailForbiddenChars[1] = 0;
    layout.TailForbiddenChars[2] = u'[';
    body.SetDocPageLayout(layout);
    EXPECT_EQ(body.IsHeadForbiddenChar(u'y'), 1);
    EXPECT_EQ(body.IsHeadForbiddenChar(u'z'), 0);
    EXPECT_EQ(body.IsTailForbiddenChar(u'('), 1);
    EXPECT_EQ(body.IsTailForbiddenChar(u'['), 0);  // after the end of the list
    EXPECT_EQ(body.IsTailForbiddenChar(0), 0);
}

TEST_F(CharAttributesTest, ItemShadingReadsThePatternAndTheValuesOfTheItemBeforeAnEntry) {
    Insert(0, u"ab");
    CTextAttrRecord shaded = CTextAttrRecord::Blank();
    shaded.Pattern = 150;
    shaded.DecoColor = 0x00FF00;
    shaded.Flags |= CTextAttrRecord::kNotBlank;
    CCode48Item item(store);
    const int32_t length = item.Insert(1, 4, 6, 0, 0, 0, nullptr, &shaded);
    ASSERT_GT(length, 0);
    const int32_t plain = item.Insert(1 + length, 5, 5, 0, 0, 0, nullptr, nullptr);
    ASSERT_GT(plain, 0);
    // Entry i names the item that ends at ends[i]: the shaded item starts at 1 and ends at
    // ends[0], and the plain one behind it ends at ends[1].
    const int32_t ends[] = {1 + length, 1 + length + plain, 1};
    int32_t info[5] = {-1, -1, -1, -1, -1};
    int32_t differ = 0;
    ASSERT_EQ(body.GetItemShading(ends, 0, info, differ), 1);
    // Pattern 150 is reported as 50. The item's values 4 and 6 are unequal and set differ, while
    // the plain item has 5 twice and leaves it 0.
    EXPECT_EQ(info[0], 50);  // pattern number
    EXPECT_EQ(info[1], 0);
    EXPECT_EQ(info[2], 0x00FF00);
    EXPECT_EQ(info[3], 4);
    EXPECT_EQ(info[4], 6);
    EXPECT_EQ(differ, 1);
    // An item without shading leaves info as it is.
    int32_t untouched[5] = {-1, -1, -1, -1, -1};
    differ = 0;
    ASSERT_EQ(body.GetItemShading(ends, 1, untouched, differ), 1);
    EXPECT_EQ(untouched[0], -1);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(body.GetItemShading(ends, 3, info, differ), 0);
    EXPECT_EQ(body.GetItemShading(ends, -1, info, differ), 0);
}

TEST_F(CharAttributesTest, CurrentMarkNeedsTheMarkTable) {
    TextMark mark;
    EXPECT_EQ(body.GetCurrentMark(mark), 0);
    // This call is more than a check: the context answers 0 for the mark before it and 1 after it,
    // so the order of these lines matters.
    ASSERT_NE(model.GetPositionTable(1), nullptr);
    EXPECT_EQ(body.GetCurrentMark(mark), 1);
}

}  // namespace
}  // namespace vlk
