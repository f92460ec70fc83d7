// A box drawn with the ruled-line drawer over text rows, printed into a PDF: its edges stand
// where its rows put them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "control/tablerows/keisen_box_drawer.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/print/printer_info.h"
#include "platform/print/virtual_printer.h"
#include "tests/control/tablerows/fake_draw_operation.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/pdf_rules.h"

namespace vlk::testing {
namespace {

namespace fs = std::filesystem;

class RuledBoxPrintTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        folder_ = fs::temp_directory_path() / ("kelto-ruled-print-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        plat::ClearSpooledJobs();
    }
    void TearDown() override {
        plat::ResetPrinterSetups();
        fs::remove_all(folder_);
        PaneFixture::TearDown();
    }
    // The vertical lines of the printed PDF: x to the topmost and bottommost y reached there;
    // the y of the lowest horizontal line.
    std::map<double, std::pair<double, double>> PrintedVerticals(double& lowestHorizontal) {
        CDocumentPrinter* printer = GetDocumentPrinter(Control());
        EXPECT_NE(printer, nullptr);
        if (printer == nullptr) return {};
        const fs::path target = folder_ / "box.pdf";
        printer->SetOutputPath(target);
        CPrintRequest request;
        InitPrintRequest(request, kPrintOut);
        request.From = 1;
        request.To = 1;
        EXPECT_EQ(printer->PrintDocument(request, 1, nullptr), 1);
        std::map<double, std::pair<double, double>> verticals;
        lowestHorizontal = 0;
        for (const test_support::PdfRule& rule : test_support::ReadPdfRules(target)) {
            if (rule.y1 == rule.y2) lowestHorizontal = std::max(lowestHorizontal, rule.y1);
            if (!rule.IsVertical()) continue;
            auto [it, fresh] = verticals.try_emplace(rule.x1, rule.Top(), rule.Bottom());
            it->second = {std::min(it->second.first, rule.Top()), std::max(it->second.second, rule.Bottom())};
        }
        return verticals;
    }
    fs::path folder_;
};

// Both edges of a box reach from its top line to its bottom line and no further, also where the
// bottom line runs over a row whose text lies below the box.
TEST_F(RuledBoxPrintTest, ABoxsEdgesEndAtItsBottomLine) {
    struct Case {
        int32_t bottomSide;  // the bottom line at the top (0) or the bottom (1) of row 2's text
    };
    for (const Case c : {Case{0}, Case{1}}) {
        SetBodyText(u"abcd\nefgh\nijkl\nend\n");
        FakeOperation box(IKeisenDrawOperation::kKindBox, IKeisenDrawOperation::kModeDraw,
                          {Element(0, 0, 0, 0), Element(2, c.bottomSide, 12, 0)});
        CKeisenBoxDrawer drawer;
        ASSERT_EQ(drawer.Execute(Control(), &box), 1) << drawer.GetError();
        double bottomLine = 0;
        const auto verticals = PrintedVerticals(bottomLine);
        ASSERT_EQ(verticals.size(), 2u) << "the box's left and right edge";
        const auto& left = verticals.begin()->second;
        const auto& right = verticals.rbegin()->second;
        EXPECT_EQ(left, right) << "bottom side " << c.bottomSide;
        // Past the bottom line by no more than a corner's stroke, far less than a row.
        EXPECT_LT(right.second - bottomLine, (bottomLine - right.first) / 8) << "bottom side " << c.bottomSide;
    }
}

}  // namespace
}  // namespace vlk::testing
