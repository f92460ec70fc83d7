// Text positions and the text access: keys of lines, boxes by key, the key cache of one
// placement and the conversion between box and page points.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using TextAccessTest = EditEngineFixture;

// In a horizontal box the local point is added to the left top corner: (10, 20) becomes (100 + 10,
// 200 + 20). In a vertical one the axes swap and lines advance leftwards from the right edge, so
// the same point becomes (500 - 20, 200 + 10) = (480, 210), and the local origin is the right top
// corner. The point (-5, 700) shows that nothing is clamped to the box.
TEST(TextAccessPointsTest, BoxPointsBecomePagePointsAndBack) {
    struct Case {
        bool vertical;
        CALayoutPoint local;
        CALayoutPoint page;
    };
    const CALayoutRect inner{100, 200, 500, 900};
    for (const Case& c : {Case{true, {10, 20}, {480, 210}}, Case{false, {10, 20}, {110, 220}},
                          Case{true, {0, 0}, {500, 200}}, Case{false, {-5, 700}, {95, 900}}}) {
        EXPECT_EQ(CTextAccess::BoxToPage(inner, c.vertical, c.local.X, c.local.Y), c.page) << c.vertical;
        EXPECT_EQ(CTextAccess::PageToBox(inner, c.vertical, c.page.X, c.page.Y), c.local) << c.vertical;
    }
}

TEST(TextAccessPointsTest, KeysAreTheSameOnlyWhenBothAreGivenAndEveryWordAgrees) {
    const CALayoutKey key{4, 3, 7, 8, 9};
    CALayoutKey word4 = key;
    // One word differs, 10 against 9, while the other four agree.
    word4.Extra3 = 10;
    EXPECT_EQ(CTextAccess::SameLayoutKey(&key, &key), 1);
    EXPECT_EQ(CTextAccess::SameLayoutKey(&key, &word4), 0);
    EXPECT_EQ(CTextAccess::SameLayoutKey(&key, nullptr), 0);
    // Two absent keys do not count as equal, so a caller cannot take two failed lookups for the
    // same box.
    EXPECT_EQ(CTextAccess::SameLayoutKey(nullptr, nullptr), 0);
}

TEST_F(TextAccessTest, ABodyLineHasTheKeyAndPageOfItsColumn) {
    SetBodyText(u"abc\ndef");
    CTextAccess access(State());
    CAAreaLayout* body = access.GetAreaLayout(CTextPos::kBodyText);
    ASSERT_EQ(body, BodyArea());
    CALayoutKey key;
    ASSERT_EQ(access.GetParaKey(body, 1, key), 1);
    EXPECT_EQ(key.Kind, layout_kind::kBody);
    EXPECT_EQ(access.GetParaPage(body, 1), 0);
    // An ASSERT, since the box is dereferenced below.
    ASSERT_NE(access.FindBoxOnPage(key, 0), nullptr);
    EXPECT_EQ(access.GetBoxAreaLayout(key, 0), body);
    EXPECT_EQ(access.GetBoxFirstPara(key, 0), 0);
    EXPECT_EQ(access.GetBoxClass(key, 0), layout_kind::kBody);
    EXPECT_NE(access.GetTextAccessor(CTextPos::kBodyText), nullptr);

    const CALayoutRect inner = access.FindBoxOnPage(key, 0)->GetInnerRect();
    EXPECT_EQ(access.LocalToPage(0, key, 10, 20, false), (CALayoutPoint{inner.Left + 10, inner.Top + 20}));
    EXPECT_EQ(access.PageToLocal(0, key, inner.Left + 10, inner.Top + 20, false), (CALayoutPoint{10, 20}));
    // A key of kind 0 names no box, and the point comes back unchanged instead of failing.
    EXPECT_EQ(access.LocalToPage(0, CALayoutKey{}, 10, 20, false), (CALayoutPoint{10, 20})) << "no key";
    State().SetDraftView(true);
    EXPECT_EQ(access.LocalToPage(0, key, 10, 20, false), (CALayoutPoint{10, 20})) << "the draft view";
    // The last argument forces the conversion that the draft view otherwise skips.
    EXPECT_EQ(access.LocalToPage(0, key, 10, 20, true), (CALayoutPoint{inner.Left + 10, inner.Top + 20}));

    CTextPos pos;
    pos.Line = 1;
    // A wrong page on purpose: the answer 0 below has to be worked out from the line and not read
    // from the stored value.
    pos.Page = 7;
    EXPECT_EQ(pos.GetLayoutKey(State()), key);
    EXPECT_EQ(pos.ComputePage(State()), 0);
}

