// Page-number fields placed in a page-decoration area, printed: a document of three pages whose
// footer text holds a page-number field between two words is saved, loaded by a second control
// and printed into a PDF. pdftotext finds on each paper the number of its own page between the
// footer's words, below the body text, counted from the document's start number. Drawing pages
// on the screen whose numbers are longer than the field's stored result leaves the footer text
// as it is, so an edit of it is taken back exactly where it was made.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/fileio/format_codes.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "control/view/canvas/bmp_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/textstore/text_store_fixture.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kPageBreakItem = 16;
constexpr uint16_t kPageNumberFieldKind = 53;
// The footer's words around the field.
constexpr char16_t kBefore[] = u"page ";
constexpr char16_t kAfter[] = u" end";

// The footer's line as pdftotext reads it on each of the pages: the words below every body word.
std::vector<std::vector<std::string>> ReadFooterLines(const fs::path& pdf, int32_t pages) {
    std::vector<std::vector<std::string>> lines(static_cast<size_t>(pages));
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    for (const test_support::PdfWord& word : words) {
        if (word.page < 0 || word.page >= pages) continue;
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

// The footer store of the document page layout's odd bottom area.
CTextStore* FooterOf(CDocumentModel& model) {
    CLayoutStyleSheet& sheet = *model.GetStyleSheet();
    return FindDecorationStore(*sheet.GetTextStores(),
                               sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId);
}

// A document of the given pages whose shown footer holds the page-number field, numbered from
// startNumber: kana paragraphs (no digits), each page ended by a page break.
void WriteDocument(CDocumentModel& model, int32_t pages, int32_t startNumber) {
    CLayoutStyleSheet& sheet = *model.GetStyleSheet();
    CDocPageLayout layout{};
    ASSERT_EQ(sheet.GetDocPageLayout(layout), 1);
    layout.StartPageNumber = startNumber;
    CHeaderFooterRecord& area = layout.HeaderFooter[CHeaderFooterRecord::kOddBottom];
    area.Visible = 1;
    area.Position = CHeaderFooterRecord::kBottom;
    ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
    CTextStore* footer = FooterOf(model);
    ASSERT_NE(footer, nullptr);
    WriteFooter(model, *footer);
    CTextStore* body = model.FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    ASSERT_NE(body, nullptr);
    for (int32_t page = 0; page < pages; ++page) {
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
}

// Lays the control's document out (it must fill the pages) and prints it into the PDF.
void LayOutAndPrint(CVireonControl& control, int32_t pages, const fs::path& pdf) {
    CALayoutManager* manager = GetLayoutManager(control);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ResetLayout(0), 1);
    ASSERT_EQ(manager->LayoutAll(), 1);
    ASSERT_EQ(manager->GetPageCount() + 1, pages);
    CDocumentPrinter* printer = GetDocumentPrinter(control);
    ASSERT_NE(printer, nullptr);
    printer->SetOutputPath(pdf);
    CPrintRequest request;
    InitPrintRequest(request, kPrintOut);
    ASSERT_EQ(printer->PrintDocument(request, 1, nullptr), 1);
}

// Draws the papers as the screen does, onto a bitmap through the view units: the draw that
// lays each page's header and footer texts out, without the print's emptying of the journal.
void DrawPapersOnScreen(CVireonControl& control, int32_t papers) {
    CALayoutManager* manager = GetLayoutManager(control);
    ASSERT_NE(manager, nullptr);
    CViewSettings settings;
    CViewDrawState state;
    CViewDrawState::FromSettings(state, settings);
    CAllPagesFilter filter;
    for (int32_t paper = 0; paper < papers; ++paper) {
        std::unique_ptr<CALayoutInterface> layout = manager->CreateInterface(paper, 0);
        ASSERT_NE(layout, nullptr);
        CALayoutRect paperItem;
        ASSERT_NE(layout->GetUnitRect(paperItem), nullptr);
        CBmpCanvas canvas;
        plat::gfx::PixelSurface* pixels = nullptr;
        ASSERT_NE(canvas.OpenBitmap(pixels, {0, 0, 400, 565}, 24), 0);
        ASSERT_NE(canvas.SetMapping(kMappingHundredthMm), 0);
        ASSERT_NE(canvas.SetScale(500, 500), 0);  // per mille: an A4 paper in 397 x 561 pixels
        CViewDrawContext context;
        context.control = &control;
        context.canvas = &canvas;
        context.layout = layout.get();
        context.settings = &settings;
        context.state = &state;
        context.pageFilter = &filter;
        CAUPaper unit(context, ToDrawRect(paperItem));
        unit.Draw();
    }
}

// The footer's words expected on each paper: the page's number after the first word, then the
// rest of the words.
std::vector<std::vector<std::string>> ExpectedFooters(int32_t pages, int32_t startNumber,
                                                      const std::vector<std::string>& rest) {
    std::vector<std::vector<std::string>> expected;
    for (int32_t paper = 0; paper < pages; ++paper) {
        std::vector<std::string> words{"page", std::to_string(startNumber + paper)};
        words.insert(words.end(), rest.begin(), rest.end());
        expected.push_back(words);
    }
    return expected;
}

TEST(PageNumberFieldPrint, AFooterFieldShowsThePageOfEachPaperAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    constexpr int32_t kPages = 3;
    constexpr int32_t kStartNumber = 5;
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("page-number-field-print");
    const fs::path file = folder.Path() / "footer.qkd";
    {
        document_test::FiledDocument writer;
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        ASSERT_NE(model, nullptr);
        WriteDocument(*model, kPages, kStartNumber);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    const fs::path pdf = folder.Path() / "footer.pdf";
    LayOutAndPrint(*reader.GetControl(), kPages, pdf);
    EXPECT_EQ(ReadFooterLines(pdf, kPages), ExpectedFooters(kPages, kStartNumber, {"end"}));
    (void)plat::InstallRegistry(previous);
}

// Pages 9 and 10 drawn on the screen after an edit of the footer: the footer text stays as
// edited (the field keeps its stored result), the undo gives back exactly the text before the
// edit, and a print, a save and a load keep that text and show each page's number.
TEST(PageNumberFieldPrint, AFooterEditIsTakenBackExactlyAfterPagesOfLongerNumbersWereDrawn) {
    constexpr int32_t kPages = 2;
    constexpr int32_t kStartNumber = 9;
    const bool readsPdf = test_support::PdfToTextAvailable();
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("page-number-field-undo");
    const fs::path file = folder.Path() / "footer.qkd";
    std::u16string beforeEdit;
    {
        document_test::FiledDocument writer;
        CVireonControl& control = *writer.GetControl();
        CDocumentModel* model = GetDocumentModel(control);
        ASSERT_NE(model, nullptr);
        WriteDocument(*model, kPages, kStartNumber);
        CTextStore* footer = FooterOf(*model);
        ASSERT_NE(footer, nullptr);
        beforeEdit = test::TextOf(*footer);
        CUndoJournal& journal = *control.GetUndoJournal();
        journal.StoreUndoStep();
        // A word between the field and the last word: an edit behind the field's result.
        const std::u16string inserted = u" new";
        const int32_t behindField = footer->GetCount() - 1 - static_cast<int32_t>(std::u16string(kAfter).size());
        ASSERT_EQ(footer->InsertChars(behindField, static_cast<int32_t>(inserted.size()), inserted.data()),
                  static_cast<int32_t>(inserted.size()));
        journal.StoreUndoStep();
        const std::u16string edited = test::TextOf(*footer);
        CALayoutManager* manager = GetLayoutManager(control);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->ResetLayout(0), 1);
        ASSERT_EQ(manager->LayoutAll(), 1);
        ASSERT_EQ(manager->GetPageCount() + 1, kPages);

        DrawPapersOnScreen(control, kPages);
        EXPECT_EQ(test::TextOf(*footer), edited);
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(test::TextOf(*footer), beforeEdit);

        const fs::path pdf = folder.Path() / "undone.pdf";
        LayOutAndPrint(control, kPages, pdf);
        if (readsPdf) {
            EXPECT_EQ(ReadFooterLines(pdf, kPages), ExpectedFooters(kPages, kStartNumber, {"end"}));
        }
        EXPECT_EQ(test::TextOf(*footer), beforeEdit);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CDocumentModel* model = GetDocumentModel(*reader.GetControl());
    ASSERT_NE(model, nullptr);
    CTextStore* footer = FooterOf(*model);
    ASSERT_NE(footer, nullptr);
    const fs::path pdf = folder.Path() / "loaded.pdf";
    LayOutAndPrint(*reader.GetControl(), kPages, pdf);
    EXPECT_EQ(test::TextOf(*footer), beforeEdit);
    if (readsPdf) {
        EXPECT_EQ(ReadFooterLines(pdf, kPages), ExpectedFooters(kPages, kStartNumber, {"end"}));
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
