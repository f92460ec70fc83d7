// Selecting with the caret: the range types snapping their ends, the command-state flags of an
// open range, the range list merging what overlaps, a host's range by characters, and the
// highlight rectangles handed to the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/range_unit.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// Arrow codes of the caret's moves.
constexpr int32_t kMoveUp = 0;
constexpr int32_t kMoveDown = 1;
constexpr int32_t kMoveRight = 3;

// Keeps what the engine hands to the view: the rectangles of each range.
class HighlightLog final : public IEditViewSite {
public:
    // Replaces the owner's whole list instead of adding to it, so the log holds the highlight as
    // it stands now, not its history. The engine therefore has to pass all rectangles of a range
    // even when one changed.
    void ShowRangeHighlight(const void* owner, std::span<const CHighlightRect> rects, bool /*redraw*/) override {
        shown[owner].assign(rects.begin(), rects.end());
    }
    // Erasing the entry, rather than emptying its list, lets the tests read an empty map as no
    // highlight at all. An owner that was never shown is ignored.
    void RemoveRangeHighlight(const void* owner) override { shown.erase(owner); }
    // The result tells whether the view knows its papers; with lastShownPaper at 0 the range is
    // paper 0 alone, and with -1 the answer is false.
    bool GetShownPaperRange(int32_t& first, int32_t& last) const override {
        first = 0;
        last = lastShownPaper;
        return lastShownPaper >= 0;
    }
    void ScrollIntoView(int32_t page, const CALayoutRect& rect, int32_t hint, bool /*otherScroll*/) override {
        scrolls.push_back({page, rect, hint});
    }

    struct Scroll {
        int32_t page;
        CALayoutRect rect;
        int32_t hint;
    };
    // Keyed by the address of the rectangles object that owns the highlight, which is why the
    // tests look entries up with a CRangeRects pointer.
    std::map<const void*, std::vector<CHighlightRect>> shown;
    std::vector<Scroll> scrolls;
    int32_t lastShownPaper = -1;  // -1: the view tells no papers
};

class RangeSelectionTest : public CaretMoveFixture {
protected:
    void LoadWithView(const std::u16string& text) {
        Load(text);
        edit_->SetViewSite(&view_);
    }
    // Detaches the view before the base fixture tears down, so the engine keeps no pointer to
    // view_, which is destroyed ahead of the base part of the fixture. The null check covers a
    // test that ended before there was an edit object.
    void TearDown() override {
        if (edit_ != nullptr) edit_->SetViewSite(nullptr);
        CaretMoveFixture::TearDown();
    }
    // Needs a current range: the pointer is null once the range has been put among the pending
    // ones, and it is not checked here.
    const CRangeUnit& Current() { return *Caret().GetCurrentRange(); }
    std::pair<int32_t, int32_t> Chars(const CRangeUnit& unit) {
        return {unit.GetStartPos().CharIndex, unit.GetEndPos().CharIndex};
    }
    // Extends by count steps of a move code.
    void Extend(int32_t code, int32_t count) {
        // A refused step ends this helper but not the calling test, which then goes on with a
        // shorter range.
        for (int32_t i = 0; i < count; ++i) ASSERT_EQ(Caret().Move(code, CEditCaret::kSelectExtend), 1);
    }
    // The first and last line of the text's paragraph that holds a line, and that line's start
    // and end character indices.
    std::pair<int32_t, int32_t> LineChars(int32_t line) {
        CParaCursor cursor(edit_->GetLayoutState());
        EXPECT_EQ(cursor.SelectText(0), 1);
        EXPECT_EQ(cursor.SeekPara(line), line);
        return {cursor.GetParaStart(), cursor.GetParaStart() + cursor.GetParaLength()};
    }
    int32_t LastLine() {
        CParaCursor cursor(edit_->GetLayoutState());
        EXPECT_EQ(cursor.SelectText(0), 1);
        // An index, not a count: a text of four lines gives 3.
        return cursor.GetTable().GetLastParaIndex();
    }

    HighlightLog view_;
};

