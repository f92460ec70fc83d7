/*
 * Checks that the view operations on a pane manager write the default view settings and the status
 * flags derived from them, and that stepping or jumping through merge records keeps the item list
 * and those settings in agreement. A ViewStateDocument stands in for a full control. No test
 * watches a relayout directly: a status flag put out of step with the screen type reveals whether
 * the flags were recomputed.
 */
#include "control/window/tiles/pane_state_ops.h"

#include <gtest/gtest.h>

#include "control/document/document_model.h"
#include "control/links/merge_item_list.h"
#include "control/window/tiles/view_state_flags.h"
#include "tests/control/window/tiles/view_state_document.h"

namespace vlk {
namespace {

constexpr int32_t kStatusImageView = 7;
constexpr int32_t kStatusDraftView = 15;

TEST(PaneStateOps, SettingTheScreenTypeAlreadyShownChangesNothing) {
    test::ViewStateDocument doc;
    // Unchanged, so the flags are not recomputed: the image-view flag stays off.
    doc.control.ClearStatusFlag(kStatusImageView);
    SetScreenType(doc.Manager(), kScreenImage);
    EXPECT_FALSE(doc.control.TestStatusFlag(kStatusImageView));

    // A real change recomputes the flags, so draft comes on while image stays off.
    SetScreenType(doc.Manager(), kScreenDraft);
    EXPECT_EQ(doc.Defaults().GetScreenType(), kScreenDraft);
    EXPECT_TRUE(doc.control.TestStatusFlag(kStatusDraftView));
    EXPECT_FALSE(doc.control.TestStatusFlag(kStatusImageView));

    SetScreenType(doc.Manager(), kScreenPrint);
    EXPECT_EQ(doc.Defaults().GetPrintPreview(), 1);
    EXPECT_TRUE(doc.control.TestStatusFlag(136));
}

// A relayout recomputes the view-state flags: a flag set by hand against the screen type
// shows whether one ran.
TEST(PaneStateOps, PickOutRelayoutRules) {
    test::ViewStateDocument doc;
    // The flag is set again before each change, so one left set by a change without a relayout
    // cannot affect the next result.
    const auto relaidOut = [&doc](auto change) {
        doc.control.SetStatusFlag(kStatusDraftView);
        change();
        return !doc.control.TestStatusFlag(kStatusDraftView);
    };
    // Each call starts from the value the one before left, so the order matters. A last argument
    // of 0 stores without a relayout, and -1 relays out for the outline pick but not here.
    EXPECT_FALSE(relaidOut([&] { SetPickOutContents(doc.Manager(), -1, 1); }));
    EXPECT_TRUE(relaidOut([&] { SetPickOutContents(doc.Manager(), 2, 1); }));
    EXPECT_EQ(doc.Defaults().Draft().pickOut2, 2);
    EXPECT_FALSE(relaidOut([&] { SetPickOutContents(doc.Manager(), 3, 0); }));
    EXPECT_TRUE(relaidOut([&] { SetOutlinePick(doc.Manager(), -1, 1); }));
    EXPECT_TRUE(relaidOut([&] { SetOutlinePick(doc.Manager(), 4, 1); }));
    EXPECT_EQ(doc.Defaults().Draft().pickOut1, 4);
    EXPECT_FALSE(relaidOut([&] { SetDraftCommentLine(doc.Manager(), 1, 1); }));
    EXPECT_TRUE(relaidOut([&] { SetDraftCommentLine(doc.Manager(), 0, 1); }));
}

TEST(PaneStateOps, EachOperationWritesItsSetting) {
    test::ViewStateDocument doc;
    SetDraftPageDivideLine(doc.Manager(), 1);
    SetKeisenWidthRate(doc.Manager(), 150);
    SetSummaryPick(doc.Manager(), 1);
    SetMultiPageNumberAll(doc.Manager(), 3, kTargetImage);
    const CViewSettings& settings = doc.Defaults();
    EXPECT_NE(settings.Draft().draftFlags & kDraftPageDivideLine, 0u);
    // One call writes the rate to all three target blocks, not just the one shown.
    for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
        EXPECT_EQ(settings.GetTargetBlock(target).keisenWidthRate, 150);
    }
    EXPECT_EQ(settings.Draft().pickOutFlag & 1, 1);
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetImage), 3);
    // The image view shows several pages side by side.
    EXPECT_TRUE(doc.control.TestStatusFlag(62));
}

// Reports a fixed number of records; a negative count makes the read fail.
class CountedMergeSource final : public IMergeDataSource {
public:
    explicit CountedMergeSource(int32_t count) : count_(count) {}
    bool ReadRecords(int32_t& count) override {
        count = count_;
        return count_ >= 0;
    }

private:
    int32_t count_;
};

TEST(PaneStateOps, MergeRecordStepsWrap) {
    test::ViewStateDocument doc;
    CMergeItemList& items = *GetDocumentModel(doc.control)->GetMergeItems(1);
    CountedMergeSource source(2);
    items.SetDataSource(&source);
    const struct {
        int32_t step;
        // With two records the position runs over 0, 1 and 2, so 1 from 2 wraps to 0 and -1 from 0
        // wraps to 2. A step of 0 goes back like -1: from 2 it shows 1.
        int32_t shown;
    } steps[] = {{1, 1}, {1, 2}, {1, 0}, {-1, 2}, {0, 1}, {-1, 0}, {-1, 2}};
    for (const auto& s : steps) {
        StepMergeRecord(doc.Manager(), s.step);
        EXPECT_EQ(items.GetCurrentNumber(), s.shown) << s.step;
        EXPECT_EQ(doc.Defaults().Aux().value, s.shown) << s.step;
    }
    const struct {
        int32_t index;
        // The steps above end at 2. Jumps to 3 and -1 are out of range and leave 2 shown, yet
        // still return 1.
        int32_t shown;
    } jumps[] = {{1, 1}, {2, 2}, {3, 2}, {-1, 2}, {0, 0}};
    for (const auto& j : jumps) {
        EXPECT_EQ(JumpMergeRecord(doc.control, j.index), 1);
        EXPECT_EQ(items.GetCurrentNumber(), j.shown) << j.index;
        EXPECT_EQ(doc.Defaults().Aux().value, j.shown) << j.index;
    }
}

TEST(PaneStateOps, MergeStepWithoutRecordsChangesNothing) {
    test::ViewStateDocument doc;
    CMergeItemList& items = *GetDocumentModel(doc.control)->GetMergeItems(1);
    CountedMergeSource empty(0);
    items.SetDataSource(&empty);
    StepMergeRecord(doc.Manager(), 1);
    EXPECT_EQ(items.GetCurrentNumber(), 0);
    // An empty source still counts as fetched; only a failed read sets the failure flag.
    EXPECT_EQ(items.GetFetchFlags(), CMergeItemList::kFetched);

    CountedMergeSource broken(-1);
    items.SetDataSource(&broken);
    StepMergeRecord(doc.Manager(), -1);
    EXPECT_EQ(items.GetFetchFlags(), CMergeItemList::kFetchFailed);
    EXPECT_EQ(doc.Defaults().Aux().value, 0);
}

}  // namespace
}  // namespace vlk
