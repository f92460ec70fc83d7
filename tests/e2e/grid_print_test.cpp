// The layout grid printed: a document whose view shows the grid is saved with its view state,
// loaded by a second control (the view state applied to its panes) and printed into a PDF. The
// grid's lines, in the grid colour, cover the text area of every page a step apart; a document
// whose view does not show the grid prints none of them unless the print asks for the grid,
// which then comes in the print's grid colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_rules.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kGridColour = 0x00FF00;
constexpr uint32_t kPrintGridColour = 0xFF0000;
constexpr int32_t kGridStep = 1000;

// A filed document with the window-side objects of a control: its panes' default view is what a
// save writes and where a load's view state is shown.
class PanedDocument : public document_test::FiledDocument {
public:
    PanedDocument() {
        CVireonControl& control = *GetControl();
        panes_ = EnsureControlPanes(control);
        CVireViewPacket packet;
        packet.SetViewSettings(CViewSettings{});
        packet.SetLayoutManager(GetLayoutManager(control));
        packet.SetEditRoot(GetEditRoot(control));
        panes_->GetPaneManager().SetDefaultPacket(packet);
    }
    CViewSettings& View() { return *panes_->GetPaneManager().GetDefaultViewSettings(); }
    // Shows the view state the last load read, as the document does once a load is done.
    void ShowLoadedViewState() { panes_->GetDocViewState().Apply(1); }

private:
    CControlPanes* panes_ = nullptr;
};

// The x of the vertical grid lines and the y of the horizontal ones of one page.
struct PageGrid {
    std::set<double> columns;
    std::set<double> rows;
};

// The spacing of evenly spaced positions; 0 when they are fewer than two or not even.
double EvenStep(const std::set<double>& at) {
    if (at.size() < 2) return 0;
    const double step = *std::next(at.begin()) - *at.begin();
    for (auto it = std::next(at.begin()); it != at.end(); ++it) {
        if (std::abs(*it - *std::prev(it) - step) > 1.01) return 0;
    }
    return step;
}

TEST(GridPrint, TheViewsGridIsPrintedOverEveryPagesTextAreaAfterASaveAndALoad) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    struct Case {
        int32_t display;     // the saved view shows the grid
        int32_t printGrid;   // the print asks for the grid
        int64_t colour;      // the colour of the printed grid; -1 for none
    };
    for (const Case c : {Case{1, 0, kGridColour}, Case{0, 0, -1}, Case{0, 1, kPrintGridColour}}) {
        const int32_t display = c.display;
        SCOPED_TRACE(::testing::Message() << "display " << c.display << " print grid " << c.printGrid);
        test_support::TempFolder folder("grid-print");
        const fs::path file = folder.Path() / "grid.qkd";
        {
            PanedDocument writer;
            CGridSettings& grid = writer.View().Grid();
            grid.display = display;
            grid.pattern = grid_pattern::kLines;
            grid.color = kGridColour;
            grid.lineStyle = 0;
            grid.hInterval = grid.vInterval = kGridStep;
            grid.hSnapDivide = grid.vSnapDivide = 1;
            grid.isAdjustMargin = 1;
            CTextStore* body = GetDocumentModel(*writer.GetControl())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
            ASSERT_NE(body, nullptr);
            std::u16string text;
            for (int32_t n = 0; n < 90; ++n) text += u"方眼の上に並ぶ本文の段落です。\n";
            ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
            ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
        }
        PanedDocument reader;
        ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
        reader.ShowLoadedViewState();
        ASSERT_EQ(reader.View().Grid().display, display);
        CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
        ASSERT_NE(manager, nullptr);
        const int32_t pages = manager->GetPageCount() + 1;
        ASSERT_GE(pages, 2);
        CALayoutRect bodyRect;
        ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), bodyRect));

        const fs::path pdf = folder.Path() / "grid.pdf";
        CPrintRequest request = test_support::PrintOutRequest();
        request.ManuscriptGrid = c.printGrid;
        request.GridColor = static_cast<int32_t>(kPrintGridColour);
        ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf, request), 1);
        std::map<int, PageGrid> byPage;
        for (const test_support::PdfRule& rule : test_support::ReadPdfRules(pdf)) {
            if (rule.colour != kGridColour && rule.colour != kPrintGridColour) continue;
            EXPECT_EQ(rule.colour, c.colour);
            if (rule.IsVertical()) byPage[rule.stream].columns.insert(rule.x1);
            if (rule.y1 == rule.y2 && rule.x1 != rule.x2) byPage[rule.stream].rows.insert(rule.y1);
        }
        if (c.colour < 0) {
            EXPECT_TRUE(byPage.empty());
            continue;
        }
        ASSERT_EQ(static_cast<int32_t>(byPage.size()), pages);
        // From the body's left and top edges, one step apart, to the first line at or past its
        // far edges.
        const auto lines = [](int32_t extent) { return (extent + kGridStep - 1) / kGridStep + 1; };
        for (const auto& [stream, grid] : byPage) {
            EXPECT_EQ(static_cast<int32_t>(grid.columns.size()), lines(bodyRect.Width())) << stream;
            EXPECT_EQ(static_cast<int32_t>(grid.rows.size()), lines(bodyRect.Height())) << stream;
            EXPECT_GT(EvenStep(grid.columns), 0) << stream;
            EXPECT_GT(EvenStep(grid.rows), 0) << stream;
        }
    }
    plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