// A paragraph long enough to take several lines, then two short ones.
std::u16string SampleText() {
    // The first paragraph is 12 times 10 characters, so its break is character 120 and "short"
    // starts at 121.
    std::u16string text;
    for (int i = 0; i < 12; ++i) text += u"word word ";
    return text + u"\nshort\nlast";
}

TEST(RangeUnitCodes, EachTypeHasItsUnitCode) {
    // Indexed by range type. The loop runs to kLastType, so a new type needs its entry here too,
    // or the loop reads past the table.
    const int32_t codes[] = {1, 6, 2, 3, 4, 5, 20, 30};
    for (int32_t type = 0; type <= CRangeUnit::kLastType; ++type) {
        EXPECT_EQ(CRangeUnit::UnitCode(type), codes[type]) << type;
        EXPECT_EQ(CRangeUnit::TypeOfUnitCode(codes[type]), type);
    }
    EXPECT_EQ(CRangeUnit::UnitCode(8), -1);
    EXPECT_EQ(CRangeUnit::UnitCode(-1), -1);
    EXPECT_EQ(CRangeUnit::TypeOfUnitCode(7), -1);
}

TEST_F(RangeSelectionTest, EachTypeSnapsItsEndsToItsUnits) {
    LoadWithView(SampleText());
    ASSERT_GE(LastLine(), 3) << "the first paragraph takes several lines";
    const auto line1 = LineChars(1);
    const int32_t textEnd = LineChars(LastLine()).second;
    // The caret two items into line 1, the extent one item further.
    struct Case {
        int32_t type;
        std::pair<int32_t, int32_t> chars;
    };
    // Stepping back over the lines of "last" and "short" lands on the last line of the first
    // paragraph, however many lines that paragraph takes.
    const int32_t paraEnd = LineChars(LastLine() - 2).second;  // the first paragraph with its break
    const Case cases[] = {
        {CRangeUnit::kTypeCharacters, {line1.first + 2, line1.first + 3}},
        {CRangeUnit::kTypeLines, line1},
        {CRangeUnit::kTypeParagraphs, {0, paraEnd}},
        {CRangeUnit::kTypePages, {0, -2}},  // the whole page: to the end of its last line
        {CRangeUnit::kTypeToTextEnd, {line1.first, textEnd}},
        {CRangeUnit::kTypeWholeText, {0, textEnd}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Caret().MoveTo(2, 1, -1, -1, 0, 1), 1);
        // Kept as a copy, because the next move takes the caret on to the other end of the range.
        const CTextPos anchor = Caret().GetPosition();
        ASSERT_EQ(Caret().MoveTo(3, 1, -1, -1, 0, 1), 1);
        ASSERT_EQ(Caret().SetUpRange(c.type, anchor, Caret().GetPosition()), 1);
        ASSERT_TRUE(Caret().HasOpenRange()) << c.type;
        const auto chars = Chars(Current());
        EXPECT_EQ(chars.first, c.chars.first) << c.type;
        // A negative expected end stands for one that isn't fixed; the page case then only has to
        // reach the end of the first paragraph.
        if (c.chars.second >= 0) { EXPECT_EQ(chars.second, c.chars.second) << c.type; }
        if (c.type == CRangeUnit::kTypePages) { EXPECT_GE(chars.second, paraEnd); }
        // Drops the range so that the next type is set up from nothing instead of on top of this
        // one.
        Caret().DropCurrentRange();
    }
}

