// Listed ranges follow later edits through their marks in the document's range table; merging
// reads the marks as the edits left them; a unit lets its mark go with it. Where a range may
// begin: the document's lock bit, range selection on lines not laid out, the range shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/range_unit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_range_table.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using Span = std::pair<int32_t, int32_t>;

class LockSite final : public IEditDocumentSite {
public:
    uint32_t state = 0;
    uint32_t StateWord() const override { return state; }
};

class RangeMarksTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        Load(u"abcdefghij\nklmnop\nqrst");
        edit_->SetDocumentSite(&site_);
    }
    void TearDown() override {
        if (edit_ != nullptr) edit_->SetDocumentSite(nullptr);
        CaretMoveFixture::TearDown();
    }
    CEditRange& Ranges() { return edit_->GetRanges(); }
    CTextRangeTable* Table() {
        return edit_->GetLayoutState().GetTextStores().GetTextDocument()->GetRangeTable(0);
    }
    static Span Chars(const CRangeUnit& unit) { return {unit.GetStartPos().CharIndex, unit.GetEndPos().CharIndex}; }
    // Edits the body text as the edit primitives do (the lines laid out again), not as typing
    // does (typing drops the listed ranges).
    void Insert(int32_t pos, const std::u16string& units) {
        CParaCursor cursor(edit_->GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_GE(cursor.SeekCharIndex(pos), 0);
        ASSERT_EQ(cursor.InsertChars(pos, static_cast<int32_t>(units.size()), units.data(), true),
                  static_cast<int32_t>(units.size()));
    }
    void Delete(int32_t pos, int32_t n) {
        CParaCursor cursor(edit_->GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_GE(cursor.SeekCharIndex(pos), 0);
        ASSERT_EQ(cursor.DeleteChars(pos, n, true), n);
    }

    LockSite site_;
};

// Ordered ranges are listed as they are, marked; ranges out of order, or meeting a listed one,
// are merged as single admissions are.
TEST_F(RangeMarksTest, OrderedRangesAreListedAsTheyAreUnlessTheyMeetOthers) {
    const auto made = [this](const std::vector<Span>& spans) {
        std::vector<std::unique_ptr<CRangeUnit>> units;
        for (const auto& [start, end] : spans) {
            std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(*edit_);
            EXPECT_EQ(unit->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end), 1);
            EXPECT_EQ(unit->Finish(false), 1);
            units.push_back(std::move(unit));
        }
        units.push_back(nullptr);
        return units;
    };
    const auto listed = [this] {
        std::vector<Span> spans;
        for (int32_t i = 0; i < Ranges().GetCount(); ++i) {
            spans.push_back(Chars(*Ranges().GetItem(i)));
            EXPECT_NE(Ranges().GetItem(i)->GetMarkId(), CRangeUnit::kNoMark);
        }
        return spans;
    };
    struct Case {
        std::vector<Span> before;
        std::vector<Span> added;
        std::vector<Span> after;
    };
    const Case cases[] = {
        {{}, {{1, 3}, {3, 5}, {7, 8}}, {{1, 3}, {3, 5}, {7, 8}}},      // forward, touching stay two
        {{}, {{7, 8}, {3, 5}, {1, 3}}, {{7, 8}, {3, 5}, {1, 3}}},      // backward
        {{{4, 6}}, {{1, 3}, {5, 8}}, {{1, 3}, {4, 8}}},                // a listed one in the span
        {{{12, 14}}, {{1, 3}, {5, 8}}, {{12, 14}, {1, 3}, {5, 8}}},    // a listed one outside it
        {{}, {{1, 4}, {3, 6}}, {{1, 6}}},                              // overlapping each other
        {{}, {{1, 3}, {7, 8}, {4, 5}}, {{1, 3}, {7, 8}, {4, 5}}},      // out of order
    };
    for (const Case& c : cases) {
        static_cast<void>(Ranges().MoveAllToSaved());
        for (const auto& [start, end] : c.before) ASSERT_EQ(Ranges().AddSpan(0, start, end, CRangeUnit::kTypeCharacters), 1);
        int32_t last = -1;
        const int32_t count = Ranges().AddOrderedRanges(made(c.added), last);
        EXPECT_EQ(count, static_cast<int32_t>(c.added.size())) << c.added.size();
        EXPECT_EQ(last, count - 1);
        EXPECT_EQ(listed(), c.after);
    }
    // Marked: the listed ranges follow an edit before them.
    Insert(0, u"xx");
    ASSERT_NE(Ranges().GetItem(2, true), nullptr);
    EXPECT_EQ(Chars(*Ranges().GetItem(2, true)), (Span{6, 7}));
}

