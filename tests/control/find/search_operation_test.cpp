/*
 * Runs the text search, style search and replace-all of CSearchOperation over small bodies and
 * checks the returned code, the fields left in the fixture's `result` and, after a replacement,
 * the body. A test fills the body, places the caret where the starting point matters, and then
 * calls the operation. The fixture owns a single `result`, so its fields have to be read before
 * the next call writes them. A miss is no error: the code is still kDone, and `result.status`
 * tells a hit from a miss.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/find/search_result_codes.h"
#include "control/textstore/text_store.h"
#include "tests/control/find/search_fixture.h"

namespace vlk {
namespace {

using test::SearchFixture;

TEST_F(SearchFixture, AOneCharacterHitIsReportedWithItsEndPlusOne) {
    SetBody(u"0123456X89");
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SearchString(u"X", 0, 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.start, 7);
    // `result.end` is the index of the hit's last character, 7 here as for the start; 8 is where
    // the text behind the hit begins.
    EXPECT_EQ(result.end + 1, 8);
    EXPECT_EQ(result.string2, u"X");
    EXPECT_EQ(result.style, -1);
    EXPECT_EQ(result.searchKind, 1);

    // Nothing found: 0 with status 0.
    EXPECT_EQ(operation.SearchString(u"Q", 0, 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stringStatus, 0);
    EXPECT_EQ(result.searchKind, 1);
}

TEST_F(SearchFixture, AMatchAcrossChunksIsFoundWithItsWildcardGroups) {
    std::u16string text(2000, u'.');
    text += u"東京都に住む";
    SetBody(text);
    CSearchOperation operation = Operation();
    // A walk's chunks grow from 64 units (64, 128, 256, 512, then 1,024 each): each walk starts
    // where one of its chunks ends two units into the hit.
    for (const int32_t chunkEnd : {64, 192, 448, 960, 1984}) {
        SCOPED_TRACE(chunkEnd);
        int32_t found = 0;
        int32_t start = 0;
        int32_t endPlusOne = 0;
        // For chunkEnd 192 the walk starts at 1810 and its second chunk ends at 2002, so 東京 lies
        // in that chunk and 都に住 in the next. The end of -1 lets the walk run to the end of the
        // text.
        EXPECT_EQ(operation.SearchDocument(u"東?都*住", 1, 4, 2002 - chunkEnd, -1, 0, found, start, endPlusOne),
                  search_code::kDone);
        ASSERT_EQ(found, 1);
        EXPECT_EQ(start, 2000);
        EXPECT_EQ(endPlusOne, 2005);
        EXPECT_EQ(result.string2, u"東京都に住");
        EXPECT_EQ(result.groups, (std::vector<std::u16string>{u"京", u"に"}));
    }
}

TEST_F(SearchFixture, BackwardSearchTakesTheLastHitBeforeTheCaret) {
    SetBody(u"ab-ab-ab");
    ASSERT_EQ(root.GetCaret().MoveToCharIndexQuiet(6), 1);
    EXPECT_EQ(root.GetCaret().GetCharIndex(), 6);
    CSearchOperation operation = Operation();
    // Hits start at 0, 3 and 6. The one at 6 begins at the caret and not before it, which leaves 3
    // as the nearest.
    EXPECT_EQ(operation.SearchString(u"ab", 1, 1, 0, false), search_code::kDone);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.start, 3);
}

TEST_F(SearchFixture, ABadExpressionReportsItsPositionFromOne) {
    SetBody(u"text");
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SearchString(u"ab|", 0, 1, 1, false), search_code::kBadExpression);
    // The bar is the third character; the alternative missing behind it is reported one place
    // further on.
    EXPECT_EQ(result.errorPosition, 4);
    EXPECT_EQ(result.status, 0);
}

TEST_F(SearchFixture, EscStopsTheSearchAndOnlyWhenStoppingIsEnabled) {
    SetBody(u"abc");
    CSearchOperation operation = Operation();
    // The poll stays set for the three calls below, so their last argument alone decides whether
    // Esc counts.
    operation.SetEscPoll([] { return true; });
    EXPECT_EQ(operation.SearchString(u"c", 0, 1, 1, true), search_code::kSearchStopped);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(operation.SearchString(u"c", 0, 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(operation.ReplaceStringAll(u"c", u"d", 0, 1, true), search_code::kReplaceStopped);
    EXPECT_EQ(Body(), u"abc");
}

TEST_F(SearchFixture, UseExpressionZeroSwitchesTheRulesOffForOneSearch) {
    SetBody(u"ABC");
    ASSERT_TRUE(SetSearchRules(engine.Get(), 0x8));
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SearchString(u"abc", 0, 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 1);
    // Same text and pattern, but the third argument is 0: without the engine's rules abc no longer
    // matches ABC. The rules must be back afterwards, since the fixture's operations share the
    // engine.
    EXPECT_EQ(operation.SearchString(u"abc", 0, 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(GetSearchRules(engine.Get()), 0x8u);
}

TEST_F(SearchFixture, ReplaceAllGoesOnBehindTheNewText) {
    SetBody(u"a-a-a");
    CSearchOperation operation = Operation();
    // The new text contains the pattern itself. A search resumed inside it would find the a just
    // written, again and again.
    EXPECT_EQ(operation.ReplaceStringAll(u"a", u"aa", 0, 1, false), search_code::kDone);
    EXPECT_EQ(Body(), u"aa-aa-aa");
    EXPECT_EQ(result.replaceCount, 3);
    EXPECT_EQ(result.status, 1);
}

TEST_F(SearchFixture, ReplaceAllOverManyChunksReplacesEveryHitOnce) {
    // Hits at uneven distances (some adjacent), over many chunks of the walk; the expected text
    // is made by a plain left-to-right scan.
    std::u16string text;
    uint32_t seed = 7;
    for (int32_t hit = 0; hit < 600; ++hit) {
        seed = seed * 1103515245u + 12345u;
        text.append((seed >> 16) % 23, u'。');
        text += u'文';
        // Every fortieth hit is 文文, whose second character has to be taken by the wildcard and
        // must not start a hit of its own. The cast is there because the sum is an int.
        text += hit % 40 == 0 ? u'文' : static_cast<char16_t>(u'あ' + hit % 40);
    }
    // A last 文 with nothing behind it for the wildcard is no hit; the scan below copies it
    // unchanged.
    text += u"文";
    std::u16string expected;
    int32_t hits = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'文' || at + 1 == text.size()) {
            expected += text[at];
            continue;
        }
        expected += u"《";
        expected += text[++at];
        expected += u"》";
        ++hits;
    }
    SetBody(text);
    CSearchOperation operation = Operation();
    // The escaped question mark puts back what the wildcard matched, without the 文: 文い becomes
    // 《い》.
    EXPECT_EQ(operation.ReplaceStringAll(u"文?", u"《\\?》", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, hits);
    EXPECT_EQ(Body(), expected);
}

TEST_F(SearchFixture, ReplaceAllWithAWildcardGroupInJapaneseText) {
    SetBody(u"東京都と京都府と大阪府");
    CSearchOperation operation = Operation();
    // The wildcard takes one character, 京 at 1 and again at 4, so 東 stays outside the first
    // bracket.
    EXPECT_EQ(operation.ReplaceStringAll(u"?都", u"[\\?]都", 0, 1, false), search_code::kDone);
    EXPECT_EQ(Body(), u"東[京]都と[京]都府と大阪府");
    EXPECT_EQ(result.replaceCount, 2);
}

TEST_F(SearchFixture, ReplaceAllIsOneUndoStep) {
    SetBody(u"ab-ab-abc");
    // Closes the step that holds the inserted body, so that the undo below takes back the
    // replacements alone.
    document.Journal().StoreUndoStep();
    CSearchOperation operation = Operation();
    ASSERT_EQ(operation.ReplaceStringAll(u"ab", u"XYZ", 0, 1, false), search_code::kDone);
    ASSERT_EQ(Body(), u"XYZ-XYZ-XYZc");
    document.Journal().StoreUndoStep();
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Body(), u"ab-ab-abc");
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(Body(), u"XYZ-XYZ-XYZc");
}

TEST_F(SearchFixture, ReplaceAllWithoutAHitChangesNothing) {
    SetBody(u"abc");
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.ReplaceStringAll(u"x", u"y", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(Body(), u"abc");
}

TEST_F(SearchFixture, BackwardReplaceAllReplacesTheHitsBeforeTheCaret) {
    SetBody(u"ab ab ab");
    ASSERT_EQ(root.GetCaret().MoveToCharIndexQuiet(5), 1);
    CSearchOperation operation = Operation();
    // The hits cover 0-1, 3-4 and 6-7; with the caret at 5 the first two lie wholly before it.
    EXPECT_EQ(operation.ReplaceStringAll(u"ab", u"X", 1, 1, false), search_code::kDone);
    EXPECT_EQ(Body(), u"X X ab");
    EXPECT_EQ(result.replaceCount, 2);
}

TEST_F(SearchFixture, AScopedReplaceAllStaysInsideItsSpanAsTheSpanGrowsAndShrinks) {
    SetBody(u"ab ab ab ab");
    CSearchOperation operation = Operation();
    // The span [3, 8): the second and third "ab"; longer replacements move its end on.
    EXPECT_EQ(operation.ReplaceStringAllIn(u"ab", u"XYZ", 1, false, 0, 3, 8), search_code::kDone);
    // The first replacement adds one character, so the span's end goes from 8 to 9 and the next
    // hit now covers 7-8. With the end left at 8 that hit would reach past the span and be missed.
    EXPECT_EQ(Body(), u"ab XYZ XYZ ab");
    EXPECT_EQ(result.replaceCount, 2);
    // Shorter ones move it back: the text put in front loses its second and third "ab" alone.
    SetBody(u"ab ab ab ab");
    EXPECT_EQ(operation.ReplaceStringAllIn(u"ab", u"", 1, false, 0, 3, 8), search_code::kDone);
    // Two removals bring the end from 8 down to 4, while the fourth "ab" slides from 9 to 5. An
    // end still at 8 would take in that "ab" as well.
    EXPECT_EQ(Body(), u"ab   abab XYZ XYZ ab");
    EXPECT_EQ(result.replaceCount, 2);
}

TEST_F(SearchFixture, InCorrectionModeTheOldTextStaysMarkedDeletedAndTheNewOneMarkedInserted) {
    SetBody(u"old text");
    // Switched on after the body is in place, so that the replacement alone runs in correction
    // mode.
    site.correction = true;
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.ReplaceStringAll(u"old", u"new", 0, 1, false), search_code::kDone);
    const std::u16string body = Body();
    // Both texts stay, each inside a correction mark (kinds 65 and 66 at unit 4 of the item).
    EXPECT_NE(body.find(u"old"), std::u16string::npos);
    EXPECT_NE(body.find(u"new"), std::u16string::npos);
    std::vector<char16_t> kinds;
    // The bound is written as at + 4 because size() is unsigned: size() - 4 would wrap round for a
    // body shorter than four units.
    for (size_t at = 0; at + 4 < body.size(); ++at) {
        if (body[at] == 0x1C && body[at + 1] == 0) kinds.push_back(body[at + 4]);
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), char16_t{65}), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), char16_t{66}), kinds.end());
}

TEST_F(SearchFixture, StyleSearchFindsARunOfUnderlinedCharacters) {
    SetBody(u"ab cde fg");
    std::vector<CTextAttrRecord> records(3, CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : records) {
        record.Flags |= CTextAttrRecord::kUnderLinePresent | CTextAttrRecord::kNotBlank;
        record.LineKinds = 1;
    }
    ASSERT_NE(document.Body().SetCharAttrs(3, 3, records.data()), 0);
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SearchStyle(1, 0, 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.start, 3);
    EXPECT_EQ(result.end, 5);
    EXPECT_EQ(result.length, 3);
    EXPECT_EQ(result.style, 1);
    EXPECT_EQ(result.searchKind, 2);
}

TEST_F(SearchFixture, TheSpanTestAnswersWhetherTheSpanHoldsAHit) {
    SetBody(u"abc def");
    CSearchOperation operation = Operation();
    // Starts at -1, an answer neither check accepts, so the call has to write it.
    int32_t found = -1;
    int32_t start = 0;
    int32_t end = 0;
    EXPECT_EQ(operation.SearchDocument(u"de", 1, 0, 4, 6, 0, found, start, end), search_code::kDone);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(operation.SearchDocument(u"de", 1, 0, 0, 3, 0, found, start, end), search_code::kDone);
    EXPECT_EQ(found, 0);
    // With 4 as the third argument the hit's place is reported too, its end as one past the last
    // character: "de" covers 4-5 and gives 6.
    EXPECT_EQ(operation.SearchDocument(u"de", 1, 4, 2, -1, 0, found, start, end), search_code::kDone);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 6);
}

}  // namespace
}  // namespace vlk
