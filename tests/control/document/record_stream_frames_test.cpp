// A document with layout boxes anchored in its text, saved in the record streams of both
// versions and loaded into another document: a box comes back with its size and place, from
// version 6 with its decoration, and a chain of boxes with its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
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

// The text of a layout box's own store.
std::u16string BoxText(CDocumentModel& model, int32_t box) {
    CTextStore* store = nullptr;
    const int32_t storeId = model.GetFrameTable()->GetFrameTextStoreId(box);
    if (storeId < 0 || !model.GetTextStores()->FindStore(static_cast<uint16_t>(storeId), store)) return u"<none>";
    std::u16string text(static_cast<size_t>(store->GetCount()), u'\0');
    text.resize(static_cast<size_t>(std::max(store->GetChars(0, store->GetCount() - 1, text.data()), 0)));
    return text;
}

// A chain of count layout boxes whose head holds text; the boxes in chain order.
std::vector<int32_t> AddBoxChain(CDocumentModel& model, int32_t count, std::u16string_view text) {
    std::vector<int32_t> boxes;
    for (int32_t n = 0; n < count; ++n) boxes.push_back(AddLayoutBox(model, 0, n * 3000, 4000, 2400));
    CDocFrameTable& table = *model.GetFrameTable();
    for (size_t n = 1; n < boxes.size(); ++n) EXPECT_EQ(table.LinkFrames(boxes[n - 1], boxes[n]), 1);
    auto* head = static_cast<CLayoutBoxDocFrame*>(table.GetFrame(boxes.front()));
    EXPECT_EQ(head->CreateTextStore(), 1);
    CTextStore* store = nullptr;
    EXPECT_TRUE(model.GetTextStores()->GetStore(static_cast<uint16_t>(head->GetTextStoreId()), store));
    EXPECT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    return boxes;
}

// Two boxes side by side above the text go into stored rows, at the columns of the line that
// the settings' characters per line divide. The line read back must be as long as the line the
// save divided, else every column is narrower and the boxes move towards the line's start.
TEST(RecordStreamFramesTest, BoxesInARowKeepTheirPlaceAlongTheLine) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument source;
    source.InsertIntoBody(u"本文の一行目\r二行目\r三行目\r四行目");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    const std::vector<int32_t> places = {1000, 6000, 11000};
    for (const int32_t place : places) AddLayoutBox(model, place, 0, 3000, 1200);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);

    FiledDocument target;
    CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
    ASSERT_EQ(loaded.LoadFromStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);
    const CDocFrameTable& table = *loaded.GetFrameTable();
    std::vector<int32_t> offsets;
    for (const int32_t box : LayoutBoxesOf(table)) offsets.push_back(table.GetHOffset(box));
    std::sort(offsets.begin(), offsets.end());
    ASSERT_EQ(offsets.size(), places.size());
    // A row keeps whole columns (under 2 mm here): each box comes back within one of its place.
    for (size_t n = 0; n < places.size(); ++n) EXPECT_NEAR(offsets[n], places[n], 200) << n;
}

// The earlier format keeps layout boxes as simple boxes, which a stored row cannot name (its
// item would load as a linked object): the save is refused and writes nothing, where it used
// to succeed and lose the boxes.
TEST(RecordStreamFramesTest, BoxesInARowRefuseTheEarlierFormatsSave) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument source;
    source.InsertIntoBody(u"本文の一行目\r二行目");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    AddLayoutBox(model, 1000, 0, 3000, 1200);
    AddLayoutBox(model, 6000, 0, 3000, 1200);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    EXPECT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV5, 0), engine_result::kUnkeptFeature207);
    std::vector<plat::StatStg> elements;
    ASSERT_FALSE(plat::Failed(storage->EnumElements(&elements)));
    EXPECT_TRUE(elements.empty());
}

TEST(RecordStreamFramesTest, AChainOfBoxesKeepsItsTextThroughVersion6) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument source;
    source.InsertIntoBody(u"本文の一行目\r二行目\r三行目");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    const std::vector<int32_t> written = AddBoxChain(model, 3, u"枠の中の文章かきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん");
    // A box of its own, without text, comes back with an empty one.
    const int32_t single = AddLayoutBox(model, 6000, 0, 4000, 2400);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);

    FiledDocument target;
    CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
    ASSERT_EQ(loaded.LoadFromStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);
    const CDocFrameTable& table = *loaded.GetFrameTable();
    ASSERT_EQ(LayoutBoxesOf(table).size(), written.size() + 1);
    int32_t head = -1;
    for (const int32_t box : LayoutBoxesOf(table)) {
        if (table.GetPrevLink(box) == -1 && table.GetNextLink(box) != -1) head = box;
    }
    ASSERT_GE(head, 0) << "the chain's head";
    EXPECT_EQ(BoxText(loaded, head), u"枠の中の文章かきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん");
    // The later boxes show the head's text; only the last ends the chain.
    std::vector<int32_t> chain{head};
    while (chain.size() <= written.size() && table.GetNextLink(chain.back()) != -1) {
        chain.push_back(table.GetNextLink(chain.back()));
    }
    ASSERT_EQ(chain.size(), written.size());
    for (size_t n = 1; n < chain.size(); ++n) {
        EXPECT_EQ(table.GetPrevLink(chain[n]), chain[n - 1]);
        EXPECT_EQ(table.GetFrameTextStoreId(chain[n]), table.GetFrameTextStoreId(head));
    }
    for (const int32_t box : LayoutBoxesOf(table)) {
        if (std::find(chain.begin(), chain.end(), box) == chain.end()) {
            EXPECT_EQ(BoxText(loaded, box), u"") << single;
        }
    }
}

TEST(RecordStreamFramesTest, ABoxWhoseTextVersion5CannotKeepIsRefusedWithNothingWritten) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument source;
    source.InsertIntoBody(u"本文");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    AddBoxChain(model, 1, u"枠内");
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    EXPECT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV5, 0), engine_result::kOtherFailure);
    std::vector<plat::StatStg> elements;
    ASSERT_FALSE(plat::Failed(storage->EnumElements(&elements)));
    EXPECT_TRUE(elements.empty());
}

}  // namespace
}  // namespace vlk