TEST_F(RangeMarksTest, AListedRangeFollowsTheEditsBeforeAndInsideIt) {
    ASSERT_EQ(Ranges().AddSpan(0, 4, 6, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 12, 14, CRangeUnit::kTypeCharacters), 1);
    ASSERT_NE(Ranges().GetItem(0)->GetMarkId(), CRangeUnit::kNoMark);
    struct Step {
        int32_t pos;
        int32_t inserted;  // units inserted at pos; negative: deleted from pos
        Span first;
        Span second;
    };
    const Step steps[] = {
        {1, 2, {6, 8}, {14, 16}},    // before both
        {7, 3, {6, 11}, {17, 19}},   // inside the first
        {0, -3, {3, 8}, {14, 16}},   // before both, taken out
        {16, 1, {3, 8}, {14, 16}},   // at the second's end: not inside it
    };
    for (const Step& s : steps) {
        if (s.inserted > 0) {
            Insert(s.pos, std::u16string(static_cast<size_t>(s.inserted), u'x'));
        } else {
            Delete(s.pos, -s.inserted);
        }
        const CRangeUnit* first = Ranges().GetItem(0, true);
        const CRangeUnit* second = Ranges().GetItem(1, true);
        ASSERT_NE(first, nullptr) << s.pos;
        ASSERT_NE(second, nullptr) << s.pos;
        EXPECT_EQ(Chars(*first), s.first) << s.pos;
        EXPECT_EQ(Chars(*second), s.second) << s.pos;
    }
    // The positions come from the indices: the second range still lies in line 1.
    EXPECT_EQ(Ranges().GetItem(1)->GetStartPos().Line, 1);
    EXPECT_EQ(Ranges().GetItem(1)->GetEndPos().Line, 1);
}

