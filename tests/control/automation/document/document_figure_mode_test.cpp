// The IDocument figure members in a control with its window: FigureStart hosts the drawing
// control over the active sheet in function mode 10 where the sheet shows the page, EnterEditMode,
// Figure, FigureExist, the paste point and page reach the figure editor there, FigureEnd takes
// the control away again; a parts call is marked outside the mode only.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/plain_dispatch_part.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_model.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "platform/com/class_registry.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/tile_child.h"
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
    // The control shows the page at the sheet's zoom from where the sheet shows its corner.
    CFrameController& frames = *GetDocumentModel(Control())->GetFrameController();
    CALayoutRect page;
    ASSERT_TRUE(Editor().GetLayerRect(0, page));
    plat::gfx::Point corner;
    ASSERT_TRUE(frames.View().PageToClient(0, {page.Left, page.Top}, corner));
    EXPECT_EQ(drawing->LastPut(u"Zoom"), (frames.View().GetSheetScale() + 5) / 10);
    EXPECT_EQ(drawing->LastPut(u"ViewPositionX"), corner.x + 1);
    EXPECT_EQ(drawing->LastPut(u"ViewPositionY"), corner.y + 1);
    EXPECT_EQ(drawing->LastPut(u"ViewPage"), 1);
    // Over the pane's background colour.
    const CViewSettings* settings = GetTileViewSettings(plat::win::GetParent(Control().GetActiveSheet()));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(drawing->LastPut(u"UseBackColor"), 1);
    EXPECT_EQ(static_cast<uint32_t>(drawing->LastPut(u"BackColor")), settings->GetBackgroundColorForType(kTargetCurrent));
    EXPECT_EQ(Call(u"FigurePastePage", kGet), 0);
    // The first drawing object is the control; the paste point lies at least 20 in from the
    // page's edges.
    EXPECT_EQ(Call(u"FigureExist", kGet), 1);
    EXPECT_GE(Call(u"FigurePasteX", kGet), 20);
    EXPECT_GE(Call(u"FigurePasteY", kGet), 20);
    // A parts call is not taken in the figure mode.
    Call(u"PartsCallStart", kMethod);
    EXPECT_FALSE(Editor().IsPartsCallPending());

    Call(u"EnterEditMode", kMethod, {kelto::CMacroArgSpec().SetLong(4)});
    EXPECT_EQ(drawing->EditMode(), 4);
    // A second start changes nothing.
    Call(u"FigureStart", kMethod);
    EXPECT_EQ(Editor().GetCurrentHolder(), holder);

    Call(u"FigureEnd", kMethod);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Editor().GetCurrentHolder(), nullptr);
    EXPECT_EQ(Call(u"FigurePastePage", kGet), 1);
    EXPECT_EQ(Call(u"FigureExist", kGet), 0);
    EXPECT_EQ(Call(u"FigurePasteX", kGet), 0);
    // Outside the mode the edit mode goes nowhere, and a parts call is marked.
    Call(u"EnterEditMode", kMethod, {kelto::CMacroArgSpec().SetLong(2)});
    Call(u"PartsCallStart", kMethod);
    EXPECT_TRUE(Editor().IsPartsCallPending());
}

TEST_F(DocumentFigureModeTest, FigureAnswersTheFirstDrawingObjectInTheMode) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue before;
    document_->GetFigure(none, before);
    EXPECT_EQ(before.GetType(), kelto::macro_type::kEmpty);
    Call(u"FigureStart", kMethod);
    kelto::CMacroValue figure;
    document_->GetFigure(none, figure);
    ASSERT_EQ(figure.GetType(), kelto::macro_type::kObject);
    // The drawing control, wrapped for late-bound calls: its members answer through the wrapper.
    const plat::ComPtr<kelto::CDispatchPart> part =
        kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(figure.GetObject()));
    ASSERT_TRUE(part);
    auto* wrapper = dynamic_cast<CPlainDispatchPart*>(part.Get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(plat::objects::CDrawingControl::FromUnknown(wrapper->target.Get()), nullptr);
    const int32_t id = part->GetDispidOfName(u"GetEditMode");
    ASSERT_NE(id, kelto::kDispidUnknown);
    kelto::CMacroValue mode;
    part->InvokeByDispid(id, u"GetEditMode", kelto::invoke_flag::kMethod, none, mode);
    EXPECT_EQ(mode.ToLong(), 10);
    kelto::CMacroValue setup;
    part->InvokeByDispid(part->GetDispidOfName(u"EditSetup"), u"EditSetup", kelto::invoke_flag::kPropertyGet, none,
                         setup);
    EXPECT_EQ(setup.GetType(), kelto::macro_type::kObject);
    EXPECT_EQ(part->GetDispidOfName(u"NoSuchMember"), kelto::kDispidUnknown);
    Call(u"FigureEnd", kMethod);
}

}  // namespace
}  // namespace vlk::testing