TEST_F(TextAccessTest, PagesAnswerTheirPaperSizeTheirBoxesAndTheBoxOfAText) {
    SetBodyText(u"abc\ndef");
    CTextAccess access(State());
    const AreaSize size = access.GetPageSize(0);
    EXPECT_GT(size.Width, 0);
    EXPECT_GT(size.Height, 0);
    const AreaSize first = access.GetPaperFirstPageSize(0);
    EXPECT_EQ(first.Width, size.Width);
    EXPECT_EQ(first.Height, size.Height);
    // A page or paper that is not there is reported as a zero size, so callers have to test for
    // it.
    EXPECT_EQ(access.GetPageSize(-1).Width, 0);
    EXPECT_EQ(access.GetPaperFirstPageSize(-1).Width, 0);
    EXPECT_EQ(access.GetPaperFirstPageSize(5000).Height, 0) << "a paper with no page";

    CALayoutRect inner;
    // A null key stands for the root box of the page, unlike a key of kind 0, which names no box.
    ASSERT_EQ(access.GetBoxInnerRect(nullptr, 0, inner), 1) << "the page's root box";
    EXPECT_GT(inner.Right, inner.Left);
    CALayoutKey key;
    ASSERT_EQ(access.GetTextBoxKey(CTextPos::kBodyText, 0, key), 1);
    EXPECT_EQ(key.Kind, layout_kind::kBody);
    CALayoutRect body;
    ASSERT_EQ(access.GetBoxInnerRect(&key, 0, body), 1);
    EXPECT_EQ(body, access.FindBoxOnPage(key, 0)->GetInnerRect());
    EXPECT_EQ(access.GetBoxInnerRect(&key, 40, body), 0) << "no such page";
    EXPECT_EQ(access.GetTextBoxKey(CTextPos::kBodyText, 40, key), 0);
    EXPECT_EQ(access.GetTextBoxKey(77, 0, key), 0) << "no such text";
}

