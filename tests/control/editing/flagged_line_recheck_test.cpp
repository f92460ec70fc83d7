// A line flagged for re-layout has its paper checked again when it is next asked for, even when
// the box that held it is still in the key cache of the placement: the cached boxes and the
// cached span may have moved or gone, and the questions then come from the new layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_layout_state.h"
#include "control/editing/line_query_state.h"
#include "control/editing/para_table.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class FlaggedLineRecheckTest : public EditEngineFixture {
protected:
    static constexpr int32_t kLine = 3;
    static constexpr int32_t kStalePage = 5;

    void SetUp() override {
        EditEngineFixture::SetUp();
        std::u16string text;
        for (int line = 0; line < 400; ++line) text += u"行の本文\r";
        SetBodyText(text);
    }

    // Opens a placement whose cache holds the box of kLine as it stood before a layout change
    // (on another page), with kLine flagged for re-layout.
    void CacheStaleBoxOfFlaggedLine() {
        CTextAccess access(State());
        CLayoutKeyCache& cache = State().GetKeyCache();
        State().BeginCaching();
        CALayoutKey key;
        ASSERT_EQ(access.GetParaKey(BodyArea(), kLine, key), 1);
        const CLayoutBoxEntry* cached = cache.FindByPara(BodyArea(), kLine);
        ASSERT_NE(cached, nullptr);
        CLayoutBoxEntry stale = *cached;
        stale.Page = kStalePage;
        cache.Clear();
        ASSERT_EQ(cache.Add(stale), 1);
        // An overwrite in the line flags it and its paper for re-layout.
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SelectText(0), 1);
        cursor.NoteOverwritten(cursor.GetTable().GetParaStart(kLine), kLine, 1);
        ASSERT_NE(BodyArea()->IsLineFlaggedForRelayout(kLine), 0);
    }
};

TEST_F(FlaggedLineRecheckTest, EveryQuestionAboutACachedFlaggedLineRechecksItsPaperFirst) {
    struct Case {
        const char* what;
        void (*ask)(CEditLayoutState& state, CAAreaLayout* area);
    };
    const Case cases[] = {
        {"the line's start through the line table",
         [](CEditLayoutState& state, CAAreaLayout* area) {
             CParaCursor cursor(state);
             cursor.SetText(area, nullptr);
             EXPECT_GE(cursor.GetTable().GetParaStart(kLine), 0);
         }},
        {"the box of the line",
         [](CEditLayoutState& state, CAAreaLayout* area) {
             CTextAccess access(state);
             EXPECT_EQ(access.EnsureParaBox(kLine, area), 1);
         }},
        {"the key of the line",
         [](CEditLayoutState& state, CAAreaLayout* area) {
             CTextAccess access(state);
             CALayoutKey key;
             EXPECT_EQ(access.GetParaKey(area, kLine, key), 1);
         }},
        {"the page of the line",
         [](CEditLayoutState& state, CAAreaLayout* area) {
             EXPECT_EQ(CTextAccess(state).GetParaPage(area, kLine), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheStaleBoxOfFlaggedLine();
        // The span of the line before, as it stood before the re-check.
        CLineQueryState& lineQuery = State().GetLineQuery();
        CParaSpanRecord span;
        span.Line = kLine - 1;
        span.Offset = 99999;
        lineQuery.StoreSpan(BodyArea(), span);
        ASSERT_TRUE(lineQuery.FindSpan(BodyArea(), kLine - 1, span));
        c.ask(State(), BodyArea());
        EXPECT_EQ(BodyArea()->IsLineFlaggedForRelayout(kLine), 0) << "the paper was checked again";
        EXPECT_FALSE(lineQuery.FindSpan(BodyArea(), kLine - 1, span)) << "the stale span was dropped";
        EXPECT_TRUE(lineQuery.IsSpanCacheEnabled());
        const CLayoutBoxEntry* entry = State().GetKeyCache().FindByPara(BodyArea(), kLine);
        ASSERT_NE(entry, nullptr) << "the box of the new layout is cached";
        EXPECT_EQ(entry->Page, 0) << "the stale box was dropped";
        EXPECT_EQ(CTextAccess(State()).GetParaPage(BodyArea(), kLine), 0);
        State().EndCaching();
    }
}

TEST_F(FlaggedLineRecheckTest, ACachedLineThatIsNotFlaggedIsAnsweredFromTheCache) {
    CacheStaleBoxOfFlaggedLine();
    for (const int32_t line : {0, kLine}) BodyArea()->GetLine(line)->Flags &= ~line_flag::kRelayoutPending;
    EXPECT_EQ(CTextAccess(State()).GetParaPage(BodyArea(), kLine), kStalePage);
    State().EndCaching();
}

}  // namespace
}  // namespace vlk::testing
