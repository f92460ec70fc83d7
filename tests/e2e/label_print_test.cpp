// Labels, printed: a document of three pages on a sheet of 3 x 8 labels (each page one label of
// 70 x 36 mm) is saved, loaded by a second control and printed as labels from the 23rd position.
// pdftotext -bbox finds the first two pages side by side in the last row of the first sheet, in
// its second and third labels, and the third page in the first label of a second sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_store.h"
#include "platform/print/paper_table.h"
#include "platform/print/printer_info.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kPageBreakItem = 16;
constexpr double kPointsPerMm = 72.0 / 25.4;

// Where a word stands on its sheet, in millimetres.
struct Place {
    int page = -1;
    double x = 0;
    double y = 0;
};

TEST(LabelPrint, EachPageGoesIntoTheNextLabelFromThePositionGivenAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("label-print");
    const fs::path file = folder.Path() / "labels.qkd";
    {
        document_test::FiledDocument writer;
        CDocumentModel* model = GetDocumentModel(*writer.GetControl());
        ASSERT_NE(model, nullptr);
        CLayoutStyleSheet& sheet = *model->GetStyleSheet();
        CDocPageLayout layout = sheet.DocPageLayout();
        ASSERT_TRUE(plat::MakeBlockForPaperName(layout.PrintSetup, "\x83\x89\x83\x78\x83\x8B" "24\x96\xCA", layout.PrintSetup));
        layout.PaperKind = plat::PaperKindOfBlock(layout.PrintSetup);
        layout.PaperWidth = 7000;
        layout.PaperHeight = 3600;
        layout.TopMargin = layout.BottomMargin = layout.LeftMargin = layout.RightMargin = 300;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 0), 1);

        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        const auto append = [body](const std::u16string& text) {
            return body->InsertChars(body->GetCount() - 1, static_cast<int32_t>(text.size()), text.data()) ==
                   static_cast<int32_t>(text.size());
        };
        for (const std::u16string page : {u"Lone", u"Ltwo", u"Lthree"}) {
            if (page != u"Lone") {
                int32_t length = 0;
                ASSERT_EQ(CCode32Item(body).Insert(body->GetCount() - 1, kPageBreakItem, 0, 0, nullptr, 0, length), 1);
                ASSERT_TRUE(append(u"\n"));
            }
            ASSERT_TRUE(append(page + u"\n"));
        }
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);

    CPrintRequest request;
    InitPrintRequest(request, kPrintTack);
    request.TackSealPosition = 23;
    const fs::path pdf = folder.Path() / "labels.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf, request), 1);
    std::map<std::string, Place> places;
    for (const test_support::PdfWord& word : test_support::ReadPdfWords(pdf)) {
        places[word.text] = {word.page, word.xMin / kPointsPerMm, word.yMin / kPointsPerMm};
    }
    // Label n of the sheet (from 0) lies at column n % 3, row n / 3: 70 mm wide, 36 mm high,
    // the rows from 4.5 mm; each page's text within its label's 3 mm margins.
    const struct {
        const char* word;
        int sheet;
        int label;
    } expected[] = {{"Lone", 0, 22}, {"Ltwo", 0, 23}, {"Lthree", 1, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.word);
        ASSERT_EQ(places.count(e.word), 1u);
        const Place& place = places[e.word];
        EXPECT_EQ(place.page, e.sheet);
        const double left = 70.0 * (e.label % 3);
        const double top = 4.5 + 36.0 * (e.label / 3);
        EXPECT_GE(place.x, left + 2.0);
        EXPECT_LT(place.x, left + 35.0);
        EXPECT_GE(place.y, top + 2.0);
        EXPECT_LT(place.y, top + 36.0);
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
