// Figures drawn in the drawing control: the figure editor hosts the stand-in control over a
// window, two figures drawn in the body's column get their figure frames and are drawn on the
// first paper, the document is saved, and a second control loads both figures with their frames.

#include <gtest/gtest.h>

#include <filesystem>

#include "control/document/document_model.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "platform/com/class_registry.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/objects/drawing_control.h"
#include "platform/registry/registry.h"
#include "platform/win/window_object.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/first_paper_pdf.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// A 2000 by 1000 unit figure `at` units into the page's first column, in library units.
plat::FigureRegion InFirstColumn(CALayoutManager& layout, int32_t at) {
    CALayoutObject* root = layout.GetPageRoot(0);
    EXPECT_TRUE(root != nullptr && root->HasChildren() != 0);
    const CALayoutRect inner = root->GetChildren().front()->GetInnerRect();
    const auto lib = [](int64_t units) { return static_cast<int32_t>(units * 2 / 5 - 16384); };
    return {lib(inner.Left + at), lib(inner.Top + at), lib(inner.Left + at + 2000), lib(inner.Top + at + 1000)};
}

TEST(FigureDrawing, FiguresDrawnInTheControlAreDrawnOnPaperSavedAndLoaded) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()), plat::S_OK);
    test_support::TempFolder folder("figure-drawing");
    const fs::path file = folder.Path() / "figures.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"図形を描く文書です\n二行目\n");
        CALayoutManager* layout = test_support::LayOutWhole(*writer.GetControl());
        ASSERT_NE(layout, nullptr);
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        CFigureEditor& editor = model->GetFrameController()->GetFigureEditor();
        editor.SetPage(0);
        plat::win::WindowObject sheet;
        ASSERT_TRUE(sheet.CreateWindowObject(u"sheet", plat::win::kStyleVisible, plat::gfx::Rect{0, 0, 600, 400}, 0, 0));
        ASSERT_EQ(editor.Start(sheet.GetHandle(), plat::gfx::Rect{0, 0, 599, 399}), 1);
        auto* control = plat::objects::CDrawingControl::FromUnknown(editor.GetCurrentHolder()->GetDispatch());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->DrawFigure(3, InFirstColumn(*layout, 500)), 0);
        EXPECT_EQ(control->DrawFigure(3, InFirstColumn(*layout, 3000)), 1);
        static_cast<void>(editor.Disconnect());
        EXPECT_EQ(model->GetFrameTable()->GetKindCount(CDocFrame::kFigure), 2);
        // The paper's figure units have the figure manager draw both figures.
        CFigureManager* figures = model->GetFrameTable()->GetFigureManager();
        plat::FigureDrawLog before;
        ASSERT_TRUE(plat::GetFigureDrawLog(figures->GetLibraryId(), before));
        CViewSettings settings;
        settings.SetScreenType(kScreenPrint);
        settings.SetPrintPreview(0);
        EXPECT_TRUE(test_support::DrawFirstPaper(*writer.GetControl(), settings, folder.Path() / "drawn.pdf"));
        plat::FigureDrawLog after;
        ASSERT_TRUE(plat::GetFigureDrawLog(figures->GetLibraryId(), after));
        EXPECT_EQ(after.figuresDrawn - before.figuresDrawn, 2U);
        EXPECT_NE(after.device, 0);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    ASSERT_NE(test_support::LayOutWhole(*reader.GetControl()), nullptr);
    CDocFrameTable* frames = GetDocumentModel(*reader.GetControl())->GetFrameTable();
    EXPECT_EQ(frames->GetKindCount(CDocFrame::kFigure), 2);
    ASSERT_NE(frames->GetFigureManager(), nullptr);
    EXPECT_EQ(frames->GetFigureManager()->GetFigureCount(), 2);

    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
