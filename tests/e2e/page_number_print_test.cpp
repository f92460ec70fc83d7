// Page numbers, printed: a document of three pages whose page number stands at the foot of every
// page, numbered from 5, is saved, loaded by a second control and printed into PDFs. pdftotext
// finds on each paper the number of its own page below the body text: counted from the
// document's start number, and from a print's own first number when the print adds the
// numbers itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPages = 3;
constexpr int32_t kStartNumber = 5;
constexpr uint16_t kPageBreakItem = 16;

bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The numbers pdftotext reads on each paper, and whether each stands below all other words of
// its paper.
struct PaperNumbers {
    std::vector<std::string> numbers;
    bool belowTheText = true;
};

std::vector<PaperNumbers> ReadPaperNumbers(const fs::path& pdf) {
    std::vector<PaperNumbers> papers(kPages);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    for (const test_support::PdfWord& word : words) {
        if (word.page < 0 || word.page >= kPages || !IsNumber(word.text)) continue;
        PaperNumbers& paper = papers[static_cast<size_t>(word.page)];
        paper.numbers.push_back(word.text);
        for (const test_support::PdfWord& other : words) {
            if (other.page == word.page && !IsNumber(other.text) && other.text != "-" && other.yMax > word.yMin) {
                paper.belowTheText = false;
            }
        }
    }
    return papers;
}

TEST(PageNumberPrint, EachPaperShowsItsOwnPageNumberAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("page-number-print");
    const fs::path file = folder.Path() / "numbers.qkd";
    {
        document_test::FiledDocument writer;
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        ASSERT_NE(model, nullptr);
        CLayoutStyleSheet& sheet = *model->GetStyleSheet();
        CDocPageLayout layout{};
        ASSERT_EQ(sheet.GetDocPageLayout(layout), 1);
        layout.StartPage = 1;  // the pages are numbered
        layout.StartPageNumber = kStartNumber;
        CHeaderFooterRecord& area = layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
        area.Visible = 1;
        area.Position = CHeaderFooterRecord::kBottom;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        ASSERT_EQ(SetDecorationText(sheet, sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kPageNumberArea],
                                    u"- ? -"),
                  5);
        // Kana paragraphs (no digits), each page ended by a page break.
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        for (int32_t page = 0; page < kPages; ++page) {
            if (page > 0) {
                int32_t length = 0;
                ASSERT_EQ(CCode32Item(body).Insert(body->GetCount() - 1, kPageBreakItem, 0, 0, nullptr, 0, length), 1);
                const std::u16string end = u"\n";
                ASSERT_EQ(body->InsertChars(body->GetCount() - 1, 1, end.data()), 1);
            }
            const std::u16string text = u"ほんぶんのぎょうです\n";
            ASSERT_EQ(body->InsertChars(body->GetCount() - 1, static_cast<int32_t>(text.size()), text.data()),
                      static_cast<int32_t>(text.size()));
        }
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetPageCount() + 1, kPages);

    CDocumentPrinter* printer = GetDocumentPrinter(*reader.GetControl());
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->HasPageNumbering());
    ASSERT_EQ(printer->GetFirstPageNumber(), kStartNumber);
    // The document's own numbers, then a print that numbers from 20.
    for (const int32_t first : {kStartNumber, 20}) {
        SCOPED_TRACE(first);
        const fs::path pdf = folder.Path() / ("numbers-" + std::to_string(first) + ".pdf");
        CPrintRequest request = test_support::PrintOutRequest();
        request.InitialPageNumber = first;
        request.AddPageNumber = 1;
        ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf, request), 1);
        const std::vector<PaperNumbers> papers = ReadPaperNumbers(pdf);
        for (int32_t paper = 0; paper < kPages; ++paper) {
            const PaperNumbers& found = papers[static_cast<size_t>(paper)];
            EXPECT_EQ(found.numbers, std::vector<std::string>{std::to_string(first + paper)}) << "paper " << paper;
            EXPECT_TRUE(found.belowTheText) << "paper " << paper;
        }
    }
    // IDocument.PrintOut of the third page alone, adding the numbers without a first number of
    // its own: the paper shows the page's number in the document, the start number + 2.
    {
        CVireonDocument document(*reader.GetControl());
        const fs::path pdf = folder.Path() / "numbers-from-third.pdf";
        printer->SetOutputPath(pdf);
        std::vector<kelto::CMacroArgSpec> specs(6);
        for (const auto& [index, value] : {std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 1}}) specs[index].SetLong(value);
        specs[3].SetBool(0);
        specs[5].SetBool(1);  // AddPageNumber; InitialPageNumber (4) missing
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        kelto::CMacroArgs frame(static_cast<uint16_t>(specs.size()));
        frame.SetFromSpecs(pointers);
        kelto::CDispatchPart& part = document.DispatchPart();
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(u"PrintOut"), u"PrintOut", kelto::invoke_flag::kMethod, frame, result);
        ASSERT_EQ(result.ToLong(), 0);
        EXPECT_EQ(ReadPaperNumbers(pdf).front().numbers, std::vector<std::string>{std::to_string(kStartNumber + 2)});
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
