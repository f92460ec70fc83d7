/*
 * Converts the page state of a parsed RTF document to 0.01 mm and stores it in a style sheet's
 * page layout. RtfPageSetupOf does the conversion and turns vertical pages; ApplyRtfPageSetup
 * checks the result, edits a copy of the layout and hands that back to the sheet. The printer
 * settings inside the layout use 0.1 mm, so sizes are divided by 10 on the way there.
 */
#include "control/rtf/rtf_page_setup.h"

#include <cstdlib>
#include <memory>

#include "control/rtf/rtf_units.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/print_setup.h"
#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"

namespace vlk {

namespace {

constexpr int32_t kVerticalDirection = 4;
constexpr uint16_t kTablePapers[] = {plat::kPaperLetter, plat::kPaperLegal, plat::kPaperA3, plat::kPaperA4,
                                     plat::kPaperA5,     plat::kPaperB4,    plat::kPaperB5, plat::kPaperPostcard};
constexpr int32_t kPaperTolerance = 10;  // 1 mm in 0.1 mm

bool Near(int32_t a, int32_t b) { return std::abs(a - b) <= kPaperTolerance; }

// The printer's paper of a size in 0.1 mm.
void SetPrinterPaper(plat::PrintValueBlock& block, int32_t width, int32_t height) {
    // Read first so that settings other than orientation and paper keep their values when the
    // block is written back.
    plat::PrintSettings settings = plat::ReadPrintSettings(block);
    settings.orientation = width > height ? 1 : 0;
    // Sorting the sides lets one table entry match either way up: 2970 by 2100 gives orientation
    // 1, shorter 2100 and longer 2970.
    const int32_t shorter = std::min(width, height);
    const int32_t longer = std::max(width, height);
    // Stands unless a table paper matches below; a match also replaces the measured size with the
    // table's exact one.
    settings.paperCode = plat::kPaperCustom;
    settings.paperWidth = shorter;
    settings.paperHeight = longer;
    for (const uint16_t code : kTablePapers) {
        const plat::PaperSize* paper = plat::FindPaperSize(code);
        if (paper != nullptr && Near(paper->width, shorter) && Near(paper->height, longer)) {
            settings.paperCode = code;
            settings.paperWidth = paper->width;
            settings.paperHeight = paper->height;
            break;
        }
    }
    plat::WritePrintSettings(block, settings);
}

}  // namespace

RtfPageSetup RtfPageSetupOf(const RtfDocumentState& document) {
    const RtfPage& page = document.page;
    RtfPageSetup setup;
    setup.width = TwipsToUnits(page.width);
    setup.height = TwipsToUnits(page.height);
    setup.left = TwipsToUnits(std::abs(page.left));
    setup.right = TwipsToUnits(std::abs(page.right));
    setup.top = TwipsToUnits(std::abs(page.top));
    setup.bottom = TwipsToUnits(std::abs(page.bottom));
    if (document.direction == kVerticalDirection) {
        setup.vertical = true;
        std::swap(setup.width, setup.height);
        // The margins are read from a copy because each assignment overwrites a value that a later
        // one needs: left 1, right 2, top 3, bottom 4 become left 4, right 3, top 1, bottom 2.
        const RtfPageSetup turned = setup;
        setup.left = turned.bottom;
        setup.right = turned.top;
        setup.top = turned.left;
        setup.bottom = turned.right;
    }
    return setup;
}

bool ApplyRtfPageSetup(const RtfPageSetup& setup, CLayoutStyleSheet& sheet) {
    constexpr int32_t kMaxUnits = plat::kMaxPaperLength * 10;
    // The margin sums are widened to 64 bits so that two large margins cannot overflow; margins
    // that exactly fill the page are refused too.
    if (setup.width <= 0 || setup.height <= 0 || setup.width > kMaxUnits || setup.height > kMaxUnits ||
        int64_t{setup.left} + setup.right >= setup.width || int64_t{setup.top} + setup.bottom >= setup.height) {
        return false;
    }
    auto layout = std::make_unique<CDocPageLayout>();
    CopyDocPageLayout(*layout, sheet.DocPageLayout());
    layout->PaperWidth = setup.width;
    layout->PaperHeight = setup.height;
    layout->LeftMargin = setup.left;
    layout->RightMargin = setup.right;
    layout->TopMargin = setup.top;
    layout->BottomMargin = setup.bottom;
    layout->TextFlow = setup.vertical ? 1 : 0;
    SetPrinterPaper(layout->PrintSetup, setup.width / 10, setup.height / 10);
    // Derived from the printer settings, so it has to follow SetPrinterPaper.
    layout->PaperKind = PaperKindOf(layout->PrintSetup);
    return sheet.SetDocPageLayout(*layout, 1) == 1;
}

}  // namespace vlk