TEST_F(TextAccessTest, PageRectanglesAndBoxQueriesAnswerFromTheLaidOutPage) {
    SetBodyText(u"abc\ndef");
    CTextAccess access(State());
    const AreaSize size = access.GetPageSize(0);
    CALayoutRect placed;
    // The expected rectangle comes from the layout manager and the page's style, so the test holds
    // no fixed measures.
    ASSERT_TRUE(Manager().GetPageRect(0, Manager().GetPageStyle(0), placed));
    EXPECT_EQ(access.GetPageRect(0), placed);
    State().SetDraftView(true);
    // The draft view does not place pages: the rectangle starts at (0, 0) and keeps just the
    // paper's size.
    EXPECT_EQ(access.GetPageRect(0), (CALayoutRect{0, 0, size.Width, size.Height})) << "the draft view";
    State().SetDraftView(false);
    EXPECT_EQ(access.GetPageRect(-1), CALayoutRect{});

    CALayoutKey body;
    ASSERT_EQ(access.GetTextBoxKey(CTextPos::kBodyText, 0, body), 1);
    const CALayoutRect inner = access.FindBoxOnPage(body, 0)->GetInnerRect();
    struct Case {
        const char* name;
        CALayoutKey key;
        CALayoutRect rect;
        bool draft;
        bool force;
        CALayoutRect mapped;
    };
    // Built from the box's own corner, so that mapping takes the corner off again: Left + 10
    // becomes 10 and Top + 80 becomes 80, wherever the page puts the box.
    const CALayoutRect some{inner.Left + 10, inner.Top + 20, inner.Left + 50, inner.Top + 80};
    const Case cases[] = {
        {"into the box", body, some, false, false, {10, 20, 50, 80}},
        {"no key", CALayoutKey{}, some, false, false, some},
        {"an empty rectangle", body, CALayoutRect{}, false, false, CALayoutRect{}},
        {"the draft view", body, some, true, false, some},
        {"the draft view, forced", body, some, true, true, {10, 20, 50, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, because the state is shared and the previous case may have left the
        // draft view on.
        State().SetDraftView(c.draft);
        EXPECT_EQ(access.MapRectToBox(0, c.key, c.rect, c.force), c.mapped);
    }
    State().SetDraftView(false);

    const CALayoutObject* box = access.FindBoxOnPage(body, 0);
    CALayoutKey found;
    // The number is read from the box itself, so the lookup by kind and number has to lead back to
    // the same box.
    ASSERT_EQ(access.GetBoxKeyAt(0, body, box->GetKey().Number, found), 1);
    EXPECT_EQ(found.Kind, body.Kind);
    EXPECT_EQ(access.GetBoxKeyAt(0, CALayoutKey{}, 0, found), 0) << "no kind";
    EXPECT_EQ(access.GetBoxKeyAt(-1, body, 0, found), 0) << "no page";
    CALayoutRect rect;
    ASSERT_EQ(access.QueryPageBox(0, body.Kind, box->GetKey().Number, rect), 1);
    EXPECT_EQ(rect, inner);
    EXPECT_EQ(access.QueryPageBox(-1, body.Kind, 0, rect), 0);
    EXPECT_EQ(access.QueryPageBox(0, 77, 0, rect), 0) << "no box of the kind";
    EXPECT_EQ(access.QueryPageBox2(0, -12345, found), 0) << "no box shows the area";
    EXPECT_EQ(access.QueryPageBox2(-1, 0, found), 0);
}

TEST_F(TextAccessTest, ATextThatDoesNotExistAnswersNone) {
    SetBodyText(u"abc");
    CTextAccess access(State());
    const uint16_t missing = 77;
    EXPECT_EQ(access.HasText(missing), 0);
    EXPECT_EQ(access.GetAreaLayout(missing), nullptr);
    EXPECT_EQ(access.GetTextAccessor(missing), nullptr);
    // Filled with nonzero words so that the check of Kind below shows that a failed lookup resets
    // the key and does not leave the old one standing.
    CALayoutKey key{9, 9, 9, 9, 9};
    EXPECT_EQ(access.GetParaKey(nullptr, 0, key), 0);
    EXPECT_EQ(key.Kind, 0);
    EXPECT_EQ(access.GetParaKey(BodyArea(), -1, key), 0);
    EXPECT_EQ(access.GetParaPage(BodyArea(), -1), -1);
    EXPECT_EQ(access.FindBoxOnPage(CALayoutKey{}, 0), nullptr);
    EXPECT_EQ(access.FindBoxOnPage(CALayoutKey{2, 0, 0, 0, 0}, -1), nullptr);
    EXPECT_EQ(access.GetBoxFirstPara(CALayoutKey{}, 0), -1);
    EXPECT_EQ(access.GetPaperOfPage(-1), -1);

    CTextPos pos;
    pos.TextId = missing;
    // With no such text there is nothing to work a page out from, and ComputePage falls back to
    // this value.
    pos.Page = 3;
    EXPECT_EQ(pos.GetLayoutKey(State()).Kind, 0);
    EXPECT_EQ(pos.ComputePage(State()), 3) << "the stored page stays";
}

TEST_F(TextAccessTest, OnePlacementCachesTwentyBoxesAndStillAnswersTheTwentyFirst) {
    SetBodyText(u"abc\ndef");
    CTextAccess access(State());
    CLayoutKeyCache& cache = State().GetKeyCache();
    CALayoutKey key;
    ASSERT_EQ(access.GetParaKey(BodyArea(), 0, key), 1);
    // The lookup just made would have filled the cache had a placement been open.
    EXPECT_EQ(cache.Count(), 0) << "no box is cached outside a placement";

    State().BeginCaching();
    // Fills the cache to its limit with made-up keys, so the real box looked up next finds no
    // room.
    for (int32_t i = 0; i < CLayoutKeyCache::kMaxBoxes; ++i) {
        CLayoutBoxEntry other;
        other.Key = CALayoutKey{4, i, 0, 0, 0};
        ASSERT_EQ(cache.Add(other), 1);
    }
    CALayoutKey answered;
    // A full cache costs speed but not the answer: the key still comes from the layout.
    EXPECT_EQ(access.GetParaKey(BodyArea(), 0, answered), 1);
    EXPECT_EQ(answered, key);
    EXPECT_EQ(cache.FindByPara(BodyArea(), 0), nullptr) << "the twenty-first box is not kept";
    cache.Clear();
    ASSERT_EQ(access.GetParaKey(BodyArea(), 0, answered), 1);
    const CLayoutBoxEntry* entry = cache.FindByPara(BodyArea(), 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Key, key);
    EXPECT_EQ(entry->Page, 0);
    State().EndCaching();
    // Closing the placement empties the cache, so no box lives on into a later layout.
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(TextAccessTest, ANestedPlacementClosingKeepsTheSpanCacheOfTheOneAroundIt) {
    SetBodyText(u"abc\ndef");
    CLineQueryState& lineQuery = State().GetLineQuery();
    CParaSpanRecord span;
    span.Line = 1;
    // Two begins and one end leave one placement open. Caching has to follow that depth: if the
    // inner end switched it off, the outer placement would lose its spans halfway through.
    State().BeginCaching();
    State().BeginCaching();
    State().EndCaching();
    EXPECT_TRUE(lineQuery.IsSpanCacheEnabled());
    lineQuery.StoreSpan(BodyArea(), span);
    EXPECT_TRUE(lineQuery.FindSpan(BodyArea(), 1, span)) << "the outer placement still caches";
    State().EndCaching();
    EXPECT_FALSE(lineQuery.IsSpanCacheEnabled());
    EXPECT_FALSE(lineQuery.FindSpan(BodyArea(), 1, span));
    // One end too many. If it took the depth below zero, the next begin would only bring it back
    // to zero and caching would stay off.
    State().EndCaching();
    State().BeginCaching();
    EXPECT_TRUE(lineQuery.IsSpanCacheEnabled()) << "an unmatched end leaves the next placement whole";
    State().EndCaching();
    EXPECT_FALSE(lineQuery.IsSpanCacheEnabled());
}

TEST_F(TextAccessTest, LayingOutALineInsideAPlacementDropsTheBoxesCachedBeforeIt) {
    std::u16string text;
    for (int line = 0; line < 400; ++line) text += u"行の本文\r";
    SetBodyText(text);
    const int32_t last = BodyArea()->GetLastLaidOutLine();
    CTextAccess access(State());
    ASSERT_GT(access.GetParaPage(BodyArea(), last), 0);
    CLayoutKeyCache& cache = State().GetKeyCache();
    State().BeginCaching();
    // The box of line 0 as it stood before the layout change: on another page.
    CLayoutBoxEntry before;
    before.Area = BodyArea();
    ASSERT_EQ(access.GetParaKey(BodyArea(), 0, before.Key), 1);
    cache.Clear();
    before.Page = 5;
    ASSERT_EQ(cache.Add(before), 1);
    // The answer 5 proves that a cached entry wins over the layout, which is why entries must go
    // when the layout changes.
    ASSERT_EQ(access.GetParaPage(BodyArea(), 0), 5);

    CALayoutLine* line = BodyArea()->GetLine(last);
    ASSERT_NE(line, nullptr);
    // The flag makes the next key lookup lay this line out again, in the middle of the open
    // placement.
    line->Flags |= line_flag::kRelayoutPending;
    CALayoutKey key;
    ASSERT_EQ(access.GetParaKey(BodyArea(), last, key), 1) << "lays the last line out again";
    EXPECT_EQ(access.GetParaPage(BodyArea(), 0), 0) << "the page of line 0 comes from the new layout";
    // The boxes from before the layout step are dropped, but the one that the lookup found must
    // stay, or the next question about this line would have to search again.
    const CLayoutBoxEntry* entry = cache.FindByPara(BodyArea(), last);
    ASSERT_NE(entry, nullptr) << "the box met by the layout step stays cached";
    EXPECT_EQ(entry->Key, key);
    State().EndCaching();
}

TEST_F(TextAccessTest, ALineShownOnlyInAFootnoteAreaBoxHasAKeyOnlyInTheDraftView) {
    SetBodyText(u"abc");
    CAAreaLayout* notes = Manager().GetFootnoteArea();
    ASSERT_NE(notes, nullptr);
    CALineTable& lines = notes->Table();
    while (lines.LineCount() < 2) ASSERT_NE(lines.InsertLine(lines.LineCount() - 1), nullptr);
    notes->SetLastLaidOutLine(0);
    std::unique_ptr<CALayoutObject> box = Manager().CreateObject(layout_kind::kFootnoteArea);
    ASSERT_NE(box, nullptr);
    box->SetKey(CALayoutKey{layout_kind::kFootnoteArea, 0, 0, 0, 0}, 0, 0, 0);
    box->SetAreaLayout(notes);
    box->SetFirstLine(0);
    box->SetLastLine(0);
    // The page takes over the box, and the pointer here is null afterwards.
    ASSERT_NE(Manager().AddToPage(std::move(box), 0), nullptr);

    CTextAccess access(State());
    CALayoutKey key;
    // The box exists and shows the line, but the page view gives no key for it; the same call
    // succeeds once the draft view is on.
    EXPECT_EQ(access.GetParaKey(notes, 0, key), 0) << "the page view";
    EXPECT_EQ(key.Kind, 0);
    State().SetDraftView(true);
    EXPECT_EQ(access.GetParaKey(notes, 0, key), 1);
    EXPECT_EQ(key.Kind, layout_kind::kFootnoteArea);

    // Outside the body a line without a box is skipped: a seek steps back to the box's last line,
    // and finds none when no line has a box.
    CParaCursor cursor(State());
    cursor.SetText(notes, nullptr);
    EXPECT_EQ(cursor.SeekPara(5), 0);
    EXPECT_EQ(cursor.GetError(), 0);
    State().SetDraftView(false);
    // The cursor was made before the view changed and still follows the change, so it reads the
    // view from the shared state at each seek.
    EXPECT_EQ(cursor.SeekPara(5), -1);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNoPara);
    EXPECT_EQ(cursor.GetCurrentPara(), 0);
}

}  // namespace
}  // namespace vlk::testing
