// Figures drawn in the drawing control: the figure editor hosts the stand-in control over a
// window, two figures drawn in the body's column get their figure frames and are drawn on the
// first paper, the document is saved, and a second control loads both figures with their frames,
// lays them out and prints them: their outlines are in the PDF where they were drawn.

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
#include "platform/modules/figures/figure_paint.h"
#include "platform/objects/drawing_control.h"
#include "platform/registry/registry.h"
#include "platform/win/window_object.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/first_paper_pdf.h"
#include "tests/support/pdf_pixels.h"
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

// Print settings without preview.
CViewSettings PrintSettings() {
    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    return settings;
}

// Document units as dots of a PDF rendered at `dots` an inch.
int32_t ToDots(int64_t units, int dots) { return static_cast<int32_t>(units * dots / 2540); }

TEST(FigureDrawing, FiguresDrawnInTheControlAreDrawnOnPaperSavedAndLoaded) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    ASSERT_EQ(plat::objects::RegisterDrawingControl(plat::TheClassRegistry()), plat::S_OK);
    test_support::TempFolder folder("figure-drawing");
    const fs::path file = folder.Path() / "figures.qkd";
    CALayoutRect column;
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"図形を描く文書です\n二行目\n");
        CALayoutManager* layout = test_support::LayOutWhole(*writer.GetControl());
        ASSERT_NE(layout, nullptr);
        column = layout->GetPageRoot(0)->GetChildren().front()->GetInnerRect();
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
        CViewSettings settings = PrintSettings();
        EXPECT_TRUE(test_support::DrawFirstPaper(*writer.GetControl(), settings, folder.Path() / "drawn.pdf"));
        plat::FigureDrawLog after;
        ASSERT_TRUE(plat::GetFigureDrawLog(figures->GetLibraryId(), after));
        EXPECT_EQ(after.figuresDrawn - before.figuresDrawn, 2U);
        EXPECT_NE(after.device, 0);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* layout = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(layout, nullptr);
    CDocFrameTable* frames = GetDocumentModel(*reader.GetControl())->GetFrameTable();
    EXPECT_EQ(frames->GetKindCount(CDocFrame::kFigure), 2);
    CFigureManager* figures = frames->GetFigureManager();
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->GetFigureCount(), 2);
    // The loaded figure frames are laid out again, and the first paper paints both figures.
    int32_t laidOut = 0;
    for (int32_t frame = 0; frame < frames->GetSlotCount(); ++frame) {
        laidOut += frames->GetFrameKind(frame) == CDocFrame::kFigure && layout->FindFrameObject(frame) != nullptr;
    }
    EXPECT_EQ(laidOut, 2);
    plat::FigureDrawLog before;
    ASSERT_TRUE(plat::GetFigureDrawLog(figures->GetLibraryId(), before));
    CViewSettings settings = PrintSettings();
    const fs::path printed = folder.Path() / "printed.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, printed));
    plat::FigureDrawLog after;
    ASSERT_TRUE(plat::GetFigureDrawLog(figures->GetLibraryId(), after));
    EXPECT_EQ(after.figuresDrawn - before.figuresDrawn, 2U);
    EXPECT_EQ(after.paintsFailed, before.paintsFailed);
    // Both outlines, from the first one's top-left corner to the second one's bottom-right one,
    // the pen's width about their edges; hollow, so far fewer pixels than they enclose.
    constexpr int kDots = 300;
    const test_support::ColourPatch ink = test_support::PixelsNear(printed, plat::kFigureInk, kDots);
    if (ink.count < 0) GTEST_SKIP() << "pdftoppm is not installed";
    const int32_t pen = ToDots(plat::kFigurePenWidth, kDots);
    EXPECT_NEAR(ink.left, ToDots(column.Left + 500, kDots), pen + 2);
    EXPECT_NEAR(ink.top, ToDots(column.Top + 500, kDots), pen + 2);
    EXPECT_NEAR(ink.right, ToDots(column.Left + 5000, kDots), pen + 2);
    EXPECT_NEAR(ink.bottom, ToDots(column.Top + 4000, kDots), pen + 2);
    const int32_t perimeter = 2 * (ToDots(2000, kDots) + ToDots(1000, kDots));
    EXPECT_GT(ink.count, 2 * perimeter);
    EXPECT_LT(ink.count, 2 * perimeter * (pen + 3));

    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