TEST_F(RangeMarksTest, ARangeAfterTheEditedLineStandsWhereAFreshOneWould) {
    // Ranges in the second and third lines; edits in the first move them along unchanged.
    ASSERT_EQ(Ranges().AddSpan(0, 12, 15, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 19, 21, CRangeUnit::kTypeCharacters), 1);
    for (const int32_t inserted : {1, 2, -3}) {
        if (inserted > 0) {
            Insert(1, std::u16string(static_cast<size_t>(inserted), u'x'));
        } else {
            Delete(1, -inserted);
        }
        EXPECT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
        ASSERT_EQ(Ranges().GetCount(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            const CRangeUnit& unit = *Ranges().GetItem(i);
            std::unique_ptr<CRangeUnit> fresh = CRangeUnit::Make(*edit_);
            ASSERT_NE(fresh, nullptr);
            ASSERT_EQ(fresh->BeginSpan(CRangeUnit::kTypeCharacters, 0, unit.GetStartPos().CharIndex,
                                       unit.GetEndPos().CharIndex),
                      1);
            EXPECT_EQ(unit.GetStartPos(), fresh->GetStartPos()) << inserted << " " << i;
            EXPECT_EQ(unit.GetEndPos(), fresh->GetEndPos()) << inserted << " " << i;
        }
    }
    EXPECT_EQ(Chars(*Ranges().GetItem(0)), (Span{12, 15}));
    EXPECT_EQ(Chars(*Ranges().GetItem(1)), (Span{19, 21}));
}

// Whether a range follows an edit by shifting or is derived again, it ends up with the ends and
// rectangles a fresh range over its characters has: after edits that leave its lines as they
// were, that lay them out anew or move them down, and after the view changed.
TEST_F(RangeMarksTest, ARangeAfterAnEditHasTheEndsAndRectanglesOfAFreshOne) {
    ASSERT_EQ(Ranges().AddSpan(0, 12, 15, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 13 + 6, 13 + 8, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 8, 12, CRangeUnit::kTypeCharacters), 1);
    struct Step {
        const char* what;
        int32_t pos;
        std::u16string inserted;  // empty: one unit deleted
        bool draft;
    };
    const Step steps[] = {
        {"characters before the lines", 1, u"xy", false},
        {"again, the lines left as they were", 2, u"z", false},
        {"a unit taken out before them", 0, u"", false},
        {"a paragraph break moving them down", 3, u"\n", false},
        {"in the draft view", 1, u"w", true},
        {"back in the page view", 1, u"v", false},
    };
    for (const Step& s : steps) {
        edit_->SetDraftView(s.draft);
        if (s.inserted.empty()) {
            Delete(s.pos, 1);
        } else {
            Insert(s.pos, s.inserted);
        }
        ASSERT_EQ(Ranges().UpdateAfterEdit(nullptr), 1) << s.what;
        ASSERT_EQ(Ranges().GetCount(), 3) << s.what;
        for (int32_t i = 0; i < Ranges().GetCount(); ++i) {
            const CRangeUnit& unit = *Ranges().GetItem(i);
            std::unique_ptr<CRangeUnit> fresh = CRangeUnit::Make(*edit_);
            ASSERT_NE(fresh, nullptr);
            ASSERT_EQ(fresh->BeginSpan(CRangeUnit::kTypeCharacters, 0, unit.GetStartPos().CharIndex,
                                       unit.GetEndPos().CharIndex),
                      1);
            EXPECT_EQ(unit.GetStartPos(), fresh->GetStartPos()) << s.what << " " << i;
            EXPECT_EQ(unit.GetEndPos(), fresh->GetEndPos()) << s.what << " " << i;
            ASSERT_NE(unit.GetRects(), nullptr);
            EXPECT_EQ(unit.GetRects()->GetRectangles(), fresh->GetRects()->GetRectangles()) << s.what << " " << i;
        }
    }
    EXPECT_EQ(Chars(*Ranges().GetItem(0)), (Span{17, 20}));
}

TEST_F(RangeMarksTest, AnEditInsideOneLineOfARangeRedrawsThatLineAlone) {
    // A range over all three lines; the caret stands in the middle line, where the edits go.
    ASSERT_EQ(Ranges().AddSpan(0, 2, 20, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Caret().MoveTo(2, 1, -1, -1, 0, 1), 1);
    // A range re-derived once in full knows its lines from then on.
    ASSERT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
    const auto rectsOf = [](const CRangeUnit& unit) { return unit.GetRects()->GetRectangles(); };
    const std::vector<CHighlightRect> before = rectsOf(*Ranges().GetItem(0));
    ASSERT_EQ(before.size(), 3u);
    struct Step {
        int32_t inserted;  // negative: deleted
        int32_t computed;  // rectangles computed again
        Span chars;
    };
    for (const Step& s : {Step{2, 1, {2, 22}}, Step{-1, 1, {2, 21}}}) {
        if (s.inserted > 0) {
            Insert(13, std::u16string(static_cast<size_t>(s.inserted), u'x'));
        } else {
            Delete(13, -s.inserted);
        }
        ASSERT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
        const CRangeUnit& unit = *Ranges().GetItem(0);
        EXPECT_EQ(Chars(unit), s.chars) << s.inserted;
        EXPECT_EQ(unit.GetRects()->GetComputedCount(), s.computed) << s.inserted;
        std::unique_ptr<CRangeUnit> fresh = CRangeUnit::Make(*edit_);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fresh->BeginSpan(CRangeUnit::kTypeCharacters, 0, s.chars.first, s.chars.second), 1);
        EXPECT_EQ(unit.GetEndPos(), fresh->GetEndPos()) << s.inserted;
        EXPECT_EQ(rectsOf(unit), rectsOf(*fresh)) << "the same rectangles as a fresh range, " << s.inserted;
    }
    EXPECT_GT(rectsOf(*Ranges().GetItem(0))[1].Rect.Width(), before[1].Rect.Width()) << "the middle line grew";
    EXPECT_EQ(rectsOf(*Ranges().GetItem(0))[0], before[0]);
    EXPECT_EQ(rectsOf(*Ranges().GetItem(0))[2], before[2]);

    // An edit on an end line takes the full way: every line is computed again.
    Insert(19, u"y");
    ASSERT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
    EXPECT_EQ(Chars(*Ranges().GetItem(0)), (Span{2, 22}));
    EXPECT_EQ(Ranges().GetItem(0)->GetRects()->GetComputedCount(), 3);
}

TEST_F(RangeMarksTest, ARangeWhoseTextWentIsTakenOffAfterTheEdit) {
    ASSERT_EQ(Ranges().AddSpan(0, 2, 4, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 6, 8, CRangeUnit::kTypeCharacters), 1);
    const CRangeUnit* gone = Ranges().GetItem(0);
    Delete(1, 4);
    EXPECT_EQ(Ranges().GetItem(0, true), nullptr);
    log_.events.clear();
    // The edited range goes to the saved list; another range that no longer resolves would stay.
    EXPECT_EQ(Ranges().UpdateAfterEdit(gone), 1);
    ASSERT_EQ(Ranges().GetCount(), 1);
    EXPECT_EQ(Ranges().GetSavedCount(), 1);
    EXPECT_EQ(Chars(*Ranges().GetItem(0, true)), (Span{2, 4}));
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    // Held updates do nothing.
    Delete(2, 2);
    Ranges().SetUpdateState(1);
    EXPECT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
    EXPECT_EQ(Ranges().GetCount(), 1);
    Ranges().SetUpdateState(0);
    EXPECT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
    EXPECT_EQ(Ranges().GetCount(), 0);
}

TEST_F(RangeMarksTest, AHeldUpdateWaitsUntilTheHoldEnds) {
    struct Case {
        int16_t hold;
        int32_t startAfterRelease;  // where the range stands once the hold ends
    };
    const Case cases[] = {
        {CEditRange::kUpdatesHeld, 3},
        {CEditRange::kUpdatesLumped, 3},
        {CEditRange::kUpdatesHeldQuietly, 2},  // ended without the held update
    };
    for (const Case& c : cases) {
        static_cast<void>(Ranges().MoveAllToSaved());
        Ranges().ReleaseSaved();
        ASSERT_EQ(Ranges().AddSpan(0, 2, 4, CRangeUnit::kTypeCharacters), 1);
        Ranges().PutUpdateState(c.hold);
        Ranges().PutUpdateState(3);  // not a state: nothing changes
        EXPECT_EQ(Ranges().GetUpdateState(), c.hold);
        Insert(0, u"x");
        EXPECT_EQ(Ranges().UpdateAfterEdit(nullptr), 1);
        EXPECT_EQ(Ranges().GetItem(0)->GetStartPos().CharIndex, 2) << c.hold;
        Ranges().PutUpdateState(0);
        EXPECT_EQ(Ranges().GetUpdateState(), 0);
        EXPECT_EQ(Ranges().GetItem(0)->GetStartPos().CharIndex, c.startAfterRelease) << c.hold;
    }
}

TEST_F(RangeMarksTest, ARangeReadDuringAHoldIsHighlightedWhereItStandsWhenTheHoldEnds) {
    struct Case {
        std::vector<int16_t> holds;  // the first put before the edit and the read, the others after it
        bool owedDuringHold;         // the read leaves the highlight shown before the edit
    };
    const Case cases[] = {
        {{CEditRange::kUpdatesHeld}, true},
        {{CEditRange::kUpdatesLumped}, true},
        {{CEditRange::kUpdatesHeldQuietly}, false},  // no update comes: highlighted at once
        {{CEditRange::kUpdatesLumped, CEditRange::kUpdatesHeldQuietly}, true},  // turned quiet after the read
    };
    for (const Case& c : cases) {
        static_cast<void>(Ranges().MoveAllToSaved());
        Ranges().ReleaseSaved();
        ASSERT_EQ(Ranges().AddSpan(0, 2, 4, CRangeUnit::kTypeCharacters), 1);
        const std::vector<CHighlightRect> before = Ranges().GetItem(0)->GetRects()->GetRectangles();
        Ranges().PutUpdateState(c.holds.front());
        Insert(0, u"x");
        const CRangeUnit* read = Ranges().GetItem(0, true);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Chars(*read), (Span{3, 5})) << "the ends are current at once";
        EXPECT_EQ(read->GetRects()->GetRectangles() == before, c.owedDuringHold) << c.holds.size();
        for (size_t i = 1; i < c.holds.size(); ++i) Ranges().PutUpdateState(c.holds[i]);
        Ranges().PutUpdateState(0);
        const CRangeUnit& unit = *Ranges().GetItem(0);
        std::unique_ptr<CRangeUnit> fresh = CRangeUnit::Make(*edit_);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fresh->BeginSpan(CRangeUnit::kTypeCharacters, 0, 3, 5), 1);
        ASSERT_FALSE(fresh->GetRects()->GetRectangles().empty());
        EXPECT_NE(fresh->GetRects()->GetRectangles(), before);
        EXPECT_EQ(unit.GetRects()->GetRectangles(), fresh->GetRects()->GetRectangles()) << c.holds.size();
    }
}

