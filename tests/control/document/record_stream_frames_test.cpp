// A document with a layout box anchored in its text, saved in the record streams of both
// versions and loaded into another document: the box comes back with its size and place, and
// from version 6 with its decoration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

constexpr int32_t kStoredFramesV5 = 3;
constexpr int32_t kStoredFramesV6 = 4;
constexpr int16_t kAnchoredToParagraph = 1;
constexpr uint16_t kFrameAnchorField = 48;
constexpr uint32_t kFrameAnchorFlags = 0x100107;

// The layout box at the offsets with its anchor (the frame number as the field's data) at the
// start of the body text.
int32_t AddLayoutBox(CDocumentModel& model, int32_t x, int32_t y, int32_t width, int32_t height) {
    CDocFrameTable& table = *model.GetFrameTable();
    auto frame = std::make_unique<CLayoutBoxDocFrame>();
    frame->SetOffset(x, y);
    frame->SetSize(width, height);
    const int32_t index = table.RegisterFrame(std::move(frame));
    EXPECT_GE(index, 0);
    table.SetType(index, kAnchoredToParagraph);
    // Text only after the box: a box at the left of its lines.
    table.SetTextAlign(index, CDocFrame::kWrapAfter);
    CTextStore* body = nullptr;
    EXPECT_TRUE(model.GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, &model);
    const char16_t number[] = {static_cast<char16_t>(index), 0};
    const char16_t param = 2;
    EXPECT_GT(fields.InsertField(0, kFrameAnchorField, kFrameAnchorFlags, 0xFFFF, number, 2, 0, 1, 1, &param, nullptr,
                                 nullptr),
              0);
    return index;
}

// The layout boxes of a document's frame table.
std::vector<int32_t> LayoutBoxesOf(const CDocFrameTable& table) {
    std::vector<int32_t> boxes;
    for (int32_t index = 0; index < table.GetSlotCount(); ++index) {
        if (table.GetFrameKind(index) == CDocFrame::kLayoutBox) boxes.push_back(index);
    }
    return boxes;
}

TEST(RecordStreamFramesTest, ALayoutBoxComesBackWithItsSizeAndPlace) {
    document_test::FixedDocumentEnvironment environment;
    for (const int32_t format : {kStoredFramesV6, kStoredFramesV5}) {
        SCOPED_TRACE(format);
        FiledDocument source;
        source.InsertIntoBody(u"枠の横の一行目\r二行目\r三行目\r四行目\r五行目");
        CDocumentModel& model = *GetDocumentModel(*source.GetControl());
        const int32_t box = AddLayoutBox(model, 0, 0, 4000, 2400);
        CDocFrameTable& written = *model.GetFrameTable();
        CFrameDecoration& decoration = *written.GetFrame(box)->GetDecoration();
        decoration.border.values[4] = 150;  // a line length
        decoration.border.value66 = 2;      // the line kind
        decoration.background.leadingWord = 0x0102;
        decoration.background.data[17] = 0x33;
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(model.SaveToStorage(storage.Get(), format, 0), engine_result::kOk);

        FiledDocument target;
        CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
        ASSERT_EQ(loaded.LoadFromStorage(storage.Get(), format, 0), engine_result::kOk);
        const CDocFrameTable& table = *loaded.GetFrameTable();
        const std::vector<int32_t> boxes = LayoutBoxesOf(table);
        ASSERT_EQ(boxes.size(), 1u);
        const int32_t back = boxes.front();
        // The width comes back in whole character cells, the height as the heights of the lines
        // the box spans.
        EXPECT_NEAR(table.GetWidth(back), written.GetWidth(box), 360);
        EXPECT_NEAR(table.GetHeight(back), written.GetHeight(box), 800);
        EXPECT_EQ(table.GetHOffset(back), written.GetHOffset(box));
        EXPECT_EQ(table.GetTextAlign(back), CDocFrame::kWrapAfter);
        // Only the layout box's own record keeps the decoration; a simple box has none.
        const CFrameDecoration& loadedDecoration = *table.GetFrame(back)->GetDecoration();
        const bool kept = format == kStoredFramesV6;
        EXPECT_EQ(loadedDecoration.border.values[4], kept ? 150 : 0);
        EXPECT_EQ(loadedDecoration.border.value66, kept ? 2 : 0);
        EXPECT_EQ(loadedDecoration.background.leadingWord, kept ? 0x0102 : 0);
        EXPECT_EQ(loadedDecoration.background.data[17], kept ? 0x33 : 0);
        const std::u16string text = target.BodyText();
        EXPECT_EQ(text.rfind(u"枠の横の一行目", 0), 0u) << "the anchor is not text";
        EXPECT_NE(text.find(u"五行目"), std::u16string::npos);
    }
}

TEST(RecordStreamFramesTest, ABoxWhoseTextCannotBeStoredIsRefusedWithNothingWritten) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument source;
    source.InsertIntoBody(u"本文");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    const int32_t box = AddLayoutBox(model, 0, 0, 4000, 2400);
    auto* frame = static_cast<CLayoutBoxDocFrame*>(model.GetFrameTable()->GetFrame(box));
    ASSERT_EQ(frame->CreateTextStore(), 1);
    CTextStore* text = nullptr;
    ASSERT_TRUE(model.GetTextStores()->GetStore(static_cast<uint16_t>(frame->GetTextStoreId()), text));
    ASSERT_EQ(text->InsertChars(0, 2, u"枠内"), 2);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    EXPECT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOtherFailure);
    std::vector<plat::StatStg> elements;
    ASSERT_FALSE(plat::Failed(storage->EnumElements(&elements)));
    EXPECT_TRUE(elements.empty());
}

}  // namespace
}  // namespace vlk
