// Page-anchored boxes aligned at the start, the centre and the end of the text body, printed: the
// document is saved, loaded by a second control, laid out and printed into a PDF. The stored
// alignments read back; each box stands where its alignment and offset put it against the body
// (the offset from the left edge, none when centred, the offset back from the right edge), and
// pdftotext -bbox finds each box's text inside that box.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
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

constexpr double kPointsPerUnit = 72.0 / 2540.0;  // layout units are 0.01 mm
constexpr uint16_t kFrameAnchorKind = 48;
constexpr int16_t kPageAnchored = 2;
constexpr int16_t kMeasuredFromBody = 0;
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 1500;
constexpr int32_t kOffset = 1000;

struct Box {
    const char* text;  // one character: the box's text is printed by its grid, a word a character
    int16_t hAlign;  // as stored: 0 start, 1 centre, 2 end
    int32_t vOffset;
};
constexpr std::array<Box, 3> kBoxes{{{"甲", 0, 0}, {"乙", 1, 3000}, {"丙", 2, 6000}}};

// A page-anchored layout box showing the text, anchored at the start of the body; false on a
// refusal.
bool AddBox(CVireonControl& control, const Box& box) {
    CDocumentModel* model = GetDocumentModel(control);
    CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    CTextStore* body = model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    if (frames == nullptr || body == nullptr) return false;
    uint16_t store = 0;
    CTextStore* text = nullptr;
    const std::u16string own = plat::Utf8ToUtf16(box.text);
    if (!model->GetTextStores()->CreateStore(0, store, text) || text == nullptr ||
        text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()) != static_cast<int32_t>(own.size())) {
        return false;
    }
    const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    if (frame < 0) return false;
    frames->SetType(frame, kPageAnchored);
    frames->SetPageFrameBase(frame, kMeasuredFromBody);
    frames->SetSize(frame, kWidth, kHeight);
    frames->SetHAlign(frame, box.hAlign);
    frames->SetOffset(frame, {kOffset, box.vOffset});
    CTextFieldAccess fields(body, model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    return fields.InsertField(0, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                              number.data(), nullptr, nullptr) > 0;
}

TEST(FrameAlignmentPrint, BoxesStandWhereTheirStoredAlignmentsPutThemAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("frame-alignment-print");
    const fs::path file = folder.Path() / "aligned.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"本文の一行目\n二行目\n");
        for (const Box& box : kBoxes) ASSERT_TRUE(AddBox(*writer.GetControl(), box)) << box.text;
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    CDocFrameTable* frames = GetDocumentModel(*reader.GetControl())->GetFrameTable();
    ASSERT_NE(frames, nullptr);
    const std::unique_ptr<CALayoutInterface> walk = manager->CreateInterface(0, 0);
    ASSERT_NE(walk, nullptr);
    CALayoutRect paper;
    CALayoutRect body;
    ASSERT_NE(walk->GetPaperRect(paper), nullptr);
    ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), body));

    const fs::path pdf = folder.Path() / "aligned.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf), 1);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);

    for (int32_t n = 0; n < static_cast<int32_t>(kBoxes.size()); ++n) {
        const Box& box = kBoxes[static_cast<size_t>(n)];
        int32_t frame = -1;
        ASSERT_EQ(frames->FindNthFrameOfKind(2, n, frame), 1) << box.text;
        EXPECT_EQ(frames->GetHAlign(frame), box.hAlign) << box.text;
        CALayoutRect placed;
        ASSERT_EQ(manager->GetFrameRect(frame, placed), 1) << box.text;
        const int32_t left = box.hAlign == 0   ? body.Left + kOffset
                             : box.hAlign == 2 ? body.Right - kOffset - kWidth
                                               : body.Left + ((body.Right - body.Left) >> 1) - (kWidth >> 1);
        EXPECT_EQ(placed.Left, left) << box.text;
        EXPECT_EQ(placed.Top, body.Top + box.vOffset) << box.text;

        const double xMin = (placed.Left - paper.Left) * kPointsPerUnit;
        const double xMax = (placed.Right - paper.Left) * kPointsPerUnit;
        const double yMin = (placed.Top - paper.Top) * kPointsPerUnit;
        const double yMax = (placed.Bottom - paper.Top) * kPointsPerUnit;
        bool found = false;
        for (const test_support::PdfWord& word : words) {
            if (word.page != 0 || word.text != box.text) continue;
            found = true;
            // A glyph's box may reach a little past the line it stands in.
            EXPECT_GE(word.xMin, xMin - 1) << box.text;
            EXPECT_LE(word.xMax, xMax + 1) << box.text;
            EXPECT_GE(word.yMin, yMin - 1) << box.text;
            EXPECT_LE(word.yMax, yMax + 1) << box.text;
        }
        EXPECT_TRUE(found) << box.text << " is printed";
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
