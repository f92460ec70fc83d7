// A frame's item copied to a place through the transfer of frames: inside its anchor box the copy
// is anchored in that box, on another page in the box there, each time where the place meets the
// box's text; one undo step takes it away.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/automation/edit/mode_object_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {
namespace {

// Copies a layout box through the macro interface of its frame item and checks where the copy
// lands, what it is anchored to and what undo leaves. The fixture fills more than one page with
// short paragraphs, so that a copy can stay on the first page or go to the second. Each test adds
// a box, computes a target from the text column on the wanted page, calls CopyTo by name and
// compares layout, frame table and undo journal. Places are passed in millimetres but compared in
// hundredths of a millimetre.
class FrameCopyToTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        std::u16string text;
        for (int i = 0; i < 120; ++i) text += u"\u884C\r";
        SetBodyText(text);
        // The value is an index, so 1 means that at least two pages exist. The copy onto the
        // second page needs this, and fewer paragraphs could break it.
        ASSERT_GE(Manager().GetPageCount(), 1) << "the last page's index";
    }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }

    // A layout box of the anchor type anchored in the body's third unit, laid out.
    int32_t AddBox(int16_t type) {
        // The table takes ownership of the box and returns its index, which names the frame in the
        // later calls. Type and size are set before the anchor goes in and the layout places the
        // frame.
        const int32_t frame = Frames().RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
        Frames().SetType(frame, type);
        Frames().SetSize(frame, 3000, 2000);
        CEditParaCursor cursor(EditRoot().GetLayoutState());
        EXPECT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
        // Index 2 is the start of the second paragraph: the first one takes up index 0 for its
        // character and index 1 for its paragraph end. The anchor must be in the text before
        // AddFrame, which lays the frame out from it.
        EXPECT_GT(cursor.InsertFrameAnchor(2, frame, false, true), 0);
        static_cast<void>(Manager().AddFrame(frame));
        return frame;
    }
    CALayoutRect RectOf(int32_t frame) {
        CALayoutRect rect;
        EXPECT_NE(Manager().GetFrameRect(frame, rect), 0);
        return rect;
    }
    CALayoutKey AnchorBoxOf(int32_t frame) {
        int32_t line = -1;
        CALayoutKey key;
        // The line number is required by the call but not used. The key alone tells which box
        // holds the anchor, and the tests compare keys of the frame and its copy.
        EXPECT_NE(Manager().GetFrameAnchorBox(frame, line, key), 0);
        return key;
    }
    // CopyTo (Page, Left, Top) on the frame's item: the copy's FrameID, or -1 for an empty result.
    int32_t CopyTo(int32_t frame, int32_t page, double left, double top) {
        const plat::ComPtr<kelto::CDispatchPart> item = FrameControllerOf(EditRoot())->GetFrameItem(frame);
        EXPECT_NE(item.Get(), nullptr);
        if (item.Get() == nullptr) return -1;
        // The arguments go in as a macro would pass them: the page as a whole number, the place as
        // floating-point millimetres.
        const auto args = test::MakeFrame({test::Long(page), test::Double(left), test::Double(top)});
        kelto::CMacroValue result;
        // The member is looked up by name and called as a method, with 1 as the call kind. FrameID
        // below is read with 2, the kind for a property.
        item->InvokeByDispid(item->GetDispidOfName(u"CopyTo"), u"CopyTo", 1, *args, result);
        // A refused copy gives no object. Frame indexes start at 0, so -1 cannot be mistaken for a
        // copy.
        if (result.GetType() != kelto::macro_type::kObject || result.GetObject() == nullptr) return -1;
        const plat::ComPtr<kelto::CDispatchPart> copy =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
        const auto none = test::MakeFrame({});
        kelto::CMacroValue id;
        copy->InvokeByDispid(copy->GetDispidOfName(u"FrameID"), u"FrameID", 2, *none, id);
        return id.ToLong();
    }
};

