// A document's ruled-line object drawn by the view units: the flow attaches its ruled-line box
// to the body column, and the paper's walk draws the object over the box.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/pages/layout_interface.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/view/canvas/trace_canvas.h"
#include "tests/support/paper_walk.h"

namespace vlk::testing {
namespace {

int CountLines(const TraceCanvas& canvas) {
    int n = 0;
    for (const std::string& line : canvas.Lines()) n += line.rfind("extpen line", 0) == 0 ? 1 : 0;
    return n;
}

// Draws paper 0 of the document onto a trace canvas; the lines the ruled-line objects drew.
// The settings' lineFlags and the state's frame switch are given.
int DrawnObjectLines(FlowDocument& document, uint32_t lineFlags = CViewSettings().Current().lineFlags,
                     int32_t frameSwitch = 1) {
    TraceCanvas canvas;
    CViewSettings settings;
    settings.Current().markFlags &= ~0x2000u;  // no knobs
    settings.Current().lineFlags = lineFlags;
    CViewDrawState state;
    CViewDrawState::FromSettings(state, settings);
    state.frameSwitch = frameSwitch;
    if (!test_support::DrawPaperWithUnits(document.control, *document.manager, 0, canvas, settings, state)) return -1;
    return CountLines(canvas);
}

TEST(DiagramUnitTest, TheWalkDrawsTheObjectOfARuledLineBox) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(u"abc\ndef\nghi\n"));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int without = DrawnObjectLines(document);

    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CKeisenManager& objects = *model->GetKeisenManager();
    CKeisenObject diagonal;
    diagonal.SetKind(CKeisenObject::kDiagonal);
    diagonal.SetTextId(static_cast<uint32_t>(document.Column(0)->GetAreaId()));
    diagonal.SetStart(1, CKeisenObject::kTopSide, 1);
    diagonal.SetEnd(9, CKeisenObject::kBottomSide, 7);
    int32_t index = 0;
    ASSERT_EQ(objects.EnsureList(), 1);
    ASSERT_EQ(objects.FindInsertIndex(diagonal, index), 1);
    ASSERT_EQ(objects.InsertObject(index, diagonal), 1);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(DrawnObjectLines(document), without + 1);
    // Ruled-line objects hidden by lineFlags bit 0x20, or frames switched off for the paint.
    EXPECT_EQ(DrawnObjectLines(document, CViewSettings().Current().lineFlags & ~0x20u), without);
    EXPECT_EQ(DrawnObjectLines(document, CViewSettings().Current().lineFlags, 0), without);
}

}  // namespace
}  // namespace vlk::testing
