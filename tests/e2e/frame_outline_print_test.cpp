// Frame outlines on paper: a document whose body anchors two layout boxes with inner margins,
// the second marked not printed, is saved, loaded by a second control, laid out, and its first
// paper drawn through a printer canvas into a PDF with print settings that show frame outlines
// and their text areas' margin lines. The PDF holds the first box's outline and margin lines and
// nothing of the second; with the layout boxes' display record hiding the frame, neither.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/panes/view_settings.h"
#include "platform/print/printer_info.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/first_paper_pdf.h"
#include "tests/support/pdf_rules.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kFrameAnchorKind = 48;
constexpr int32_t kInnerMargin = 500;
constexpr int32_t kPrintedWidth = 6000;
constexpr int32_t kHiddenWidth = 4400;
constexpr int32_t kFrameHeight = 2500;

// A layout box anchored at the start of paragraph `paragraph` of the body, with inner margins on
// every side; its index, -1 on a refusal.
int32_t AddAnchoredBox(CVireonControl& control, int32_t width, int32_t paragraph) {
    CDocumentModel* model = GetDocumentModel(control);
    CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    CTextStore* body = model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    if (frames == nullptr || body == nullptr) return -1;
    uint16_t store = 0;
    CTextStore* text = nullptr;
    const std::u16string own = u"BOX";
    if (!model->GetTextStores()->CreateStore(0, store, text) || text == nullptr ||
        text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()) != static_cast<int32_t>(own.size())) {
        return -1;
    }
    const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    if (frame < 0) return -1;
    frames->SetType(frame, 1);
    frames->SetSize(frame, width, kFrameHeight);
    CFrameTextFormat* box = frames->GetFrameBoxRecord(frame);
    if (box == nullptr) return -1;
    for (int i = 0; i < 4; ++i) box->FrameValues[i] = kInnerMargin;
    std::u16string content(static_cast<size_t>(body->GetCount()), u'\0');
    content.resize(static_cast<size_t>(std::max(body->GetChars(0, body->GetCount(), content.data()), 0)));
    int32_t at = 0;
    for (int32_t p = 0; p < paragraph; ++p) at = static_cast<int32_t>(content.find(u'\n', static_cast<size_t>(at))) + 1;
    CTextFieldAccess fields(body, model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    return fields.InsertField(at, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                              number.data(), nullptr, nullptr) > 0
               ? frame
               : -1;
}

// Print settings without preview that show the layout boxes' outlines and their text areas'
// margin lines.
CViewSettings OutlinePrintSettings() {
    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    settings.Print().layoutFrame.flags |= 0x4;
    settings.Print().pageDeco |= kDecoMarginLine2;
    return settings;
}

// The horizontal rules of the PDF (in printer dots) whose length is that many layout units.
int RulesOfLength(const std::vector<test_support::PdfRule>& rules, int32_t units) {
    const int32_t dots = CPrnCanvas::MmToDevice(units, plat::kPrinterDotsPerInch);
    int n = 0;
    for (const test_support::PdfRule& rule : rules) n += rule.y1 == rule.y2 && std::abs(std::abs(rule.x2 - rule.x1) - dots) <= 1;
    return n;
}

TEST(FrameOutlinePrint, TheOutlineAndMarginLinesOfAPrintedFrameReachThePdfAfterASaveAndALoad) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("frame-outline-print");
    const fs::path file = folder.Path() / "frames.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"一行目の本文です\n二行目の本文です\n三行目の本文です\n四行目\n");
        const int32_t printed = AddAnchoredBox(*writer.GetControl(), kPrintedWidth, 1);
        const int32_t hidden = AddAnchoredBox(*writer.GetControl(), kHiddenWidth, 3);
        ASSERT_GE(printed, 0);
        ASSERT_GE(hidden, 0);
        GetDocumentModel(*writer.GetControl())->GetFrameTable()->SetPrint(hidden, 0);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    ASSERT_NE(test_support::LayOutWhole(*reader.GetControl()), nullptr);

    CViewSettings settings = OutlinePrintSettings();
    const fs::path shown = folder.Path() / "shown.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, shown));
    const std::vector<test_support::PdfRule> rules = test_support::ReadPdfRules(shown);
    // The outline's top and bottom edges, and the text area's top and bottom margin lines.
    EXPECT_EQ(RulesOfLength(rules, kPrintedWidth), 2);
    EXPECT_EQ(RulesOfLength(rules, kPrintedWidth - 2 * kInnerMargin), 2);
    // The frame marked not printed leaves nothing.
    EXPECT_EQ(RulesOfLength(rules, kHiddenWidth), 0);
    EXPECT_EQ(RulesOfLength(rules, kHiddenWidth - 2 * kInnerMargin), 0);

    // A display record without the shown flag hides every layout box with its lines.
    settings.Print().layoutFrame.flags &= ~kFrameShown;
    const fs::path hidden = folder.Path() / "hidden.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, hidden));
    const std::vector<test_support::PdfRule> none = test_support::ReadPdfRules(hidden);
    EXPECT_EQ(RulesOfLength(none, kPrintedWidth), 0);
    EXPECT_EQ(RulesOfLength(none, kPrintedWidth - 2 * kInnerMargin), 0);
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
