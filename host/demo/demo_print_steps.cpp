/*
 * Prints one text twice, in horizontal and in vertical writing, each into its own PDF.
 * ShowPrinting builds both documents before it prints either, and PrintDocumentInto then takes one
 * document through layout, paper count and printing. The layout has to come first, since the
 * papers reported are those the layout manager holds.
 */
#include "host/demo/demo_print_steps.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"

namespace khost::demo {

namespace {

constexpr char kHorizontalPdfName[] = "demo-print-horizontal.pdf";
constexpr char kVerticalPdfName[] = "demo-print-vertical.pdf";

}  // namespace

bool PrintDocumentInto(DemoDocument& document, const std::filesystem::path& pdf, std::string_view writing) {
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(document.Control());
    if (manager == nullptr || manager->LayoutAll() != 1) return ReportFailure("laying out the document to print");
    // Papers are counted by asking for index 0, 1, 2 and so on until the manager has none; with
    // three papers, index 3 ends the loop.
    int32_t papers = 0;
    while (manager->GetPaper(papers) != nullptr) ++papers;
    vlk::CDocumentPrinter* printer = vlk::GetDocumentPrinter(document.Control());
    if (printer == nullptr) return ReportFailure("making the document printer");
    printer->SetOutputPath(pdf);
    vlk::CPrintRequest request;
    vlk::InitPrintRequest(request, vlk::kPrintOut);
    if (printer->PrintDocument(request, 1, nullptr) != 1) {
        // A 32-bit code needs at most 11 characters here: "0x", eight digits and the terminating
        // null.
        char code[16];
        std::snprintf(code, sizeof code, "0x%X", printer->GetErrorCode());
        return ReportFailure("printing into " + pdf.string() + " (" + code + ")");
    }
    std::cout << "  " << writing << " writing: " << papers << " papers laid out and printed with their text into "
              << pdf.filename().string() << '\n';
    return true;
}

bool ShowPrinting(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts) {
    PrintSection("Printing");
    const DemoMeasuring measuring(fixedFonts);

    DemoDocument horizontal;
    DemoDocument vertical;
    if (!MakeWritingPair(text, horizontal, vertical)) return ReportFailure("building the documents to print");
    // When the horizontal document fails, the vertical one is not printed.
    return PrintDocumentInto(horizontal, folder / kHorizontalPdfName, "horizontal") &&
           PrintDocumentInto(vertical, folder / kVerticalPdfName, "vertical");
}

}  // namespace khost::demo
