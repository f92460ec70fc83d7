/*
 * Runs the summary text scanner over small texts placed in a text store and compares what it
 * extracts and where it sees breaks. Extraction yields the kept units together with their store
 * positions, and the heading breaks are computed from that pair. Item breaks, block paragraphs and
 * page-style changes are asked of the scanner without an extraction. The last two tests cover the
 * helpers around it: turning store positions into extracted indices and converting a rate between
 * percent, sentences and characters.
 */
#include "control/search/summary_text_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/search/summary_rate.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_store.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

using v5_test::AttrBlock;
using v5_test::EndMark;
using v5_test::Fill;
using v5_test::ParamItem;

// A range item of a kind: an opening one (96, 48, 64) or its closing one (kind + 1).
std::u16string RangeItem(char16_t kind) { return {0x1C, 32, 12, 0, kind, 0, 0, 0, 12, 0, 32, 0x1F}; }

// The two members run in parallel: positions[i] is the store position that units[i] was taken
// from. Positions therefore jump wherever an item or a left-out paragraph was passed over.
struct Extracted {
    std::u16string units;
    std::vector<int32_t> positions;
};

// Builds a new store and scanner for each call, so cases share nothing but the style sheet a
// caller hands in. With a null sheet a paragraph's style id cannot mark it as a comment line.
Extracted ExtractForSummary(const std::u16string& text, bool keepAll = false,
                            const CLayoutStyleSheet* styles = nullptr) {
    CTextStore store(nullptr, 0, false);
    Fill(store, text);
    CSummaryTextScanner scanner(store, styles);
    Extracted out;
    SummaryExtractOptions options;
    options.normalise = true;
    options.leaveOutRanges = true;
    options.keepAllParagraphs = keepAll;
    // The range 0 to -1 covers the text up to its end.
    scanner.ExtractText(0, -1, options, &out.units, &out.positions);
    return out;
}

TEST(SummaryTextScannerTest, ExtractionKeepsWhatTheEngineReads) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string extracted;
    };
    // The literals are split after \x0B, \x0C and \x0D because a hex escape takes in all hex
    // digits that follow: "\x0Bc" would be one unit, not 0x0B and then c.
    const Case cases[] = {
        {"controls become spaces, line ends 10, 2/4/6/14 dropped",
         std::u16string(u"a\tb\x0B" u"c\x0C" u"d\x0D" u"e") + char16_t{2} + u"f" + char16_t{4} + u"g" + char16_t{6} +
             u"h" + char16_t{14} + u"i" + char16_t{1} + u"j",
         u"a b\nc\nd\nefghi j"},
        {"a summary block is left out whole", u"前" + RangeItem(96) + u"要約\n" + RangeItem(97) + u"後", u"前後"},
        {"ranges 48 and 64 too", u"a" + RangeItem(48) + u"x" + RangeItem(49) + u"b" + RangeItem(64) + u"y" +
                                     RangeItem(65) + u"c",
         u"abc"},
        {"an opening range without its close ends the text", u"ab" + RangeItem(96) + u"cd", u"ab"},
        {"a hidden parameter's text is left out, a shown one kept",
         u"a" + ParamItem(0) + u"hidden" + EndMark() + u"b" + ParamItem(1) + u"shown" + EndMark() + u"c",
         u"abshownc"},
        {"an excluded paragraph (key 45) is left out",
         u"前\n" + AttrBlock({45, 1, 1}) + u"除外\n" + AttrBlock({45, 1, 0}) + u"残る", u"前\n残る"},
        {"a loose item unit is no character", std::u16string(u"a") + char16_t{0x1C} + u"b", u"ab"},
    };
    for (const Case& c : cases) {
        const Extracted out = ExtractForSummary(c.text);
        EXPECT_EQ(out.units, c.extracted) << c.what;
        // Fatal on purpose, since the loop below uses one index for both lists.
        ASSERT_EQ(out.positions.size(), out.units.size()) << c.what;
        for (size_t i = 0; i < out.units.size(); ++i) {
            // Ties each extracted unit to its source: the store unit at the recorded position,
            // once normalised, must be the unit that came out. In the first case index 1 is a
            // space whose source is the tab at position 1.
            EXPECT_EQ(NormaliseSummaryCode(c.text[static_cast<size_t>(out.positions[i])]), out.units[i]) << c.what;
        }
    }
    // The selection walks keep the excluded paragraph.
    EXPECT_EQ(ExtractForSummary(u"前\n" + AttrBlock({45, 1, 1}) + u"除外", true).units, u"前\n除外");
}

