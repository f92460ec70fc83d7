/*
 * Checks that embedded objects keep their data, extents and frame links while a document is saved,
 * loaded, pasted, undone and shown in place. The fixture's source document saves through its frame
 * table into a memory storage, and a second document loads from it, so results are compared across
 * two separate sets of frames and items. The frame table drives both directions, and the client
 * document owns the items. Whether SetSourceStorage is called before LoadFrames decides if an
 * item's bytes stay in the file until needed or are read at once. The later tests skip the file
 * and drive one item through tables of states, extents and rectangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/fileio/doc_element_info.h"
#include "control/frames/client_document.h"
#include "control/frames/frame_item_record.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_stream_set.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/frames/storage_bytes.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace vlk {
namespace {

// An object made from an item's data; it recomposes on resize and records the extents given.
class DataObject final : public IEmbeddedObject {
public:
    explicit DataObject(std::vector<uint8_t> data) : data(std::move(data)) {}
    std::shared_ptr<IObjectHitQuery> QueryHitInterface() override { return nullptr; }
    bool HasBaselineMetrics() const override { return false; }
    bool GetBaselineMetrics(int32_t&, int32_t&, int32_t&) override { return false; }
    std::optional<plat::gfx::Size> GetNaturalExtent() const override { return std::nullopt; }
    bool OffersOutline() const override { return true; }
    std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect&, plat::gfx::Point) override { return std::nullopt; }
    bool IsRunning() const override { return false; }
    void Close() override {}
    bool SetExtent(plat::gfx::Size extent) override {
        extents.push_back(extent);
        return true;
    }

    std::vector<uint8_t> data;
    std::vector<plat::gfx::Size> extents;
};

// The bytes of the stream "CONTENTS" of an item's own storage; empty without one.
std::vector<uint8_t> ItemContents(const CVireClientItem& item) {
    // An item whose data is still only in the source file has no storage of its own and gives an
    // empty result, so a comparison with kObjectData also proves that the data has arrived in the
    // item.
    return item.GetItemStorage() != nullptr ? test::StreamBytes(item.GetItemStorage(), u"CONTENTS") : std::vector<uint8_t>{};
}

// An item storage whose object saved `bytes` into "CONTENTS".
plat::ComPtr<plat::IStorage> ContentsStorage(const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStorage> storage = test::NewMemoryStorage();
    test::PutStream(storage.Get(), u"CONTENTS", bytes);
    return storage;
}

class DataLoader final : public IEmbeddedObjectLoader {
public:
    // The object takes a copy of the bytes in the item's own storage, so the item must have its
    // storage before this runs; without one the object starts with no data.
    std::unique_ptr<IEmbeddedObject> LoadObject(const CVadFrameInfo& item) override {
        return std::make_unique<DataObject>(ItemContents(item));
    }
};

class EmptyModel final : public IDocumentModel {
public:
    int32_t Open(CVireonControl*) override { return 1; }
};

// The zero byte in the middle and the 0xFF catch a copy that stops at a terminator or treats the
// data as text.
const std::vector<uint8_t> kObjectData{'o', 'b', 'j', 0, 0xFF, 7, 7, 1};

// One document: control, frame table and client document.
struct Document {
    // The engine has to exist before the journal is fetched from the control. The table is then
    // joined to the client document, and the client document to the loader, before a frame or item
    // is added.
    Document() {
        EXPECT_EQ(control.CreateEngine(site, [] { return std::unique_ptr<IDocumentModel>(new EmptyModel); }), 1);
        site.journal = control.GetUndoJournal();
        table = std::make_unique<CDocFrameTable>(&control);
        table->SetClientDocument(&items);
        items.SetObjectLoader(&loader);
    }

    // An embedded frame of 1000 x 800 whose item holds kObjectData and its object.
    CEmbedDocFrame& AddEmbedded() {
        std::unique_ptr<CDocFrame> created = table->CreateFrame(CDocFrame::kEmbeddedObject);
        // The plain pointer is taken now because the table takes ownership in RegisterFrame; the
        // returned reference is good only while the table keeps the frame.
        auto* frame = static_cast<CEmbedDocFrame*>(created.get());
        frame->StoreProperties([] {
            CFrameProperties props;
            props.Width = 1000;
            props.Height = 800;
            return props;
        }());
        const int32_t index = table->RegisterFrame(std::move(created));
        EXPECT_GE(index, 0);
        // The item is tied to its frame by the index the table has just given, so the frame must
        // be registered first.
        auto item = std::make_unique<CVadFrameInfo>(index);
        // The extent equals the frame's size, and the offset is not zero, so that a lost offset
        // shows up after a round trip.
        item->SetExtents({1000, 800}, {5, 6});
        // The temporary pointer drops its reference at the end of this statement, so the storage
        // lives on only through a reference the item takes for itself.
        item->SetItemStorage(ContentsStorage(kObjectData).Get());
        // The object holds the same bytes as the storage, so a save must give kObjectData
        // whichever of the two it draws on.
        item->AttachObject(std::make_unique<DataObject>(kObjectData));
        // Kept because AddItem takes ownership on the next line; the frame is then linked to the
        // item without owning it.
        CVadFrameInfo* held = item.get();
        EXPECT_TRUE(items.AddItem(std::move(item)));
        frame->SetOleItem(held);
        return *frame;
    }
    // Gives null both for an index without a frame and for a frame of another class, so tests
    // check the result before using it.
    CEmbedDocFrame* Embedded(int32_t index) { return dynamic_cast<CEmbedDocFrame*>(table->GetFrame(index)); }

    test::FakeUndoControlSite site;
    CVireonControl control;
    CVireClientDoc items;
    DataLoader loader;
    // Declared last and so destroyed first, while the control and the client document whose
    // addresses it was given still exist.
    std::unique_ptr<CDocFrameTable> table;
};

// Reads an item's bytes straight from a saved document, along the path EmbedItems, then "Embedding
// 1" for number 1, then CONTENTS. This checks the written form without going through a load. A
// storage that cannot be opened gives an empty result, which fails a comparison with kObjectData.
// Both storages are opened exclusively and released on return, so a later load can open them
// again.
std::vector<uint8_t> ItemData(plat::IStorage* document, uint32_t number) {
    plat::ComPtr<plat::IStorage> items;
    plat::ComPtr<plat::IStorage> embedding;
    const uint32_t mode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
    if (plat::Failed(document->OpenStorage(u"EmbedItems", mode, items.Out()))) return {};
    // The number becomes a single character, so this name is right for 0 to 9 only.
    const std::u16string name = u"Embedding " + std::u16string(1, static_cast<char16_t>(u'0' + number));
    if (plat::Failed(items->OpenStorage(name.c_str(), mode, embedding.Out()))) return {};
    return test::StreamBytes(embedding.Get(), u"CONTENTS");
}

// GoogleTest builds a new fixture for each test, so source and saved start empty every time and no
// test depends on another.
class OleItemsTest : public ::testing::Test {
protected:
    // A document with one embedded frame saved into `saved`.
    int32_t SaveOneEmbedded() {
        const int32_t index = source.AddEmbedded().GetIndex();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning an index does not allow.
        EXPECT_EQ(source.table->SaveFrames(saved.Get(), 1, info), 1);
        return index;
    }

    CDocElementInfo info;
    Document source;
    plat::ComPtr<plat::IStorage> saved = test::NewMemoryStorage();
};

TEST_F(OleItemsTest, AnEmbeddedFrameRoundTripsWithItsDataUnchanged) {
    const int32_t index = SaveOneEmbedded();
    // Checking the file before the load tells a failure in writing from one in reading.
    EXPECT_EQ(ItemData(saved.Get(), 1), kObjectData);

    Document loaded;
    // The source must be set before LoadFrames: with it the item may leave its bytes in the file,
    // which the IsObjectLoaded check below relies on.
    loaded.items.SetSourceStorage(saved.Get());
    ASSERT_EQ(loaded.table->LoadFrames(saved.Get(), true), 1);
    ASSERT_EQ(loaded.items.GetItemCount(), 1);
    CEmbedDocFrame* frame = loaded.Embedded(index);
    ASSERT_NE(frame, nullptr);
    // With false the item is only looked up and its object stays unloaded; the call with true
    // further down loads the object and must return the same item.
    CVadFrameInfo* item = frame->GetOleItem(false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrameIndex(), index);
    EXPECT_FALSE(item->HasPendingFrameMark());
    EXPECT_EQ(item->GetSavedExtent(), (plat::gfx::Size{1000, 800}));
    EXPECT_EQ(item->GetStoredOffset(), (plat::gfx::Point{5, 6}));
    // The object's data stays in the file until the object is needed.
    EXPECT_FALSE(item->IsObjectLoaded());
    ASSERT_EQ(frame->GetOleItem(true), item);
    EXPECT_EQ(ItemContents(*item), kObjectData);
}

// An embedded frame that never got an item (its object was never made) is saved as it stands
// and loads again the same: without an item, beside a frame that has one.
TEST_F(OleItemsTest, AnEmbeddedFrameWithoutAnItemLoadsAgainAsItWasSaved) {
    const int32_t withItem = source.AddEmbedded().GetIndex();
    // The frame is registered with no item made or linked, unlike the frames from AddEmbedded.
    const int32_t empty = source.table->RegisterFrame(source.table->CreateFrame(CDocFrame::kEmbeddedObject));
    ASSERT_GE(empty, 0);
    ASSERT_EQ(source.table->SaveFrames(saved.Get(), 1, info), 1);

    Document loaded;
    loaded.items.SetSourceStorage(saved.Get());
    ASSERT_EQ(loaded.table->LoadFrames(saved.Get(), true), 1);
    // Frames keep their index through the file, so the numbers from the source document find the
    // same frames here.
    ASSERT_NE(loaded.Embedded(empty), nullptr);
    EXPECT_EQ(loaded.Embedded(empty)->GetOleItem(false), nullptr);
    ASSERT_NE(loaded.Embedded(withItem), nullptr);
    ASSERT_NE(loaded.Embedded(withItem)->GetOleItem(false), nullptr);
    // One item for two frames shows that the load made none up for the empty frame.
    EXPECT_EQ(loaded.items.GetItemCount(), 1);
}

TEST_F(OleItemsTest, ALoadWithoutAKeptFileReadsTheItemDataAtOnce) {
    SaveOneEmbedded();
    Document loaded;
    // No source storage was set, so the item cannot come back to the file later and must hold its
    // bytes when LoadFrames returns. The save below then works from the item alone.
    ASSERT_EQ(loaded.table->LoadFrames(saved.Get(), true), 1);
    ASSERT_EQ(loaded.items.GetItemCount(), 1);
    EXPECT_EQ(ItemContents(*loaded.items.GetItem(0)), kObjectData);
    auto target = test::NewMemoryStorage();
    ASSERT_EQ(loaded.table->SaveFrames(target.Get(), 1, info), 1);
    EXPECT_EQ(ItemData(target.Get(), 1), kObjectData);
}

TEST_F(OleItemsTest, AnUnloadedItemIsCopiedFromTheSourceAndNeverDropped) {
    SaveOneEmbedded();
    Document loaded;
    loaded.items.SetSourceStorage(saved.Get());
    ASSERT_EQ(loaded.table->LoadFrames(saved.Get(), true), 1);

    // Without the source the item's data cannot be written: the save fails and what the
    // target held stays.
    loaded.items.SetSourceStorage(nullptr);
    auto target = test::NewMemoryStorage();
    // The target is first filled by the other document, so there is something for the failed save
    // to leave in place.
    ASSERT_EQ(source.table->SaveFrames(target.Get(), 1, info), 1);
    EXPECT_EQ(loaded.table->SaveFrames(target.Get(), 1, info), 0);
    EXPECT_EQ(ItemData(target.Get(), 1), kObjectData);

    loaded.items.SetSourceStorage(saved.Get());
    // In the second pass the item's bytes are read from the very storage being written, so a save
    // that cleared its target before copying would lose them.
    for (plat::IStorage* into : {target.Get(), saved.Get()}) {  // a copy, then the source itself
        ASSERT_EQ(loaded.table->SaveFrames(into, 1, info), 1);
        // The save copies the bytes from storage to storage; the item itself must stay unloaded
        // afterwards.
        EXPECT_FALSE(loaded.items.GetItem(0)->HasStorage());
        EXPECT_EQ(ItemData(into, 1), kObjectData);
        Document again;
        again.items.SetSourceStorage(into);
        ASSERT_EQ(again.table->LoadFrames(into, true), 1);
        ASSERT_EQ(again.items.GetItemCount(), 1);
        // The load is asked for directly on the item, and its bytes have to come from the storage
        // just written.
        ASSERT_EQ(static_cast<CVadFrameInfo*>(again.items.GetItem(0))->LoadObject(), 1);
        EXPECT_EQ(ItemContents(*again.items.GetItem(0)), kObjectData);
    }
}

TEST_F(OleItemsTest, APastedEmbeddedFrameBringsItsItemWithItsData) {
    // Marking puts the frame into the selection, which is what SaveSelection writes.
    source.AddEmbedded().Mark();
    auto transfer = test::NewMemoryStorage();
    {
        // The stream set lives only in this block, so it is done with the transfer storage before
        // the paste reads it.
        CFrameStreamSet streams(source.table.get(), transfer.Get(), CFrameStreamSet::Mode::kSaveSelection, &info);
        ASSERT_EQ(source.table->SaveSelection(streams, 1), 1);
    }
    Document target;
    // The target's own frame takes index 0, the index the copied frame had in the source. The
    // pasted frame must therefore become 1, and its item's frame index must change with it.
    target.AddEmbedded();
    ASSERT_EQ(target.table->LoadForInsert(transfer.Get(), 1), 1);
    transfer.Reset();  // the transfer storage goes; the item keeps its data
    ASSERT_EQ(target.items.GetItemCount(), 2);
    CEmbedDocFrame* pasted = target.Embedded(1);
    ASSERT_NE(pasted, nullptr);
    CVadFrameInfo* item = pasted->GetOleItem(false);
    ASSERT_EQ(item, target.items.GetItem(1));
    EXPECT_EQ(item->GetFrameIndex(), 1);
    EXPECT_TRUE(item->HasInsertedMark());
    EXPECT_EQ(ItemContents(*item), kObjectData);
    EXPECT_NE(target.Embedded(0)->GetOleItem(false), item);
}

TEST_F(OleItemsTest, APasteWhoseItemNamesNoPastedFrameFailsAndLeavesNoItem) {
    source.AddEmbedded().Mark();
    auto transfer = test::NewMemoryStorage();
    {
        CFrameStreamSet streams(source.table.get(), transfer.Get(), CFrameStreamSet::Mode::kSaveSelection, &info);
        ASSERT_EQ(source.table->SaveSelection(streams, 1), 1);
    }
    {
        // Held only within this block: the storage is opened exclusively and must be released
        // before LoadForInsert opens it.
        plat::ComPtr<plat::IStorage> items;
        ASSERT_TRUE(plat::Succeeded(
            transfer->OpenStorage(u"EmbedItems", plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, items.Out())));
        std::vector<uint8_t> records = test::StreamBytes(items.Get(), u"EmbeddingInfo");
        ASSERT_GE(records.size(), 16u + kFrameItemRecordMinSize);
        // The item's frame index follows its ProgID.
        const uint32_t progIdBytes = plat::LoadLittle<uint32_t>(records.data() + 16 + 42);
        // The record grows with its ProgID, so the size is checked again with that length before
        // the index is overwritten.
        ASSERT_GE(records.size(), 16u + kFrameItemRecordMinSize + progIdBytes);
        // The records start after 16 bytes; the ProgID's length is the four bytes at 42, its text
        // starts at 46, and the frame index follows. With a ProgID of 10 bytes the index is at 16
        // + 46 + 10 = 72. No pasted frame has the number 99.
        plat::StoreLittle<int32_t>(records.data() + 16 + 46 + progIdBytes, 99);
        test::PutStream(items.Get(), u"EmbeddingInfo", records);
    }
    Document target;
    CEmbedDocFrame& own = target.AddEmbedded();
    // The failed paste must undo all it added: the target is left with its own frame, still linked
    // to its own item.
    EXPECT_EQ(target.table->LoadForInsert(transfer.Get(), 1), 0);
    EXPECT_EQ(target.items.GetItemCount(), 1);
    EXPECT_EQ(own.GetOleItem(false), target.items.GetItem(0));
    EXPECT_EQ(target.table->GetLiveFrameCount(), 1);
}

TEST_F(OleItemsTest, ADamagedItemStorageFailsTheLoadAndLeavesNoItem) {
    SaveOneEmbedded();
    plat::ComPtr<plat::IStorage> items;
    ASSERT_TRUE(plat::Succeeded(
        saved->OpenStorage(u"EmbedItems", plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, items.Out())));
    // This local hides the fixture's member of the same name; it holds the raw record stream,
    // whose first four bytes are the item count.
    std::vector<uint8_t> info = test::StreamBytes(items.Get(), u"EmbeddingInfo");
    ASSERT_GE(info.size(), 16u);
    plat::StoreLittle<uint32_t>(info.data(), 0xFFFFFFFFu);  // a count no record backs
    test::PutStream(items.Get(), u"EmbeddingInfo", info);
    // Releases the exclusive hold on EmbedItems so that the load fails on the count and not on
    // opening the storage.
    items.Reset();

    Document loaded;
    EXPECT_EQ(loaded.table->LoadFrames(saved.Get(), true), 0);
    EXPECT_EQ(loaded.items.GetItemCount(), 0);
    // The frames go as well as the items: a load that fails on its items leaves no half-filled
    // document.
    EXPECT_EQ(loaded.table->GetFrame(0), nullptr);
}

TEST_F(OleItemsTest, AnItemOpenOutsideTheInPlaceStatesBlocksTheSave) {
    struct Case {
        int32_t state;
        bool update;
        bool detached;
        int32_t expected;
    };
    // The first row blocks the save, and each later row changes exactly one of its inputs, showing
    // that being active in place, being detached or having no update mark is enough on its own to
    // let the save through.
    const Case cases[] = {
        {0, true, false, CDocFrameTable::kOleItemBlocksSave},
        {CVadFrameInfo::kInPlaceActive, true, false, 0},
        {CVadFrameInfo::kUiActive, true, false, 0},
        {0, true, true, 0},   // detached: exempt
        {0, false, false, 0},  // its class is known and it is not marked for update
    };
    CVadFrameInfo* item = source.AddEmbedded().GetOleItem(false);
    for (const Case& c : cases) {
        item->SetItemState(c.state);
        item->SetUpdateFlag(c.update);
        item->SetDetached(c.detached);
        // The three inputs are printed without gaps, so 010 means state 0, marked for update, not
        // detached.
        EXPECT_EQ(source.table->CheckOleItemsBeforeSave(), c.expected) << c.state << c.update << c.detached;
    }
}

// A loaded object open in its server's own window, or one that is not a control and has no
// width or height, cannot be copied as it stands; the frame table reports such an object unless
// it is active in place.
TEST_F(OleItemsTest, AnObjectOpenInItsServerOrWithoutExtentCannotBeCopied) {
    class LoadedObject final : public plat::test::StubOleObject {};
    constexpr int32_t kLinkType = 1;
    struct Case {
        const char* what;
        bool loaded;
        int32_t type;
        int32_t state;
        plat::gfx::Size extent;
        bool blocked;
        int32_t copyable;
    };
    // The item's answer and the table's differ only for "no height, active": the item is blocked,
    // yet the table lets it pass because it is active in place. The last row is open and has no
    // extent but is not blocked, since nothing is loaded.
    const Case cases[] = {
        {"open in its server", true, CVlClientItem::kEmbeddedType, CVadFrameInfo::kOpenState, {300, 400}, true, 0},
        {"a link, open", true, kLinkType, CVadFrameInfo::kOpenState, {300, 400}, false, 1},
        {"no width", true, CVlClientItem::kEmbeddedType, CVadFrameInfo::kLoadedState, {0, 400}, true, 0},
        {"no height, active", true, CVlClientItem::kEmbeddedType, CVadFrameInfo::kInPlaceActive, {300, 0}, true, 1},
        {"with an extent", true, CVlClientItem::kEmbeddedType, CVadFrameInfo::kLoadedState, {300, 400}, false, 1},
        {"not loaded", false, CVlClientItem::kEmbeddedType, CVadFrameInfo::kOpenState, {0, 0}, false, 1},
    };
    LoadedObject object;
    CVadFrameInfo* item = source.AddEmbedded().GetOleItem(false);
    CVlClientItem& oleItem = *item;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes through the base class reference to attach a plain object pointer, where
        // AddEmbedded hands over a unique_ptr. The object stays a local of this test.
        oleItem.AttachObject(c.loaded ? &object : nullptr);
        item->SetItemType(c.type);
        item->SetItemState(c.state);
        item->SetExtents(c.extent, {});
        EXPECT_EQ(item->IsCopyBlocked(), c.blocked);
        EXPECT_EQ(source.table->AllObjectsCopyable(), c.copyable);
    }
    // The item belongs to the fixture and outlives the local object, so it must let go of it
    // before the test returns.
    oleItem.AttachObject(nullptr);
}

TEST_F(OleItemsTest, AnUndoThatResizesAnEmbeddedFrameRecomposesItsObject) {
    CEmbedDocFrame& frame = source.AddEmbedded();
    CVadFrameInfo* item = frame.GetOleItem(false);
    // The step is opened before the change, so that the resize is recorded in it and one Undo
    // takes it back.
    source.control.GetUndoJournal()->StoreUndoStep();
    source.table->SetSize(frame.GetIndex(), 300, 400);
    // Brings the item in line with the frame's new size, so the 1000 x 800 seen after Undo can
    // only come from the undo itself.
    item->SetExtents({300, 400}, item->GetStoredOffset());

    ASSERT_EQ(source.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(item->GetSavedExtent(), (plat::gfx::Size{1000, 800}));
    // Undo must finish the resize, not leave it marked on the frame for later.
    EXPECT_EQ(frame.GetStateBits() & CDocFrame::kResizedState, 0u);
    ASSERT_EQ(source.control.GetUndoJournal()->Redo(), 1);
    EXPECT_EQ(item->GetSavedExtent(), (plat::gfx::Size{300, 400}));
}

// A change of the frame's rectangle reaches the item's extents by the mode: the corner's move
// shifts the offset, the width ratio or the smaller ratio scales the extent; an empty rectangle
// or another mode changes nothing, and quotients that leave 32 bits are held at the limit.
TEST_F(OleItemsTest, AnItemRescalesItsExtentToItsFramesNewRectangle) {
    struct Case {
        const char* what;
        plat::gfx::Rect from;
        plat::gfx::Rect to;
        int32_t mode;
        plat::gfx::Size extent;
        plat::gfx::Point offset;
    };
    constexpr int32_t kSmaller = CVadFrameInfo::kRescaleBySmallerRatio;
    constexpr plat::gfx::Size kExtent{1000, 800};
    constexpr plat::gfx::Point kOffset{5, 6};
    // Worked values: the corner's move by (30, -20) takes the offset from (5, 6) to (35, -14), and
    // the extent stays although the width changed. By width, 200/400 halves both sides even though
    // the height fell to a quarter. By the smaller ratio, 100/400 gives 250 x 200 whichever side
    // it comes from. At the limit, 1000 times INT32_MAX does not fit, so both sides stop at
    // INT32_MAX.
    const Case cases[] = {
        {"corner moved", {0, 0, 100, 100}, {30, -20, 200, 100}, CVadFrameInfo::kRescaleMoveOrigin, kExtent, {35, -14}},
        {"width halved", {0, 0, 400, 400}, {0, 0, 200, 100}, CVadFrameInfo::kRescaleByWidth, {500, 400}, kOffset},
        {"smaller: height", {0, 0, 400, 400}, {0, 0, 200, 100}, kSmaller, {250, 200}, kOffset},
        {"smaller: width", {0, 0, 400, 400}, {0, 0, 100, 300}, kSmaller, {250, 200}, kOffset},
        {"grown", {0, 0, 100, 100}, {0, 0, 300, 300}, CVadFrameInfo::kRescaleByWidth, {3000, 2400}, kOffset},
        {"held at the limit", {0, 0, 1, 1}, {0, 0, INT32_MAX, INT32_MAX}, CVadFrameInfo::kRescaleByWidth,
         {INT32_MAX, INT32_MAX}, kOffset},
        {"old empty", {0, 0, 0, 100}, {0, 0, 200, 100}, CVadFrameInfo::kRescaleByWidth, kExtent, kOffset},
        {"new empty", {0, 0, 100, 100}, {50, 50, 50, 90}, CVadFrameInfo::kRescaleMoveOrigin, kExtent, kOffset},
        {"unknown mode", {0, 0, 100, 100}, {0, 0, 50, 50}, 3, kExtent, kOffset},
    };
    CVadFrameInfo* item = source.AddEmbedded().GetOleItem(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each rescale works on the extents the item has at that time, so they are put back for
        // every row.
        item->SetExtents(kExtent, kOffset);
        item->RescaleExtent(c.from, c.to, c.mode);
        EXPECT_EQ(item->GetSavedExtent(), c.extent);
        EXPECT_EQ(item->GetStoredOffset(), c.offset);
    }
}

// The item's rectangles go to its object only while it is active in place, through a window
// that shows them and an object that answers the in-place interface; the position is the
// frame's corner at the item's extent, or the whole frame while it has none.
TEST_F(OleItemsTest, AnItemActiveInPlaceGivesItsObjectTheRectanglesTheWindowShows) {
    // Stands in for the window: it halves each coordinate, gives a fixed clip, and says through
    // its result whether the rectangle is shown.
    struct HalfScale final : IItemWindowMapping {
        bool MapToClient(const plat::gfx::Rect& rect, plat::gfx::Rect& position, plat::gfx::Rect& clip) const override {
            ++asked;
            position = {rect.left / 2, rect.top / 2, rect.right / 2, rect.bottom / 2};
            clip = {0, 0, 100, 100};
            return shows;
        }
        // Mutable because MapToClient is const and still has to count its calls.
        mutable int asked = 0;
        bool shows = true;
    } window;
    plat::test::InPlaceRectsObject object;
    CVadFrameInfo* item = source.AddEmbedded().GetOleItem(false);
    CVlClientItem& oleItem = *item;
    oleItem.AttachObject(&object);
    const plat::gfx::Rect frameRect{1000, 2000, 3000, 2600};

    for (const int32_t state : {CVadFrameInfo::kLoadedState, CVadFrameInfo::kOpenState}) {
        item->SetItemState(state);
        EXPECT_FALSE(item->SyncItemRects(frameRect, window));
    }
    EXPECT_EQ(window.asked, 0) << "an item not active in place asks nothing";

    item->SetItemState(CVadFrameInfo::kInPlaceActive);
    // The position runs from the frame's corner (1000, 2000) to (1400, 2200), which the window
    // halves to (500, 1000, 700, 1100).
    item->SetExtents({400, 200}, {});
    ASSERT_TRUE(item->SyncItemRects(frameRect, window));
    // One zero side is enough to count as no extent, so the whole frame is used: (1000, 2000,
    // 3000, 2600) becomes (500, 1000, 1500, 1300).
    item->SetExtents({0, 200}, {});
    ASSERT_TRUE(item->SyncItemRects(frameRect, window));
    // Must be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(object.given.size(), 2u);
    EXPECT_EQ(object.given[0].position, (plat::gfx::Rect{500, 1000, 700, 1100}));
    EXPECT_EQ(object.given[0].clip, (plat::gfx::Rect{0, 0, 100, 100}));
    EXPECT_EQ(object.given[1].position, (plat::gfx::Rect{500, 1000, 1500, 1300})) << "no extent: the whole frame";

    window.shows = false;
    EXPECT_FALSE(item->SyncItemRects(frameRect, window));
    window.shows = true;
    // The object is reached this time but turns the rectangles down, and the item passes that
    // failure on.
    object.refuse = true;
    EXPECT_FALSE(item->SyncItemRects(frameRect, window));
    struct NoInPlace final : plat::test::StubOleObject {} withoutInPlace;
    oleItem.AttachObject(&withoutInPlace);
    EXPECT_FALSE(item->SyncItemRects(frameRect, window)) << "no in-place interface";
    // Two accepted calls and the refused one make three; the window that shows nothing and the
    // object without the interface add none.
    EXPECT_EQ(object.given.size(), 3u);
    // Tests the case without an object and also frees the fixture's item from objects that end
    // with this test.
    oleItem.AttachObject(nullptr);
    EXPECT_FALSE(item->SyncItemRects(frameRect, window)) << "no object";
}

}  // namespace
}  // namespace vlk
