// Column sections and a page break, printed: a document whose text holds a two-column section
// between single-column paragraphs and a page break item is saved, loaded by a second control,
// laid out and printed into a PDF. pdftotext -bbox finds the section's words side by side in two
// columns below the first paragraphs, the paragraph after the section below both columns, and
// the text after the break on the next paper.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSectionParagraphs = 12;
constexpr uint16_t kPageBreakItem = 16;

// Paragraph n of a part: the part's letter and the paragraph's number, so that a PDF word tells
// where it comes from.
std::u16string Paragraph(char part, int32_t n) {
    return plat::Utf8ToUtf16(std::string(1, part) + std::to_string(100 + n)) + u"段落の本文です\n";
}

bool InPart(const test_support::PdfWord& word, char part) { return !word.text.empty() && word.text[0] == part; }

TEST(ColumnPrint, ASectionPrintsInTwoColumnsAndTheBreakStartsAPaperAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("column-print");
    const fs::path file = folder.Path() / "columns.qkd";
    {
        document_test::FiledDocument writer;
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        ASSERT_NE(model, nullptr);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        const auto append = [body](const std::u16string& text) {
            return body->InsertChars(body->GetCount() - 1, static_cast<int32_t>(text.size()), text.data()) ==
                   static_cast<int32_t>(text.size());
        };
        // A: one column; B: two columns; C: one column again; a page break; D: the next paper.
        for (int32_t n = 0; n < 3; ++n) ASSERT_TRUE(append(Paragraph('A', n)));
        ASSERT_EQ(CCode32Item::InsertWithBreak(body->GetCount() - 1, body, 1), 13);
        for (int32_t n = 0; n < kSectionParagraphs; ++n) ASSERT_TRUE(append(Paragraph('B', n)));
        ASSERT_EQ(CCode32Item::InsertWithBreak(body->GetCount() - 1, body, 0), 13);
        for (int32_t n = 0; n < 2; ++n) ASSERT_TRUE(append(Paragraph('C', n)));
        int32_t length = 0;
        ASSERT_EQ(CCode32Item(body).Insert(body->GetCount() - 1, kPageBreakItem, 0, 0, nullptr, 0, length), 1);
        ASSERT_TRUE(append(u"\n"));
        ASSERT_TRUE(append(Paragraph('D', 0)));
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->IsMainTextComplete(), 1);

    const fs::path pdf = folder.Path() / "columns.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf), 1);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());

    double aBottom = 0;
    double cTop = 1e9;
    std::vector<test_support::PdfWord> section;
    bool dOnSecond = false;
    for (const test_support::PdfWord& word : words) {
        if (InPart(word, 'D')) {
            dOnSecond = dOnSecond || word.page == 1;
            continue;
        }
        EXPECT_EQ(word.page, 0) << word.text;
        if (InPart(word, 'A')) aBottom = std::max(aBottom, word.yMax);
        if (InPart(word, 'C')) cTop = std::min(cTop, word.yMin);
        if (InPart(word, 'B')) section.push_back(word);
    }
    EXPECT_TRUE(dOnSecond);
    ASSERT_EQ(section.size(), static_cast<size_t>(kSectionParagraphs));
    // In text order (the words name their paragraphs), whatever order the PDF reads them in.
    std::sort(section.begin(), section.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    // The section's first half stands in the left column, its second half in the right one,
    // starting at the same height below the first paragraphs; the last paragraphs stand below.
    const test_support::PdfWord& firstLeft = section.front();
    const test_support::PdfWord& firstRight = section[kSectionParagraphs / 2];
    const test_support::PdfWord& lastLeft = section[kSectionParagraphs / 2 - 1];
    EXPECT_GT(firstLeft.yMin, aBottom);
    EXPECT_NEAR(firstRight.yMin, firstLeft.yMin, 1.0);
    EXPECT_GT(firstRight.xMin, lastLeft.xMax);
    for (const test_support::PdfWord& word : section) EXPECT_LT(word.yMax, cTop) << word.text;
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
