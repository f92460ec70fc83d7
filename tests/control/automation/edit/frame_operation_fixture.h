#pragma once
// Laid-out frames for the frame unit's operations: page-anchored and paragraph-anchored layout
// boxes on page 0, their rectangles and frame-table geometry, and the unit started on a frame.

#include <array>
#include <cstdint>
#include <memory>

#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/document/document_model.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {

class FrameOperationFixture : public ModeObjectFixture {
protected:
    // A layout box of 3000 by 2000 on page 0 at (4000, 5000) from the page's origin; its index.
    int32_t AddPageFrame() {
        CDocFrameTable& frames = Frames();
        const int32_t index = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        frames.SetType(index, 2);
        frames.SetSize(index, 3000, 2000);
        frames.SetOffset(index, FramePoint{4000, 5000});
        EXPECT_EQ(Manager().PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }
    // A paragraph-anchored layout box of 3000 by 2000 at the offset from the body's first
    // paragraph, laid out; its index.
    int32_t AddParagraphBox(FramePoint offset) {
        CDocFrameTable& frames = Frames();
        const int32_t index = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        frames.SetType(index, 1);
        frames.SetSize(index, 3000, 2000);
        frames.SetOffset(index, offset);
        CEditParaCursor cursor(EditRoot().GetLayoutState());
        EXPECT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
        EXPECT_GT(cursor.InsertFrameAnchor(2, index, false, true), 0);
        static_cast<void>(Manager().AddFrame(index));
        return index;
    }
    CALayoutRect RectOf(int32_t frame) {
        CALayoutRect rect;
        EXPECT_EQ(Manager().GetFrameRect(frame, rect), 1);
        return rect;
    }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    // The frame selected and the unit in its operation sub-mode at the stage.
    CFrameUnit* StartOn(int32_t frame, int32_t stage) {
        EXPECT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
        return StartFrameOperation(EditRoot(), stage);
    }
    // The frame's place and size in the frame table.
    std::array<int32_t, 4> Geometry(int32_t frame) {
        CDocFrameTable& frames = Frames();
        return {frames.GetHOffset(frame), frames.GetVOffset(frame), frames.GetWidth(frame), frames.GetHeight(frame)};
    }
};

}  // namespace vlk::testing
