// A walk over the papers (a paint of the window, a print, a print in reverse order, the window
// destroyed and made again) leaves the layout as it found it: laying the document out once more
// afterwards gives the papers of the first layout, each starting at the same text position.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/view/print/document_printer.h"
#include "control/view/panes/page_arrangement.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/print/virtual_printer.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/pdf_info.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

class LayoutAfterWalksTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        folder_ = fs::temp_directory_path() / ("kelto-walks-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        plat::ClearSpooledJobs();
        // Four papers or more of one-character lines.
        std::u16string text;
        for (int i = 0; i < 300; ++i) text += u"頁\r";
        SetBodyText(text);
        printer_ = GetDocumentPrinter(Control());
        ASSERT_NE(printer_, nullptr);
        printer_->SetOutputPath(folder_ / "out.pdf");
    }
    void TearDown() override {
        fs::remove_all(folder_);
        PaneFixture::TearDown();
    }

    // The first text position of every laid-out paper.
    std::vector<int32_t> PaperStarts() {
        std::vector<int32_t> starts;
        CAAreaLayout* main = Layout().GetMainArea();
        if (main == nullptr) return starts;
        for (int32_t paper = 0; paper <= Layout().GetPaperCount(); ++paper) {
            const CALayoutLine* line = main->GetLine(Layout().PageRecordFirstLine(Layout().PaperToPage(paper)));
            starts.push_back(line != nullptr ? line->StartPos() : -1);
        }
        return starts;
    }

    CVireSheet* Sheet() { return dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }

    // The height of the papers as the window's print-image sheet arranges them.
    int32_t DocumentHeight() {
        CVireSheet* sheet = Sheet();
        return sheet != nullptr && sheet->GetPageArrangement() != nullptr
                   ? sheet->GetPageArrangement()->GetDocumentHeight()
                   : -1;
    }

    void Paint() {
        CVireSheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(plat::win::InvalidateRect(sheet->GetHandle(), nullptr));
        PumpMessages();
    }

    void Print(bool reversed) {
        CPrintRequest request;
        InitPrintRequest(request, kPrintOut);
        request.From = 1;
        request.To = 9999;
        request.ReversePrint = reversed ? 1 : 0;
        ASSERT_EQ(printer_->PrintDocument(request, 0, nullptr), 1);
    }

    int PdfPages() const { return test_support::ReadPdfInfo(folder_ / "out.pdf").Pages; }

    fs::path folder_;
    CDocumentPrinter* printer_ = nullptr;
};

TEST_F(LayoutAfterWalksTest, LayingOutAgainAfterAWalkKeepsThePapers) {
    const std::vector<int32_t> first = PaperStarts();
    ASSERT_GE(first.size(), 4u);
    const int32_t height = DocumentHeight();
    const std::function<void()> paint = [this] { Paint(); };
    const std::function<void()> print = [this] { Print(false); };
    const std::function<void()> printReversed = [this] { Print(true); };
    // The window goes and the document is laid out before a new window is made for it.
    const std::function<void()> remakeWindow = [this] {
        DestroyControlWindow(Control());
        ASSERT_EQ(Layout().LayoutAll(), 1);
        MakeWindow(WindowSize());
        PumpMessages();
    };
    struct Walk {
        const char* name;
        std::vector<std::function<void()>> steps;
        bool prints;
    } walks[] = {
        {"paint", {paint}, false},
        {"print", {print}, true},
        {"print reversed", {printReversed}, true},
        {"print after a paint", {paint, print}, true},
        {"window made again after a paint", {paint, remakeWindow}, false},
    };
    for (const Walk& walk : walks) {
        // Each walk starts from a fresh layout of the whole document.
        ASSERT_EQ(Layout().ResetLayout(0), 1);
        ASSERT_EQ(Layout().LayoutAll(), 1);
        ASSERT_EQ(PaperStarts(), first) << walk.name;
        for (const std::function<void()>& step : walk.steps) step();
        if (walk.prints && test_support::PdfInfoAvailable()) {
            EXPECT_EQ(PdfPages(), static_cast<int>(first.size())) << walk.name;
        }
        ASSERT_EQ(Layout().LayoutAll(), 1) << walk.name;
        EXPECT_EQ(PaperStarts(), first) << walk.name;
        EXPECT_EQ(DocumentHeight(), height) << walk.name;
    }
}

}  // namespace
}  // namespace vlk