// A paragraph whose text-layout style is a comment line is left out like one marked in its own
// block; a style that leaves the mark unset, or one the sheet does not hold, keeps it.
TEST(SummaryTextScannerTest, ParagraphsOfACommentLineStyleAreLeftOut) {
    CLayoutStyleSheet sheet;
    CTextLayoutStyle comment{};
    ResetTextLayoutStyle(comment);
    comment.CommentLine = 1;
    CTextLayoutStyle plain{};
    ResetTextLayoutStyle(plain);
    uint16_t commentId = 0;
    uint16_t plainId = 0;
    ASSERT_EQ(sheet.AddTextStyle(comment, u"注釈", &commentId, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(sheet.AddTextStyle(plain, u"本文", &plainId, CLayoutStyleSheet::kAnyStyleId), 0);
    // Key 0 carries the style id here, in the same block shape as the mark under key 45. The line
    // end closes the paragraph, so the style covers these words and not the next ones.
    const auto styled = [](uint16_t id, const std::u16string& words) {
        return AttrBlock({0, 1, id}) + words + u"\n";
    };
    // The third id is the sum of both ids plus 7, larger than either as long as it fits 16 bits,
    // so neither style added above answers to it.
    const std::u16string text = u"前\n" + styled(commentId, u"注釈") + styled(plainId, u"本文") +
                                styled(static_cast<uint16_t>(commentId + plainId + 7), u"不明") + u"後";
    EXPECT_EQ(ExtractForSummary(text, false, &sheet).units, u"前\n本文\n不明\n後");
    EXPECT_EQ(ExtractForSummary(text, true, &sheet).units, u"前\n注釈\n本文\n不明\n後") << "the selection walks";
    EXPECT_EQ(ExtractForSummary(text, false).units, u"前\n注釈\n本文\n不明\n後") << "no style sheet";
}

TEST(SummaryTextScannerTest, BreaksAtParagraphsAndHeadings) {
    CTextStore store(nullptr, 0, false);
    // Paragraph "1. 見出し", then two line ends and a line that starts "（2）".
    const std::u16string text = u"1. 見出し\n本文です。\n\n（2）次\n" + AttrBlock({}) + u"終わり";
    Fill(store, text);
    CSummaryTextScanner scanner(store);
    Extracted out;
    SummaryExtractOptions options;
    options.normalise = true;
    scanner.ExtractText(0, -1, options, &out.units, &out.positions);
    // Here the breaks are 6, 13 and 18. 6 ends the numbered first line, 13 is the second of the
    // two line ends before the "（2）" line, and 18 ends that line. The line end at 12 is no break,
    // as another one follows it.
    const std::vector<int32_t> headings = CollectHeadingBreaks(scanner, out.units, out.positions);
    const auto firstEnd = static_cast<int32_t>(text.find(u'\n'));
    const auto secondRun = static_cast<int32_t>(text.find(u"\n\n") + 1);
    const auto thirdEnd = static_cast<int32_t>(text.find(u'\n', static_cast<size_t>(secondRun) + 1));
    EXPECT_EQ(headings, (std::vector<int32_t>{firstEnd, secondRun, thirdEnd}));

    // The block opens the last paragraph at 19, so the break falls on the unit before it, the line
    // end at 18. The other item break is the last position of the text.
    const auto block = static_cast<int32_t>(thirdEnd + 1);
    std::vector<int32_t> items = scanner.CollectItemBreaks(scanner.TextLength());
    std::sort(items.begin(), items.end());  // the engine's list is sorted before it is used
    EXPECT_EQ(items, (std::vector<int32_t>{block - 1, scanner.LastPosition()}));
}

TEST(SummaryTextScannerTest, BlockParagraphsEndWhereTheirParagraphEnds) {
    CTextStore store(nullptr, 0, false);
    // Two blocks in the first paragraph, none in the second, one in the last (no end follows).
    const std::u16string text = AttrBlock({}) + u"一" + AttrBlock({}) + u"二\n三\n" + AttrBlock({}) + u"四";
    Fill(store, text);
    CSummaryTextScanner scanner(store);
    // Found by searching the text, because the blocks take up units of their own and shift what
    // follows them. firstEnd is the line end after 二, and last is the position of the third block,
    // which also starts its paragraph.
    const auto firstEnd = static_cast<int32_t>(text.find(u"二\n") + 1);
    const auto last = static_cast<int32_t>(text.find(u"三\n") + 2);
    std::vector<std::vector<int32_t>> paragraphs;
    for (const CSummaryTextScanner::BlockParagraph& p : scanner.CollectBlockParagraphs()) {
        paragraphs.push_back({p.start, p.end, p.block});
    }
    // A paragraph is listed once per block it holds, so the first one appears twice with the same
    // start and end. The paragraph of 三 has no block and is missing.
    EXPECT_EQ(paragraphs, (std::vector<std::vector<int32_t>>{
                              {0, firstEnd, 0},
                              {0, firstEnd, static_cast<int32_t>(text.find(u"一") + 1)},
                              {last, scanner.LastPosition(), last},
                          }));
    // The first paragraph gives its end once although it has two blocks, and no break before it
    // because it starts at 0.
    std::vector<int32_t> items = scanner.CollectItemBreaks(scanner.TextLength());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int32_t>{firstEnd, last - 1, scanner.LastPosition()}))
        << "each paragraph end once; the unit before a later block's paragraph";
}