TEST_F(RangeMarksTest, MergingReadsTheListedRangesAsTheEditsLeftThem) {
    ASSERT_EQ(Ranges().AddSpan(0, 2, 5, CRangeUnit::kTypeCharacters), 1);
    Insert(0, u"xyz");  // the listed range now covers 5-8
    ASSERT_EQ(Ranges().AddSpan(0, 1, 3, CRangeUnit::kTypeCharacters), 1);
    EXPECT_EQ(Ranges().GetCount(), 2) << "its old span 2-5 would have overlapped";
    ASSERT_EQ(Ranges().AddSpan(0, 7, 9, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().GetCount(), 2);
    EXPECT_EQ(Chars(*Ranges().GetItem(1, true)), (Span{5, 9}));
}

TEST_F(RangeMarksTest, ARangeThatCouldNotBeMarkedKeepsItsOwnEndsWhenRead) {
    // A unit without the edit root's cursors finds no range table to be marked in.
    auto unmarked = std::make_unique<CRangeUnit>();
    CTextPos start;
    start.Item = start.CharIndex = 2;
    CTextPos end;
    end.Item = end.CharIndex = 4;
    unmarked->Begin(CRangeUnit::kTypeCharacters, start, end);
    ASSERT_EQ(unmarked->Finish(false), 1);
    ASSERT_EQ(Ranges().AddRange(std::move(unmarked)), 1);
    EXPECT_EQ(Ranges().GetItem(0)->GetMarkId(), CRangeUnit::kNoMark);
    const CRangeUnit* read = Ranges().GetItem(0, true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Chars(*read), (Span{2, 4}));
    EXPECT_TRUE(read->IsOpen());
}

TEST_F(RangeMarksTest, AUnitLetsItsMarkGoAndAMovedUnitTakesItAlong) {
    ASSERT_EQ(Ranges().AddSpan(0, 2, 5, CRangeUnit::kTypeCharacters), 1);
    ASSERT_EQ(Ranges().AddSpan(0, 12, 13, CRangeUnit::kTypeLines), 1);
    ASSERT_EQ(Table()->GetCount(), 2u);
    // Taken off the list they keep their marks for revival, until the saved list goes.
    ASSERT_TRUE(Ranges().MoveAllToSaved());
    EXPECT_EQ(Table()->GetCount(), 2u);
    Ranges().ReleaseSaved();
    EXPECT_EQ(Table()->GetCount(), 0u);

    ASSERT_EQ(Ranges().AddSpan(0, 2, 5, CRangeUnit::kTypeCharacters), 1);
    CRangeUnit moved(std::move(*Ranges().GetItem(0, false)));
    EXPECT_EQ(Ranges().GetItem(0)->GetMarkId(), CRangeUnit::kNoMark);
    EXPECT_NE(moved.GetMarkId(), CRangeUnit::kNoMark);
    moved.ClearMarks();
    EXPECT_EQ(Table()->GetCount(), 0u);
}

TEST_F(RangeMarksTest, ARangeBeginsNeitherUnderTheLockNorOnALineNotLaidOutInRangeSelection) {
    site_.state = IEditDocumentSite::kRangeLockBit;
    EXPECT_EQ(Caret().BeginRange(CRangeUnit::kTypeCharacters), 0);
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    site_.state = 0;

    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    CTextPos unlaid = Caret().GetPosition();
    unlaid.Line = 50;  // beyond the text's lines
    struct Case {
        int32_t type;
        bool accepted;
    };
    const Case cases[] = {
        {CRangeUnit::kTypeCharacters, false},
        {CRangeUnit::kTypeLines, false},
        {CRangeUnit::kTypeRectangle, false},  // the line itself must be found
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Caret().SetUpRange(c.type, unlaid, unlaid), c.accepted ? 1 : 0) << c.type;
        EXPECT_EQ(Caret().GetCurrentRange(), nullptr) << c.type;
    }
    // On a laid-out line every type may begin.
    for (const int32_t type : {CRangeUnit::kTypeCharacters, CRangeUnit::kTypeRectangle, CRangeUnit::kTypeWholeText}) {
        EXPECT_EQ(Caret().SetUpRange(type, Caret().GetPosition(), Caret().GetPosition()), 1) << type;
    }
}

TEST_F(RangeMarksTest, TheRangeShapeFollowsTheTypeBegunAndGoesWithTheRange) {
    struct Case {
        int32_t type;
        uint8_t shape;
    };
    const Case cases[] = {
        {CRangeUnit::kTypeWords, CEditCaret::kRangeShapeFirst | CEditCaret::kRangeShapeSecond},
        {CRangeUnit::kTypeParagraphs, CEditCaret::kRangeShapeFirst},
        {CRangeUnit::kTypePages, CEditCaret::kRangeShapeSecond},
        {CRangeUnit::kTypeCharacters, 0},
    };
    for (const Case& c : cases) {
        Caret().ClearRangeShape();
        ASSERT_EQ(Caret().BeginRange(c.type), 1) << c.type;
        EXPECT_EQ(Caret().GetRangeShape(), c.shape) << c.type;
        Caret().DropCurrentRange();
        EXPECT_EQ(Caret().GetRangeShape(), 0) << c.type;
    }
}

}  // namespace
}  // namespace vlk::testing
