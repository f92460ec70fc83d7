// Text flowing around a frame, printed: a document whose second paragraph anchors a frame in the
// middle of the column is saved, loaded by a second control, laid out and printed into a PDF.
// pdftotext -bbox finds the body text of the lines beside the frame on both sides of it and none
// of it over the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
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
constexpr int32_t kFrameWidth = 5000;
constexpr int32_t kFrameHeight = 3000;

std::u16string BodyText() {
    std::u16string text;
    for (int32_t p = 0; p < 12; ++p) {
        for (int32_t i = 0; i < 120; ++i) text.push_back(static_cast<char16_t>(u'あ' + (p + i) % 40));
        text.push_back(u'\n');
    }
    return text;
}

// A word of the body: nothing but the body's kana.
bool IsBodyWord(const test_support::PdfWord& word) {
    const std::u16string text = plat::Utf8ToUtf16(word.text);
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'あ' && c < u'あ' + 40; });
}

// A frame anchored at the start of the second paragraph, centred across the column; false on a
// refusal.
bool AddAnchoredFrame(CVireonControl& control, int32_t& frame) {
    CDocumentModel* model = GetDocumentModel(control);
    CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    CTextStore* body = model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    if (frames == nullptr || body == nullptr) return false;
    // The frame shows a text of its own, which is not body text.
    uint16_t store = 0;
    CTextStore* text = nullptr;
    const std::u16string own = u"FRAME";
    if (!model->GetTextStores()->CreateStore(0, store, text) || text == nullptr ||
        text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()) != static_cast<int32_t>(own.size())) {
        return false;
    }
    frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    if (frame < 0) return false;
    frames->SetType(frame, 1);
    frames->SetTextAlign(frame, CDocFrame::kWrapBothSides);
    frames->SetSize(frame, kFrameWidth, kFrameHeight);
    frames->SetHAlign(frame, 1);  // centred
    CTextFieldAccess fields(body, model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    return fields.InsertField(131, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                              number.data(), nullptr, nullptr) > 0;
}

TEST(TextWrapPrint, TheTextBesideAFrameStandsOnBothSidesOfItAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("text-wrap-print");
    const fs::path file = folder.Path() / "wrap.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(BodyText());
        int32_t frame = -1;
        ASSERT_TRUE(AddAnchoredFrame(*writer.GetControl(), frame));
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    CDocFrameTable* frames = GetDocumentModel(*reader.GetControl())->GetFrameTable();
    ASSERT_NE(frames, nullptr);
    int32_t frame = -1;
    ASSERT_EQ(frames->FindNthFrameOfKind(2, 0, frame), 1);
    CALayoutRect placed;
    ASSERT_EQ(manager->GetFrameRect(frame, placed), 1);
    ASSERT_EQ(manager->GetFramePage(frame), 0);
    const std::unique_ptr<CALayoutInterface> walk = manager->CreateInterface(0, 0);
    ASSERT_NE(walk, nullptr);
    CALayoutRect paper;
    ASSERT_NE(walk->GetPaperRect(paper), nullptr);
    const double left = (placed.Left - paper.Left) * kPointsPerUnit;
    const double right = (placed.Right - paper.Left) * kPointsPerUnit;
    const double top = (placed.Top - paper.Top) * kPointsPerUnit;
    const double bottom = (placed.Bottom - paper.Top) * kPointsPerUnit;

    const fs::path pdf = folder.Path() / "wrap.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf), 1);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());

    int32_t before = 0;
    int32_t after = 0;
    for (const test_support::PdfWord& word : words) {
        if (word.page != 0 || word.yMax <= top || word.yMin >= bottom || !IsBodyWord(word)) continue;
        EXPECT_TRUE(word.xMax <= left + 0.5 || word.xMin >= right - 0.5)
            << "\"" << word.text << "\" at " << word.xMin << "-" << word.xMax << " over the frame " << left << "-"
            << right;
        before += word.xMax <= left + 0.5 ? 1 : 0;
        after += word.xMin >= right - 0.5 ? 1 : 0;
    }
    // Lines beside the frame: text on its left and on its right.
    EXPECT_GE(before, 3);
    EXPECT_GE(after, 3);
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