TEST_F(FrameCopyToTest, InsideItsAnchorBoxTheCopyIsAnchoredInThatBoxAndOneUndoTakesItAway) {
    const int32_t box = AddBox(1);
    const CALayoutKey anchorBox = AnchorBoxOf(box);
    const CALayoutObject* column = Manager().FindObjectOnPage(0, anchorBox);
    ASSERT_NE(column, nullptr);
    // A place 10 mm inside the column's top left corner, on whole hundredths.
    const CALayoutRect inside = column->GetAbsoluteRect();
    // Whole-number division drops the part below a millimetre before 10 mm are added: a left edge
    // of 3049 gives (30 + 10) * 100 = 4000. Passed as 40.0, it converts back without rounding, so
    // the exact comparison below can hold.
    const int32_t left = (inside.Left / 100 + 10) * 100;
    const int32_t top = (inside.Top / 100 + 10) * 100;
    const int32_t undoCount = Control().GetUndoJournal()->GetUndoCount();

    // With 0 as the page, the copy is expected on the frame's own page, which has index 0.
    const int32_t copy = CopyTo(box, 0, left / 100.0, top / 100.0);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, box);
    EXPECT_EQ(Frames().GetLiveFrameCount(), 2);
    EXPECT_EQ(Manager().GetFramePage(copy), 0);
    EXPECT_EQ(RectOf(copy).Left, left);
    EXPECT_EQ(RectOf(copy).Top, top);
    EXPECT_EQ(RectOf(copy).Width(), RectOf(box).Width());
    // An equal key shows that the copy hangs in the same column as its source, which the equal
    // page index alone would not prove.
    EXPECT_EQ(AnchorBoxOf(copy), anchorBox);
    // The copy consists of several changes to text and frame table, yet the count may grow by just
    // one, or a single undo would leave part of the copy behind.
    EXPECT_EQ(Control().GetUndoJournal()->GetUndoCount(), undoCount + 1);
    EXPECT_EQ(Control().GetLastError(), 0);

    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
    EXPECT_EQ(Manager().GetFramePage(box), 0);
}

TEST_F(FrameCopyToTest, OntoAnotherPageTheCopyIsAnchoredThereAndOneUndoTakesItAway) {
    for (const int16_t type : {int16_t{2}, int16_t{1}}) {  // page-anchored, paragraph-anchored
        const int32_t box = AddBox(type);
        // 10 mm inside the top left corner of the second page's body.
        const CALayoutObject* column = Manager().HitTestPage(1, 0, 0);
        ASSERT_NE(column, nullptr);
        const int32_t left = (column->GetAbsoluteRect().Left / 100 + 10) * 100;
        const int32_t top = (column->GetAbsoluteRect().Top / 100 + 10) * 100;
        const int32_t undoCount = Control().GetUndoJournal()->GetUndoCount();
        const int32_t copy = CopyTo(box, 2, left / 100.0, top / 100.0);
        ASSERT_GE(copy, 0) << type;
        EXPECT_EQ(Frames().GetLiveFrameCount(), 2);
        EXPECT_EQ(Manager().GetFramePage(copy), 1);
        EXPECT_EQ(RectOf(copy).Left, left);
        EXPECT_EQ(RectOf(copy).Top, top);
        // The copy keeps the anchor type of its source, so both kinds of anchoring have to work on
        // a page other than the source's.
        EXPECT_EQ(Frames().GetFrameType(copy), type);
        EXPECT_EQ(Manager().GetFramePage(box), 0) << "the frame stays";
        EXPECT_EQ(Control().GetUndoJournal()->GetUndoCount(), undoCount + 1);
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
        // Undo has removed the copy but not the box. Deleting the box brings the live count back
        // to 0, so the next type again expects 2 after its copy.
        ASSERT_EQ(FrameControllerOf(EditRoot())->DeleteFrame(box), 1);
    }
}

TEST_F(FrameCopyToTest, APageThatIsNotLaidOutTakesNoCopy) {
    const int32_t box = AddBox(2);
    // Page is 1-based: the page after the last.
    EXPECT_EQ(CopyTo(box, Manager().GetPageCount() + 2, 20, 30), -1);
    EXPECT_EQ(Control().GetLastError(), 0x010113BD);
    // The one live frame is the source box, so the refusal left no half-made copy in the table.
    EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
}

}  // namespace
}  // namespace vlk::testing