TEST_F(RangeSelectionTest, AWordRangeGrowsByWholeWordsAndNeverBelowTheFirst) {
    LoadWithView(u"ab cd ef gh");
    // The text is a single line, so item and character numbers agree: "cd" is 3 and 4, its blank
    // 5, and "ef" starts at 6. The anchor is 4, inside "cd".
    ASSERT_EQ(Caret().MoveTo(4, 0, -1, -1, 0, 1), 1);
    const CTextPos inWord = Caret().GetPosition();
    ASSERT_EQ(Caret().MoveTo(5, 0, -1, -1, 0, 1), 1);
    ASSERT_EQ(Caret().SetUpRange(CRangeUnit::kTypeWords, inWord, Caret().GetPosition()), 1);
    EXPECT_EQ(Chars(Current()), (std::pair{3, 6})) << "the word with the blank after it";
    Extend(kMoveRight, 2);
    // Two steps take the caret from 5 to 7, inside "ef", and the end snaps past the blank at 8, to
    // 9.
    EXPECT_EQ(Chars(Current()), (std::pair{3, 9}));
    // Back before the anchor: the first word stays in.
    ASSERT_EQ(Caret().MoveTo(1, 0, -1, -1, 0, 1), 1);
    // The move alone does not ask for a longer range; this call carries it to the caret. Item 1
    // lies in "ab", so the start becomes 0, while the end stays at 6 to keep "cd" whole.
    Caret().ExtendRangeToCaret();
    EXPECT_EQ(Chars(Current()), (std::pair{0, 6}));
}

TEST_F(RangeSelectionTest, EndsInOneItemSetUpAnEmptyRangeAndToTheEndRangesNeverChange) {
    LoadWithView(SampleText());
    // Both ends are at the caret, so the range exists and can be queried but covers nothing yet.
    ASSERT_EQ(Caret().BeginRange(CRangeUnit::kTypeCharacters), 1);
    EXPECT_EQ(Current().GetState(), CRangeUnit::kSetUp);
    EXPECT_FALSE(Current().IsOpen());
    EXPECT_FALSE(Control().TestStatusFlag(2));
    EXPECT_TRUE(Control().TestStatusFlag(8));
    EXPECT_TRUE(view_.shown.empty()) << "nothing to highlight";

    ASSERT_EQ(Caret().SetUpRange(CRangeUnit::kTypeToTextEnd, Caret().GetPosition(), Caret().GetPosition()), 1);
    const auto before = Chars(Current());
    // Extend also checks that the move itself succeeds, so the caret did go down and only the
    // range stayed put.
    Extend(kMoveDown, 1);
    EXPECT_EQ(Chars(Current()), before);
}

TEST_F(RangeSelectionTest, AnOpenRangeSetsTheFlagsOfATextRangeAndSeveralLines) {
    LoadWithView(SampleText());
    // Drops what was logged before, so the comparison below sees just the events of the one
    // extending step.
    log_.events.clear();
    ASSERT_EQ(Caret().Move(kMoveRight, CEditCaret::kSelectExtend), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}})) << "the range opened";
    for (const int32_t flag : {2, 10}) EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
    for (const int32_t flag : {8, 34, 41}) EXPECT_FALSE(Control().TestStatusFlag(flag)) << flag;
    Extend(kMoveDown, 1);
    EXPECT_TRUE(Control().TestStatusFlag(34)) << "several lines";
    Extend(kMoveUp, 1);
    EXPECT_FALSE(Control().TestStatusFlag(34)) << "one line again";
    // Ending moves the range into the list; flags 2 and 10 stay set, because a listed range counts
    // as well as an open one.
    EXPECT_EQ(Caret().EndRange(), 1);
    EXPECT_EQ(edit_->GetRanges().GetCount(), 1);
    EXPECT_TRUE(Control().TestStatusFlag(2));
    EXPECT_TRUE(Control().TestStatusFlag(10));
}

