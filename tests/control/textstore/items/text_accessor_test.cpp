/*
 * Checks the text accessor that a document model hands out for an area, and the item probe made
 * through the same factory call. The fixture opens a model and takes an accessor for the body
 * text; the tests edit through it and mostly compare the raw units that result. Positions count
 * the units of items as well as characters, so an insert shifts what lies behind it, and expected
 * positions are worked out from item lengths. One test swaps the text of a layout box to show that
 * the accessor and its helper objects move to the new store together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_probe.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store_binding.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

// A layout box whose text can be swapped, as when the document reloads the box.
class SwappableTextFrame final : public CDocFrame {
public:
    uint16_t GetKind() const override { return kLayoutBox; }
    int32_t GetTextStoreId() const override { return storeId; }
    // The tests change this directly; -1 stands for a box without a text.
    int32_t storeId = -1;
};

class TextAccessorTest : public ::testing::Test {
protected:
    TextAccessorTest() {
        EXPECT_EQ(model.Open(nullptr), 1);
        accessor = Make(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    }
    // Runs before the members are destroyed, so the accessor is released while its model still
    // exists.
    ~TextAccessorTest() override {
        if (accessor != nullptr) accessor->Release();
    }

    // Returns null when the model makes no accessor for the area. A result that is not null has to
    // be released by the caller before the model goes.
    CStoreTextAccessor* Make(const AreaDescriptor& area) {
        void* out = nullptr;
        if (model.CreateAreaObject(area_object_type::kTextAccessor, out, &area) == 0) return nullptr;
        // The cast goes through CAreaObject, the type the untyped pointer is taken to hold;
        // casting straight to the derived class would be wrong if the base did not lie at its
        // start.
        return static_cast<CStoreTextAccessor*>(static_cast<CAreaObject*>(out));
    }
    void Fill(const std::u16string& text) {
        ASSERT_EQ(accessor->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }
    std::u16string Text() {
        // GetLength counts the end-of-text unit, which is left out here: "hello" has length 6 and
        // gives five units.
        std::u16string text(static_cast<size_t>(accessor->GetLength() - 1), u'\0');
        EXPECT_EQ(accessor->GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        return text;
    }

    CDocumentModel model;
    CStoreTextAccessor* accessor = nullptr;
};

TEST_F(TextAccessorTest, ForwardsCharacterOperationsToTheAreasStore) {
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(accessor->GetTextStore(), model.FindTextStore(AreaDescriptor{}));
    Fill(u"hello");
    EXPECT_EQ(accessor->GetLength(), 6);
    EXPECT_EQ(accessor->GetChar(1), u'e');
    int32_t delta = 0;
    // One unit at 1 gives way to three, so the text grows by 3 - 1 = 2 to "hEEEllo"; the delete
    // below then takes the "h".
    EXPECT_TRUE(accessor->ReplaceCharsDefault(1, 1, 3, u"EEE", delta));
    EXPECT_EQ(delta, 2);
    EXPECT_EQ(accessor->DeleteChars(0, 1), 1);
    EXPECT_EQ(Text(), u"EEEllo");
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 400;
    EXPECT_EQ(accessor->SetCharAttrs(0, 1, &record), 1);
    CTextAttrRecord got;
    EXPECT_TRUE(accessor->GetCharAttr(0, got));
    EXPECT_EQ(got.CharSize, 400);
    // Area kind 4 gets no accessor, and Make turns the model's refusal into null.
    EXPECT_EQ(Make(AreaDescriptor{4, 0, 0, 0}), nullptr);
}

TEST_F(TextAccessorTest, AttributeValuesMakeTheirBlockOnDemand) {
    Fill(u"para");
    char16_t values[4] = {};
    int32_t count = 0;
    int32_t delta = 0;
    // Without a block, reading a value fails, but removing a key or the block succeeds because
    // there is nothing left to do, and two positions without blocks compare equal.
    EXPECT_EQ(accessor->GetAttrValue(0, 2, values, 4, count), 0);
    EXPECT_EQ(accessor->RemoveAttrKey(0, 2, delta), 1);
    EXPECT_EQ(accessor->DeleteAttrBlock(0, delta), 1);
    EXPECT_EQ(accessor->SameAttrBlocks(0, 2), 1);

    const char16_t indent[3] = {10, 20, 30};
    ASSERT_EQ(accessor->SetAttrValue(0, 2, 3, indent, delta), 1);
    // A new block costs 10 units for its frame and terminator, the entry 2 for key and count, and
    // 3 for the values: 15 in all.
    EXPECT_EQ(delta, 10 + 2 + 3);
    EXPECT_EQ(Text(), Item(16, Units({2, 3, 10, 20, 30, 0xFFFF, 0})) + u"para");
    ASSERT_EQ(accessor->GetAttrValue(0, 2, values, 2, count), 1);  // no more than the room given
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[1], 20);
    EXPECT_EQ(accessor->SameAttrBlocks(0, 16), 0);
    // 0xFFFF is the key that ends a block, so it cannot be stored as an entry. It is tried at 0,
    // where a block exists, and at 16, inside "para", where one would first have to be made.
    EXPECT_EQ(accessor->SetAttrValue(0, 0xFFFF, 1, indent, delta), 0);
    EXPECT_EQ(accessor->SetAttrValue(16, 0xFFFF, 1, indent, delta), 0);
    EXPECT_EQ(Text(), Item(16, Units({2, 3, 10, 20, 30, 0xFFFF, 0})) + u"para");  // no block left behind
}

TEST_F(TextAccessorTest, CopiedBlocksCompareEqualAndRepeatTheFramePoint) {
    const std::u16string block = Item(16, Units({32, 4, 1, 2, 3, 4, 0xFFFF, 0}));
    Fill(block + u"ab");
    // The block takes 8 + 8 = 16 units, so 17 lies between "a" and "b".
    const int32_t end = static_cast<int32_t>(block.size()) + 1;
    int32_t copied = 0;
    ASSERT_EQ(accessor->CopyAttrBlock(0, end, copied, false, false), 1);
    EXPECT_EQ(copied, static_cast<int32_t>(block.size()));
    EXPECT_EQ(accessor->SameAttrBlocks(0, end), 1);

    // With the last argument true, the copy's second pair of values repeats the first: 1, 2, 3, 4
    // becomes 1, 2, 1, 2. The copy goes in front and pushes its source to 16, where the two now
    // compare unequal.
    ASSERT_EQ(accessor->CopyAttrBlock(0, 0, copied, false, true), 1);
    EXPECT_EQ(Text().substr(0, block.size()), Item(16, Units({32, 4, 1, 2, 1, 2, 0xFFFF, 0})));
    EXPECT_EQ(Text().substr(block.size(), block.size()), block);  // the source stays
    EXPECT_EQ(accessor->SameAttrBlocks(0, static_cast<int32_t>(block.size())), 0);
    // Position 3 lies inside the copied block, not at its start. Having nothing to copy is a
    // success with 0 units copied.
    EXPECT_EQ(accessor->CopyAttrBlock(3, 0, copied, false, false), 1);  // nothing governs 3
    EXPECT_EQ(copied, 0);
}

TEST_F(TextAccessorTest, MarkerFieldsAreFoundByTheirValue) {
    Fill(u"xy");
    int32_t length = 0;
    ASSERT_EQ(accessor->InsertMarkerField(1, 0x10002, length, false), 1);
    // The field item takes 8 + 4 + 2 = 14 units and its parameter 7 + 1 + 5 = 13, together 27.
    EXPECT_EQ(length, 27);
    ASSERT_EQ(accessor->InsertMarkerField(0, 5, length, true), 1);
    EXPECT_EQ(Text(), FieldItem(48, 0x120507, Joined(5)) + Param(0, 1, u"\x0002") + u"x" +
                          FieldItem(48, 0x100107, Joined(0x10002)) + Param(0, 1, u"\x0002") + u"y");
    int32_t found = -1;
    ASSERT_EQ(accessor->FindMarkerField(0, -1, 5, found), 1);
    EXPECT_EQ(found, 0);  // starting exactly at the field
    ASSERT_EQ(accessor->FindMarkerField(0, -1, 0x10002, found), 1);
    // The second field went in at 0, so the first moved from 1 to 27 + 1 = 28, behind the "x".
    EXPECT_EQ(found, 28);
    // Starting at 1 misses the field that begins at 0, and a limit of 20 stops short of the one at
    // 28.
    EXPECT_EQ(accessor->FindMarkerField(1, -1, 5, found), 0);
    EXPECT_EQ(accessor->FindMarkerField(0, 20, 0x10002, found), 0);
    // Position 27 holds the "x". A delete must be given the field's exact start.
    EXPECT_EQ(accessor->DeleteMarkerField(27, length), 0);
    ASSERT_EQ(accessor->DeleteMarkerField(28, length), 1);
    EXPECT_EQ(length, 27);
}

TEST_F(TextAccessorTest, CodeItemFormsWorkAtAPosition) {
    Fill(u"q");
    int32_t length = 0;
    ASSERT_EQ(accessor->InsertCode32(0, 1, 0xABCD1234, 2, u"pay", 3, length), 1);
    Code32Header header;
    ASSERT_EQ(accessor->GetCode32Header(0, header), 1);
    EXPECT_EQ(header.value, 0xABCD1234u);
    char16_t payload[3] = {};
    ASSERT_EQ(accessor->ReadCode32Payload(0, 0, 3, payload), 1);
    EXPECT_EQ(std::u16string(payload, 3), u"pay");
    // The item fills units 0 to 14, so 15 is the plain "q" and has no header to read.
    EXPECT_EQ(accessor->GetCode32Header(15, header), 0);
    ASSERT_EQ(accessor->DeleteCode32(0, length), 1);
    EXPECT_EQ(length, 15);
    EXPECT_EQ(Text(), u"q");
}

TEST_F(TextAccessorTest, ResolveFollowsTheAreaToItsNewStore) {
    CDocTextStores& stores = *model.GetTextStores();
    uint16_t first = 0;
    uint16_t second = 0;
    CTextStore* firstStore = nullptr;
    CTextStore* secondStore = nullptr;
    ASSERT_TRUE(stores.CreateStore(0, first, firstStore));
    ASSERT_TRUE(stores.CreateStore(0, second, secondStore));
    auto frame = std::make_unique<SwappableTextFrame>();
    // The frame table takes over the frame, so this plain pointer is kept to change the store id
    // later.
    SwappableTextFrame* box = frame.get();
    box->storeId = first;
    const int32_t index = model.GetFrameTable()->RegisterFrame(std::move(frame));
    ASSERT_GE(index, 0);

    CStoreTextAccessor* boxText = Make(AreaDescriptor{AreaDescriptor::kLayoutBox, index, 0, 0});
    ASSERT_NE(boxText, nullptr);
    // Both helpers are fetched before the swap, so the checks below show that these same objects
    // follow the accessor; a caller may hold on to them across a Resolve.
    CTextFieldAccess* fields = boxText->GetFieldAccess();
    CTextStoreBinding* binding = boxText->GetStoreBinding();
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(fields->GetStore(), firstStore);

    box->storeId = second;
    ASSERT_TRUE(boxText->Resolve());
    EXPECT_EQ(boxText->GetTextStore(), secondStore);
    EXPECT_EQ(fields->GetStore(), secondStore);
    EXPECT_EQ(binding->GetStore(), secondStore);

    box->storeId = -1;  // the area is gone: everything stays on the last store
    // A failed Resolve leaves the accessor's helpers on a usable store instead of clearing them.
    EXPECT_FALSE(boxText->Resolve());
    EXPECT_EQ(fields->GetStore(), secondStore);
    boxText->Release();
}

TEST_F(TextAccessorTest, SetCurrentMarkPlacesTheDocumentsCurrentMark) {
    Fill(u"abc");
    ASSERT_EQ(accessor->SetCurrentMark(2), 1);
    const TextMark& mark = model.GetPositionTable(0)->GetCurrentMark();
    EXPECT_EQ(mark.storeId, 0);
    EXPECT_EQ(mark.position, 2);
}

TEST_F(TextAccessorTest, ItemProbeReportsTheItemAtAPosition) {
    Fill(u"a" + FieldItem(17, 0x5) + Param(0, 1, u"t"));
    void* out = nullptr;
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kItemProbe, out, nullptr), 1);
    auto* probe = static_cast<CItemProbe*>(static_cast<CAreaObject*>(out));
    // The probe was made without an area, so it answers 0 until SetStore gives it a text; store 0
    // is the one the accessor filled.
    EXPECT_EQ(probe->ProbeAt(0), 0);  // no store yet
    ASSERT_TRUE(probe->SetStore(0));
    // A refused store id leaves the earlier store in place, as the next probe shows.
    EXPECT_FALSE(probe->SetStore(77));
    ASSERT_EQ(probe->ProbeAt(1), 1);
    EXPECT_EQ(probe->Position(), 1);
    EXPECT_EQ(probe->Type(), 0);
    // Only the field item counts, 8 + 4 = 12 units; the parameter behind it is not included.
    EXPECT_EQ(probe->Length(), 12);
    EXPECT_EQ(probe->GetFieldKind(), 17);
    ASSERT_EQ(probe->ProbeAt(0), 1);
    // A plain character is still a successful probe: it gives position -1, length 1 and kind -1,
    // so nothing remains of the field probed before.
    EXPECT_EQ(probe->Position(), -1);
    EXPECT_EQ(probe->Length(), 1);
    EXPECT_EQ(probe->GetFieldKind(), -1);
    EXPECT_EQ(probe->ProbeAt(100), 0);
    probe->Release();
}

}  // namespace
}  // namespace vlk