TEST(SummaryTextScannerTest, PageStyleChangesAreTheRangeItemsOfKind16) {
    CTextStore store(nullptr, 0, false);
    std::u16string pageStyle = RangeItem(16);
    pageStyle[5] = 7;  // the page-style id, low word
    pageStyle[6] = 1;  // high word
    const std::u16string text = u"前" + pageStyle + u"後" + RangeItem(48) + u"x" + RangeItem(49);
    Fill(store, text);
    CSummaryTextScanner scanner(store);
    // The text also holds the range items 48 and 49, which must not turn up among the changes.
    const std::vector<CSummaryTextScanner::PageStyleChange> changes = scanner.CollectPageStyleChanges();
    ASSERT_EQ(changes.size(), 1u);
    // The item follows the single unit 前, so it starts at 1. Its style is put together from the
    // two id units: 1 x 0x10000 + 7 = 0x10007.
    EXPECT_EQ(changes[0].pos, 1);
    EXPECT_EQ(changes[0].style, 0x10007);
}

TEST(SummaryTextScannerTest, PositionsMapToExtractedIndices) {
    // Units at positions 0, 1, then an item over 2..13, then 14, 15.
    const std::vector<int32_t> map = {0, 1, 14, 15};
    struct Case {
        SummaryMapMode mode;
        std::vector<int32_t> values;
        std::vector<int32_t> indices;
    };
    // The results are ascending and free of duplicates whatever the order of the input. In the
    // first row 5 and both 1s give index 1, while 15 and 99 give index 3, so five values shrink to
    // {1, 3}. A value with no matching unit is dropped, such as 16 as a successor or -3 as a
    // predecessor.
    const Case cases[] = {
        {SummaryMapMode::kPredecessor, {5, 1, 1, 15, 99}, {1, 3}},  // inside the item: the unit before
        {SummaryMapMode::kSuccessor, {5, 0, 16}, {0, 2}},           // the unit after; past the end stops
        {SummaryMapMode::kExact, {14, 5, 0}, {0, 2}},
        {SummaryMapMode::kPredecessor, {-3}, {}},
    };
    for (const Case& c : cases) {
        // The call replaces the values by indices in place, so it works on a copy of the constant
        // row.
        std::vector<int32_t> values = c.values;
        MapSummaryPositions(values, map, map.size(), c.mode);
        EXPECT_EQ(values, c.indices) << static_cast<int>(c.mode);
    }
}

TEST(SummaryRateTest, RatesConvertBetweenUnits) {
    const std::vector<int32_t> ten(10, 4);
    const std::vector<int32_t> seven = {5, 3, 8, 2, 2, 6, 1};
    struct Case {
        int32_t value, from, to;
        const std::vector<int32_t>* lengths;
        int32_t expected;
    };
    // The ten sentences have 40 characters together, so 30 % is 12. The seven have 27; three of
    // them are 42.9 %, given as 43. The largest int32_t as a character count must end at 100
    // without overflowing on the way. Units 0 and 4 are not accepted on either side and give -1.
    const Case cases[] = {
        {50, kRatePercent, kRateSentences, &ten, 5},
        {3, kRateSentences, kRatePercent, &seven, 43},  // rounded up
        {30, kRatePercent, kRateCharacters, &ten, 12},
        {15, kRateCharacters, kRateSentences, &seven, 2},  // 5 + 3 fit, + 8 does not
        {250, kRatePercent, kRateSentences, &ten, 10},     // clamped to 100 %
        {-4, kRateSentences, kRateSentences, &ten, 0},
        {2147483647, kRateCharacters, kRatePercent, &seven, 100},
        {5, 0, kRatePercent, &ten, -1},
        {5, kRatePercent, 4, &ten, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertSummaryRate(c.value, c.from, c.to, *c.lengths), c.expected)
            << c.value << " " << c.from << "→" << c.to;
    }
    // Without sentences there is no total to divide by, and the result is 0 rather than the -1 of
    // a wrong unit.
    EXPECT_EQ(ConvertSummaryRate(3, kRateSentences, kRatePercent, {}), 0);
}

}  // namespace
}  // namespace vlk