TEST_F(RangeSelectionTest, OverlappingRangesMergeAndTouchingOnesStayTwo) {
    LoadWithView(u"abcdefghij\nklmnop");
    CEditRange& ranges = edit_->GetRanges();
    ASSERT_EQ(ranges.AddSpan(0, 2, 5, CRangeUnit::kTypeCharacters), 1);
    // The end is exclusive, so 2 to 5 and 5 to 7 share no character.
    ASSERT_EQ(ranges.AddSpan(0, 5, 7, CRangeUnit::kTypeCharacters), 1);
    EXPECT_EQ(ranges.GetCount(), 2) << "touching ranges stay two";
    // 4 to 6 shares character 4 with the first range and 5 with the second, so all three become
    // one range from 2 to 7.
    ASSERT_EQ(ranges.AddSpan(0, 4, 6, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(ranges.GetCount(), 1);
    EXPECT_EQ(Chars(*ranges.GetItem(0)), (std::pair{2, 7}));
    EXPECT_EQ(ranges.GetSavedCount(), 2);
    EXPECT_EQ(view_.shown.size(), 1u) << "the merged ranges' highlights went";
    // A line range over the second line stays apart from the first line's characters.
    ASSERT_EQ(ranges.AddSpan(0, 12, 13, CRangeUnit::kTypeLines), 1);
    EXPECT_EQ(Chars(*ranges.GetItem(1)), (std::pair{11, 17}));
    // Refusals: an empty span, a span outside the text, a box range, an unknown type.
    EXPECT_EQ(ranges.AddSpan(0, 3, 3, 0), 0);
    EXPECT_EQ(ranges.AddSpan(0, 100, 120, 0), 0);
    EXPECT_EQ(ranges.AddSpan(0, 1, 2, CRangeUnit::kTypeRectangle), 0);
    EXPECT_EQ(ranges.AddSpan(0, 1, 2, 8), 0);
    EXPECT_EQ(ranges.GetCount(), 2);
}

TEST_F(RangeSelectionTest, ThePendingRangesAreListedAtTheNextEnd) {
    LoadWithView(u"abcdefghij");
    Extend(kMoveRight, 2);
    ASSERT_EQ(Caret().EndRangePending(), 1);
    EXPECT_EQ(edit_->GetRanges().GetPendingCount(), 1);
    // Putting the range among the pending ones takes it away from the caret, so a second call
    // right after finds nothing to put there.
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(Caret().EndRangePending(), 0) << "nothing to put there";
    // The plain step leaves a gap between the two ranges. Without it the second would start where
    // the first ends, and the strict comparison of their ends below would fail.
    ASSERT_EQ(Caret().Move(kMoveRight, CEditCaret::kSelectPlain), 1);
    Extend(kMoveRight, 2);
    ASSERT_EQ(Caret().EndRangePending(), 1);
    ASSERT_EQ(edit_->GetRanges().GetPendingCount(), 2);
    // There is no current range at this point; ending still succeeds, because it lists the two
    // pending ones.
    EXPECT_EQ(Caret().EndRange(), 1);
    EXPECT_EQ(edit_->GetRanges().GetPendingCount(), 0);
    ASSERT_EQ(edit_->GetRanges().GetCount(), 2);
    EXPECT_LT(Chars(*edit_->GetRanges().GetItem(0)).second, Chars(*edit_->GetRanges().GetItem(1)).first)
        << "listed in the order they waited";
    EXPECT_EQ(edit_->GetRanges().AddRange(nullptr), 0);
}

TEST_F(RangeSelectionTest, OneItemMoreReplacesOnlyTheLastRectangle) {
    LoadWithView(SampleText());
    // Moves the anchor off the start of the line, so that the first rectangle starts further right
    // than the second; the comparison of the left edges below needs this.
    ASSERT_EQ(Caret().Move(kMoveRight, CEditCaret::kSelectPlain), 1);
    Extend(kMoveRight, 1);
    Extend(kMoveDown, 1);
    const CRangeRects* rects = Current().GetRects();
    ASSERT_NE(rects, nullptr);
    ASSERT_EQ(rects->GetRectangles().size(), 2u);
    // A copy, because the next step changes the list in place while the rects pointer goes on
    // naming the same object.
    const std::vector<CHighlightRect> before = rects->GetRectangles();
    Extend(kMoveRight, 1);
    // Two rectangles are kept but just one is worked out: only the line that holds the moving end
    // can have changed.
    EXPECT_EQ(rects->GetComputedCount(), 1);
    ASSERT_EQ(rects->GetRectangles().size(), 2u);
    EXPECT_EQ(rects->GetRectangles()[0], before[0]);
    EXPECT_GT(rects->GetRectangles()[1].Rect.Right, before[1].Rect.Right) << "the last line's rectangle grew";
    // The view gets the full list, not just the rectangle that changed.
    EXPECT_EQ(view_.shown.at(rects), rects->GetRectangles());
    // The first line's rectangle starts at the anchor's item, the second at the line's start.
    EXPECT_GT(before[0].Rect.Left, before[1].Rect.Left);
    EXPECT_GT(before[0].Rect.Width(), 0);
    EXPECT_GT(before[0].Rect.Height(), 0);
    // Dropping the range takes its highlight off the view.
    Caret().DropCurrentRange();
    EXPECT_TRUE(view_.shown.empty());
}

TEST_F(RangeSelectionTest, TheWholeTextIsHighlightedOnTheShownPapersOnly) {
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"line\n";
    LoadWithView(text);
    // Has to be set before the range is set up, since the rectangles are worked out then.
    view_.lastShownPaper = 0;
    ASSERT_EQ(Caret().SetUpRange(CRangeUnit::kTypeWholeText, Caret().GetPosition(), Caret().GetPosition()), 1);
    const CRangeRects* rects = Current().GetRects();
    ASSERT_NE(rects, nullptr);
    EXPECT_TRUE(rects->IsIncomplete());
    const size_t shownLines = rects->GetRectangles().size();
    EXPECT_GT(shownLines, 0u);
    EXPECT_LT(shownLines, 200u) << "the lines of the later papers are left out";
    for (const CHighlightRect& rect : rects->GetRectangles()) EXPECT_EQ(rect.Page, 0);
    // Without a view that tells its papers every line is there.
    Caret().DropCurrentRange();
    view_.lastShownPaper = -1;
    ASSERT_EQ(Caret().SetUpRange(CRangeUnit::kTypeWholeText, Caret().GetPosition(), Caret().GetPosition()), 1);
    EXPECT_FALSE(Current().GetRects()->IsIncomplete());
    // The 200 breaks make 201 lines; the empty line after the last break gets a rectangle too.
    EXPECT_EQ(Current().GetRects()->GetRectangles().size(), 201u);
}

TEST_F(RangeSelectionTest, AToTheEndHighlightMarksThePaintedLinesAndRedoesOneLineOnRequest) {
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"line\n";
    LoadWithView(text);
    view_.lastShownPaper = 0;
    ASSERT_EQ(Caret().SetUpRange(CRangeUnit::kTypeWholeText, Caret().GetPosition(), Caret().GetPosition()), 1);
    // The caret hands its range out as const, while updating a line changes the object.
    auto* rects = const_cast<CRangeRects*>(Current().GetRects());
    ASSERT_NE(rects, nullptr);
    const int32_t shown = static_cast<int32_t>(rects->GetRectangles().size());
    EXPECT_TRUE(rects->IsLinePainted(0));
    EXPECT_TRUE(rects->IsLinePainted(shown - 1));
    EXPECT_FALSE(rects->IsLinePainted(shown)) << "a line of a later paper is not painted";
    EXPECT_FALSE(rects->IsLinePainted(-1));

    // A line below the shown ones is added alone and marked; the others stay as they were.
    const CTextPos start = Current().GetStartPos();
    const CTextPos end = Current().GetEndPos();
    const std::vector<CHighlightRect> before = rects->GetRectangles();
    ASSERT_EQ(rects->UpdateLineRect(CRangeRects::kKindToEnd, start, end, shown + 5), 1);
    EXPECT_EQ(rects->GetComputedCount(), 1);
    EXPECT_TRUE(rects->IsLinePainted(shown + 5));
    ASSERT_EQ(rects->GetRectangles().size(), before.size() + 1);
    EXPECT_EQ(rects->GetRectangles()[0], before[0]);
    EXPECT_EQ(view_.shown.at(rects), rects->GetRectangles());
    // Other kinds, and lines outside the text or before the range, are refused.
    for (const auto& [kind, line] : {std::pair{0, 1}, std::pair{6, 1}, std::pair{4, 500}, std::pair{4, -1}}) {
        EXPECT_EQ(rects->UpdateLineRect(kind, start, end, line), 0) << kind << " " << line;
    }
    EXPECT_EQ(rects->GetRectangles().size(), before.size() + 1);
}

TEST(LineBitmap, OneBitPerLineGrowingByWordsAsLinesAreSet) {
    CLineBitmap bitmap;
    EXPECT_FALSE(bitmap.Test(0));
    bitmap.Set(-3);
    // A negative line is ignored and does not make the bitmap grow.
    EXPECT_EQ(bitmap.GetWordCount(), 0u);
    for (const int32_t line : {0, 15, 16, 47}) bitmap.Set(line);
    // Words hold 16 lines each: 47 is 2 times 16 plus 15, so words 0 to 2 are needed.
    EXPECT_EQ(bitmap.GetWordCount(), 3u) << "line 47 is bit 15 of word 2";
    for (const int32_t line : {0, 15, 16, 47}) EXPECT_TRUE(bitmap.Test(line)) << line;
    for (const int32_t line : {1, 17, 46, 48, 1000}) EXPECT_FALSE(bitmap.Test(line)) << line;
    bitmap.Clear();
    EXPECT_FALSE(bitmap.Test(0));
}

TEST_F(RangeSelectionTest, TheItemCountCacheHoldsTwentyLinesAndReplacesTheOldestFirst) {
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"line\n";
    LoadWithView(text);
    Extend(kMoveRight, 1);
    auto* unit = const_cast<CRangeUnit*>(&Current());
    const CRangeRects* rects = unit->GetRects();
    ASSERT_NE(rects, nullptr);
    // Setting up the range has already counted lines, so the checks below compare with this number
    // instead of with zero.
    const int32_t counted = rects->GetCountedLines();
    for (int32_t line = 1; line <= 20; ++line) EXPECT_EQ(unit->GetLineItemCount(line), 5) << line;
    // Line 0 went out for line 20; lines 1-19 are still kept.
    EXPECT_EQ(rects->GetCountedLines(), counted + 20);
    for (int32_t line = 1; line <= 19; ++line) static_cast<void>(unit->GetLineItemCount(line));
    EXPECT_EQ(rects->GetCountedLines(), counted + 20);
    static_cast<void>(unit->GetLineItemCount(21));
    static_cast<void>(unit->GetLineItemCount(1));
    EXPECT_EQ(rects->GetCountedLines(), counted + 22) << "line 21 took line 1's slot";
    EXPECT_EQ(unit->GetLineItemCount(-1), -1);
}

TEST_F(RangeSelectionTest, ARangeTypeChangeReportsItsUnitCodeAndRespectsTheEnabledUnits) {
    LoadWithView(SampleText());
    Extend(kMoveRight, 2);
    EXPECT_EQ(Caret().SetRangeType(CRangeUnit::kTypeLines), 1);
    EXPECT_EQ(Caret().GetRangeType(), CRangeUnit::kTypeLines);
    EXPECT_EQ(Chars(Current()).first, 0);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    // The mask has one bit for each range type, at the position of the type's number.
    Caret().SetEnabledUnits(1u << CRangeUnit::kTypeCharacters);
    EXPECT_EQ(Caret().SetRangeType(CRangeUnit::kTypeParagraphs), 0);
    EXPECT_EQ(Caret().GetRangeType(), CRangeUnit::kTypeLines) << "a type the mask leaves out changes nothing";
    // An empty mask sets no limit: the paragraph type refused just above is now accepted.
    Caret().SetEnabledUnits(0);
    EXPECT_EQ(Caret().SetRangeType(CRangeUnit::kTypeParagraphs), 1);
    EXPECT_TRUE(Control().TestStatusFlag(42)) << "range selection";
}

TEST_F(RangeSelectionTest, ASearchHitIsHighlightedFromItsCharacterIndicesAndScrolledIntoView) {
    LoadWithView(u"abcde\nfghij\nklmno");
    CParaCursor cursor(edit_->GetLayoutState());
    CRangeRects rects(*edit_, cursor);
    EXPECT_EQ(rects.HighlightTextSpan(0, 2, -1, 0), 0);
    EXPECT_EQ(rects.HighlightTextSpan(0, -1, 3, 0), 0);
    EXPECT_EQ(rects.HighlightTextSpan(0, 2, 400, 0), 0) << "past the text";
    // A refused span must leave no trace: nothing highlighted and nothing scrolled.
    EXPECT_TRUE(view_.shown.empty());
    EXPECT_TRUE(view_.scrolls.empty());
    // From the third character of line 0 to the third of line 1, scrolled with hint 2.
    ASSERT_EQ(rects.HighlightTextSpan(0, 2, 8, 2), 1);
    EXPECT_EQ(rects.GetKind(), CRangeRects::kKindChars);
    ASSERT_EQ(rects.GetRectangles().size(), 2u);
    EXPECT_EQ(view_.shown.at(&rects), rects.GetRectangles());
    // Two rectangles, yet one scroll request, for the first of them.
    ASSERT_EQ(view_.scrolls.size(), 1u);
    EXPECT_EQ(view_.scrolls[0].hint, 2);
    EXPECT_EQ(view_.scrolls[0].rect, rects.GetRectangles()[0].Rect) << "the hit's part of its first line";
    EXPECT_GT(rects.GetRectangles()[0].Rect.Left, rects.GetRectangles()[1].Rect.Left);
}

TEST_F(RangeSelectionTest, ASpanListShowsOneRectangleForEachPartOfALine) {
    LoadWithView(u"abcde\nfghij\nklmno");
    CParaCursor cursor(edit_->GetLayoutState());
    CRangeRects rects(*edit_, cursor);
    CHighlightSpanList list;
    list.Add(0, 1, 3);
    list.Add(2, 0, 99);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(2), nullptr);
    ASSERT_EQ(rects.ShowSpanList(Caret().GetPosition(), list), 1);
    EXPECT_EQ(rects.GetKind(), CRangeRects::kKindSpans);
    ASSERT_EQ(rects.GetRectangles().size(), 2u);
    EXPECT_EQ(view_.shown.at(&rects), rects.GetRectangles());
    const CALayoutRect& part = rects.GetRectangles()[0].Rect;
    const CALayoutRect& line = rects.GetRectangles()[1].Rect;
    EXPECT_GT(part.Left, line.Left) << "the first part starts at item 1";
    EXPECT_LT(part.Width(), line.Width()) << "two items against the whole line";
    EXPECT_GT(line.Top, part.Top);
    // A span whose line the text does not have shows nothing new.
    list.Clear();
    list.Add(40, 0, 1);
    EXPECT_EQ(rects.ShowSpanList(Caret().GetPosition(), list), 0);
}

TEST_F(RangeSelectionTest, VerticalLinesAreHighlightedAcrossTheirColumns) {
    CLayoutStyleSheet* sheet = GetDocumentModel(Control())->GetStyleSheet();
    CDocPageLayout layout{};
    // Starts from the sheet's present layout, so that only the text flow differs. It is set before
    // the text is loaded, which is then laid out in vertical lines.
    CopyDocPageLayout(layout, sheet->DocPageLayout());
    layout.TextFlow = 1;
    ASSERT_NE(sheet->SetDocPageLayout(layout, 0), 0);
    LoadWithView(u"abcde\nfghij");
    ASSERT_EQ(Caret().Move(kMoveRight, CEditCaret::kSelectPlain), 1);
    Extend(kMoveRight, 9);
    const std::vector<CHighlightRect>& rects = Current().GetRects()->GetRectangles();
    ASSERT_EQ(rects.size(), 2u);
    for (const CHighlightRect& rect : rects) {
        EXPECT_GT(rect.Rect.Height(), rect.Rect.Width()) << "a column of characters";
    }
    EXPECT_LT(rects[1].Rect.Right, rects[0].Rect.Right) << "the next line stands to the left";
    EXPECT_GT(rects[0].Rect.Top, rects[1].Rect.Top) << "the first line's part starts at its second character";
}

}  // namespace
}  // namespace vlk::testing
