// Copies of the selected frames made within their document: a layout box copied with its text
// or, when asked, without it; every copy one step further; all copies one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/automation/edit/frame_duplication.h"
#include "control/automation/edit/frame_steps.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// Duplicates the selected frame a number of times and checks the place, the text and the undo step
// of the copies. Each test first builds a layout box that has a text store of its own, anchors it
// in the body and selects it, because the duplication works on the selection and is given no
// frame. The steps name the number of copies, the horizontal and vertical distance and whether the
// text goes along. Results are read back from the layout, the frame table and the text stores.
class FrameDuplicationTest : public ModeObjectFixture {
protected:
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }

    // A paragraph-anchored layout box with a text of its own, anchored in the body, laid out and
    // selected alone.
    int32_t AddSelectedBox(const std::u16string& own) {
        uint16_t store = 0;
        CTextStore* text = nullptr;
        // The store's number ties text and frame together: it is handed to the box below, and
        // BoxText later finds the text again through the frame.
        EXPECT_TRUE(EditRoot().GetTextStores()->CreateStore(0, store, text));
        EXPECT_EQ(text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()), static_cast<int32_t>(own.size()));
        const int32_t frame = Frames().RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        Frames().SetType(frame, 1);
        Frames().SetSize(frame, 3000, 2000);
        CEditParaCursor cursor(EditRoot().GetLayoutState());
        EXPECT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
        EXPECT_GT(cursor.InsertFrameAnchor(2, frame, false, true), 0);
        static_cast<void>(Manager().AddFrame(frame));
        // Selecting comes last, since a frame has to be laid out before it can be selected. The
        // selection then holds this box alone, so the number of copies equals the requested count.
        EXPECT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
        return frame;
    }
    CALayoutRect RectOf(int32_t frame) {
        CALayoutRect rect;
        EXPECT_NE(Manager().GetFrameRect(frame, rect), 0);
        return rect;
    }
    std::u16string BoxText(int32_t frame) {
        const int32_t id = Frames().GetFrameTextStoreId(frame);
        CTextStore* text = nullptr;
        // A frame without a store gives "(none)", which keeps it apart from a store that is there
        // but empty.
        if (id < 0 || !EditRoot().GetTextStores()->FindStore(static_cast<uint16_t>(id), text)) return u"(none)";
        // The last unit of the store is left out, as it is not part of the text put in: "ONE" is
        // read from a store of 4 units, and an empty text from a store of 1.
        std::u16string units(static_cast<size_t>(text->GetCount() - 1), u'\0');
        EXPECT_EQ(text->GetChars(0, text->GetCount() - 1, units.data()), text->GetCount() - 1);
        return units;
    }
};

TEST_F(FrameDuplicationTest, CopiesStandStepByStepWithTheBoxTextAndGoInOneUndo) {
    const int32_t box = AddSelectedBox(u"ONE");
    const CALayoutRect from = RectOf(box);
    // The count is taken after the box is built and selected, so the difference below belongs to
    // the duplication alone.
    const int32_t undoCount = Control().GetUndoJournal()->GetUndoCount();
    std::vector<int32_t> copies;
    ASSERT_EQ(DuplicateSelectedFrames(EditRoot(), {2, 500, 300, true}, &copies), 0);
    ASSERT_EQ(copies.size(), 2u);
    for (int32_t k = 1; k <= 2; ++k) {
        const CALayoutRect rect = RectOf(copies[k - 1]);
        // Distances are measured from the source and grow with k: the first copy stands at +500
        // and +300, the second at +1000 and +600. A copy placed without the factor would cover the
        // one before it.
        EXPECT_EQ(rect.Left, from.Left + 500 * k);
        EXPECT_EQ(rect.Top, from.Top + 300 * k);
        EXPECT_EQ(BoxText(copies[k - 1]), u"ONE");
    }
    EXPECT_EQ(Frames().GetLiveFrameCount(), 3);
    EXPECT_EQ(Control().GetUndoJournal()->GetUndoCount(), undoCount + 1);
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    // One undo removes both copies, from 3 live frames to 1. The source's text is read once more
    // because the copies' stores are separate from it and their removal must not touch it.
    EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
    EXPECT_EQ(BoxText(box), u"ONE");
}

TEST_F(FrameDuplicationTest, WithoutTheBoxTextTheCopyStartsEmptyAndTheBoxKeepsItsOwn) {
    const int32_t box = AddSelectedBox(u"ONE");
    std::vector<int32_t> copies;
    ASSERT_EQ(DuplicateSelectedFrames(EditRoot(), {1, 0, 400, false}, &copies), 0);
    ASSERT_EQ(copies.size(), 1u);
    // The empty string, as opposed to "(none)", shows that the copy has a text store of its own
    // even when the text is not copied.
    EXPECT_EQ(BoxText(copies[0]), u"");
    EXPECT_EQ(BoxText(box), u"ONE");
}

TEST_F(FrameDuplicationTest, CountsAndStepsThatCannotFitChangeNothing) {
    AddSelectedBox(u"ONE");
    // The rows cover a count of 0, a count one above the limit, a single step of 1000000 to the
    // left and three steps of 1000000 downwards. The first two fail by their number, the others by
    // their distance.
    for (const CFrameCopySteps steps : {CFrameCopySteps{0, 100, 0, true}, CFrameCopySteps{kMaxFrameCopies + 1, 0, 0, true},
                                        CFrameCopySteps{1, -1000000, 0, true}, CFrameCopySteps{3, 0, 1000000, true}}) {
        EXPECT_EQ(DuplicateSelectedFrames(EditRoot(), steps), frame_copy_code::kCopiesDoNotFit);
        // Checked after each row: the source must stay the one live frame, so a request that does
        // not fit leaves no earlier copies behind.
        EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
    }
}

}  // namespace
}  // namespace vlk::testing
