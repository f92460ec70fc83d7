// Page-number fields placed in a page-decoration area, printed: a document of three pages whose
// footer text holds a page-number field between two words is saved, loaded by a second control
// and printed into a PDF. pdftotext finds on each paper the number of its own page between the
// footer's words, below the body text, counted from the document's start number.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/fileio/format_codes.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPages = 3;
constexpr int32_t kStartNumber = 5;
constexpr uint16_t kPageBreakItem = 16;
constexpr uint16_t kPageNumberFieldKind = 53;
// The footer's words around the field.
constexpr char16_t kBefore[] = u"page ";
constexpr char16_t kAfter[] = u" end";

// The footer's line as pdftotext reads it on each paper: the words below every body word.
std::vector<std::vector<std::string>> ReadFooterLines(const fs::path& pdf) {
    std::vector<std::vector<std::string>> lines(kPages);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    for (const test_support::PdfWord& word : words) {
        if (word.page < 0 || word.page >= kPages) continue;
        bool belowTheBody = true;
        for (const test_support::PdfWord& other : words) {
            if (other.page == word.page && other.text == "ほんぶんのぎょうです" && other.yMax > word.yMin) {
                belowTheBody = false;
            }
        }
        if (belowTheBody) lines[static_cast<size_t>(word.page)].push_back(word.text);
    }
    return lines;
}

// The footer text: a word, a page-number field that shows the bare number (as one made at a
// position does) with a placeholder result, and another word.
void WriteFooter(CDocumentModel& model, CTextStore& footer) {
    const std::u16string before = kBefore;
    ASSERT_EQ(footer.InsertChars(0, static_cast<int32_t>(before.size()), before.data()),
              static_cast<int32_t>(before.size()));
    CTextFieldAccess fields(&footer, &model);
    const std::array<char16_t, 3> data{0, 0, 1};
    const std::u16string placeholder = u"0";
    ASSERT_GT(fields.InsertField(footer.GetCount() - 1, kPageNumberFieldKind,
                                 CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0, data.data(),
                                 static_cast<int32_t>(data.size()), 0, CTextFieldAccess::kVisibleParam,
                                 static_cast<int32_t>(placeholder.size()), placeholder.data(), nullptr, nullptr),
              0);
    const std::u16string after = kAfter;
    ASSERT_EQ(footer.InsertChars(footer.GetCount() - 1, static_cast<int32_t>(after.size()), after.data()),
              static_cast<int32_t>(after.size()));
}

TEST(PageNumberFieldPrint, AFooterFieldShowsThePageOfEachPaperAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("page-number-field-print");
    const fs::path file = folder.Path() / "footer.qkd";
    {
        document_test::FiledDocument writer;
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        ASSERT_NE(model, nullptr);
        CLayoutStyleSheet& sheet = *model->GetStyleSheet();
        CDocPageLayout layout{};
        ASSERT_EQ(sheet.GetDocPageLayout(layout), 1);
        layout.StartPageNumber = kStartNumber;
        CHeaderFooterRecord& area = layout.HeaderFooter[CHeaderFooterRecord::kOddBottom];
        area.Visible = 1;
        area.Position = CHeaderFooterRecord::kBottom;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        CTextStore* footer = FindDecorationStore(*sheet.GetTextStores(),
                                                 sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId);
        ASSERT_NE(footer, nullptr);
        WriteFooter(*model, *footer);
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
        writer.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(writer.file.Save(plat::Utf8ToUtf16(file.string()), SecretText(), format_code::kVersion8, 0x1000000,
                                   nullptr),
                  file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.file.Load(plat::Utf8ToUtf16(file.string()), SecretText(), format_code::kByConverterName, 0,
                               nullptr),
              file_result::kOk);
    CALayoutManager* manager = GetLayoutManager(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ResetLayout(0), 1);
    ASSERT_EQ(manager->LayoutAll(), 1);
    ASSERT_EQ(manager->GetPageCount() + 1, kPages);

    CDocumentPrinter* printer = GetDocumentPrinter(*reader.GetControl());
    ASSERT_NE(printer, nullptr);
    const fs::path pdf = folder.Path() / "footer.pdf";
    printer->SetOutputPath(pdf);
    CPrintRequest request;
    InitPrintRequest(request, kPrintOut);
    ASSERT_EQ(printer->PrintDocument(request, 1, nullptr), 1);
    const std::vector<std::vector<std::string>> lines = ReadFooterLines(pdf);
    for (int32_t paper = 0; paper < kPages; ++paper) {
        const std::vector<std::string> expected{"page", std::to_string(kStartNumber + paper), "end"};
        EXPECT_EQ(lines[static_cast<size_t>(paper)], expected) << "paper " << paper;
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
