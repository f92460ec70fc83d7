// The IDocument figure members in a control with its window: FigureStart hosts the drawing
// control over the active sheet in function mode 10, EnterEditMode and FigurePastePage reach the
// figure editor there, FigureEnd takes the control away again.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_model.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "platform/com/class_registry.h"
#include "platform/objects/drawing_control.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

class DocumentFigureModeTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()), plat::S_OK);
        document_ = std::make_unique<CVireonDocument>(Control());
    }
    void TearDown() override {
        document_.reset();
        PaneFixture::TearDown();
    }
    // The member's answer as a number (0 when it gives none).
    int32_t Call(const char16_t* name, uint32_t flags, std::vector<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        kelto::CDispatchPart& part = document_->DispatchPart();
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
        return result.GetType() == kelto::macro_type::kEmpty ? 0 : result.ToLong();
    }
    CFigureEditor& Editor() { return GetDocumentModel(Control())->GetFrameController()->GetFigureEditor(); }

    std::unique_ptr<CVireonDocument> document_;
};

TEST_F(DocumentFigureModeTest, FigureStartHostsTheDrawingControlOverTheSheetUntilFigureEnd) {
    EXPECT_EQ(Call(u"FigurePastePage", kGet), 1);
    Call(u"FigureStart", kMethod, {kelto::CMacroArgSpec().SetLong(0)});
    ASSERT_EQ(Control().GetFunctionMode(), 10);
    CDrawingCtrlHolder* holder = Editor().GetCurrentHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(plat::win::GetParent(holder->GetWindow()), Control().GetActiveSheet());
    EXPECT_TRUE(plat::win::IsWindowVisible(holder->GetWindow()));
    EXPECT_TRUE(Control().TestStatusFlag(CFigureEditor::kNoFigureSelectedFlag));
    auto* drawing = plat::objects::CDrawingControl::FromUnknown(holder->GetDispatch());
    ASSERT_NE(drawing, nullptr);
    // The control shows the page at full size from its corner.
    EXPECT_EQ(drawing->LastPut(u"Zoom"), 100);
    EXPECT_EQ(drawing->LastPut(u"ViewPositionX"), 1);
    EXPECT_EQ(drawing->LastPut(u"ViewPositionY"), 1);
    EXPECT_EQ(drawing->LastPut(u"ViewPage"), 1);
    EXPECT_EQ(Call(u"FigurePastePage", kGet), 0);

    Call(u"EnterEditMode", kMethod, {kelto::CMacroArgSpec().SetLong(4)});
    EXPECT_EQ(drawing->EditMode(), 4);
    // A second start changes nothing.
    Call(u"FigureStart", kMethod);
    EXPECT_EQ(Editor().GetCurrentHolder(), holder);

    Call(u"FigureEnd", kMethod);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Editor().GetCurrentHolder(), nullptr);
    EXPECT_EQ(Call(u"FigurePastePage", kGet), 1);
    // Outside the mode the edit mode goes nowhere.
    Call(u"EnterEditMode", kMethod, {kelto::CMacroArgSpec().SetLong(2)});
}

}  // namespace
}  // namespace vlk::testing
