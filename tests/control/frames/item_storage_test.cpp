// The container document's item storage: records and storages as a save lays them out, the
// record checks of a load, numbering of repeated numbers, static pictures, and saves over the
// file the document came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "control/frames/frame_item_record.h"
#include "platform/gfx/picture_block.h"
#include "platform/storage/memory_storage.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/storage_bytes.h"

namespace vlk {
namespace {

constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kWrite = plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr plat::CLSID kObjectClass{0x0ABCDEF0, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
// The literal is split because a hex escape takes every hex digit that follows it: written in one
// piece, the E of the name would become part of the character's number.
const std::u16string kPress = u"\x0003" u"EmbeddedPress";

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Builds the same bytes on each call, so a test can compare a loaded picture with a fresh call
// instead of keeping the first one.
std::vector<uint8_t> Picture() {
    plat::gfx::ImagePixels pixels{2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
    return plat::gfx::MakePictureBlock({2000, 1000}, plat::gfx::EncodePng(pixels));
}

// A frame item numbered `number` whose object saved `contents`, shown by a recorded picture.
std::unique_ptr<CVadFrameInfo> Item(uint32_t number, const std::string& contents, int32_t type = CVlClientItem::kEmbeddedType) {
    auto item = std::make_unique<CVadFrameInfo>(static_cast<int32_t>(number) - 1);
    item->SetItemType(type);
    item->SetItemNumber(number);
    item->SetExtents({2000, 1000}, {0, 0});
    // The object's own storage gets its class and one stream before the item receives it. A save
    // must carry both over, and the tests look for the class and for this stream's text.
    plat::ComPtr<plat::IStorage> own = test::NewMemoryStorage();
    EXPECT_TRUE(plat::Succeeded(own->SetClass(kObjectClass)));
    test::PutStream(own.Get(), u"CONTENTS", Text(contents));
    item->SetItemStorage(own.Get());
    const CSnapShotStore store;
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_HGLOBAL;
    // Release takes the handle out of the temporary GlobalBlock. Without it the block would be
    // freed at the end of this statement and the medium would hold a dead handle.
    medium.hGlobal = plat::GlobalBlock::CopyOf(Picture()).Release();
    item->SetPresentationFormat(store.DescriptionOf(store.SnapShot32Format()));
    item->SetPresentation(medium);
    return item;
}

// A null parent or a failed open gives an empty pointer, so calls can be nested and only the last
// result needs checking. The caller's pointer keeps the storage open, and with exclusive sharing
// it has to go before the same storage is opened again.
plat::ComPtr<plat::IStorage> Open(plat::IStorage* parent, const std::u16string& name, uint32_t mode = kRead) {
    plat::ComPtr<plat::IStorage> child;
    if (parent == nullptr || plat::Failed(parent->OpenStorage(name.c_str(), mode, child.Out()))) return {};
    return child;
}

std::vector<std::u16string> Names(plat::IStorage* storage) {
    std::vector<plat::StatStg> elements;
    EXPECT_TRUE(plat::Succeeded(storage->EnumElements(&elements)));
    std::vector<std::u16string> names;
    for (const plat::StatStg& element : elements) names.push_back(element.name);
    // Sorted so that the tests do not depend on the order of enumeration. The order is by code
    // unit: "Embedding 12" comes before "Embedding 3", both before "EmbeddingInfo" because a space
    // sorts below I, and the picture stream's leading U+0003 puts it first.
    std::sort(names.begin(), names.end());
    return names;
}

// A file with two saved items, numbered 12 and 3 in that order. The numbers are neither
// consecutive nor ascending, so a load that renumbers or sorts the items shows up.
struct Saved {
    Saved() {
        for (const uint32_t number : {12u, 3u}) {
            std::unique_ptr<CVadFrameInfo> item = Item(number, "object " + std::to_string(number));
            // The pointer is noted before the move, since the unique_ptr is empty afterwards. The
            // document owns the items, and this list only tells the save which of them to write,
            // in which order.
            items.push_back(item.get());
            EXPECT_TRUE(document.AddItem(std::move(item)));
        }
        EXPECT_TRUE(document.SaveItems(file.Get(), items));
    }
    CVireClientDoc document;
    std::vector<CVireClientItem*> items;
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
};

// Rewrites the item information of a saved file.
void EditInfo(plat::IStorage* file, const std::function<void(std::vector<uint8_t>&)>& edit) {
    plat::ComPtr<plat::IStorage> items = Open(file, u"EmbedItems", kWrite);
    ASSERT_TRUE(items);
    std::vector<uint8_t> info = test::StreamBytes(items.Get(), u"EmbeddingInfo");
    edit(info);
    test::PutStream(items.Get(), u"EmbeddingInfo", info);
}

TEST(ItemStorageTest, ASaveWritesRecordsAndACopyOfEachItemsStorageWithItsPicture) {
    Saved saved;
    plat::ComPtr<plat::IStorage> embedItems = Open(saved.file.Get(), u"EmbedItems");
    ASSERT_TRUE(embedItems);
    EXPECT_EQ(Names(embedItems.Get()), (std::vector<std::u16string>{u"Embedding 12", u"Embedding 3", u"EmbeddingInfo"}));
    const std::vector<uint8_t> info = test::StreamBytes(embedItems.Get(), u"EmbeddingInfo");
    // Items without a ProgID or icon texts have records of the shortest length.
    ASSERT_EQ(info.size(), 16u + 2 * kFrameItemRecordMinSize);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(info.data()), 2u);
    // The records follow a 16-byte head that starts with their count. Within a record the checks
    // read the mark at 0, the item number at 8, the width at 14, and from 22 on the format code,
    // aspect, index and medium of the picture's format. The first record is item 12's, so records
    // keep the order of the saved list and not that of the numbers.
    const uint8_t* record = info.data() + 16;
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record), 256u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 4), 2u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 8), 12u);
    EXPECT_EQ(plat::LoadLittle<int32_t>(record + 14), 2000);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 22), 25u) << "VLSnapShot32 is stored as 25";
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 30), 1u);
    EXPECT_EQ(plat::LoadLittle<int32_t>(record + 34), -1);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 38), plat::TYMED_HGLOBAL);

    plat::ComPtr<plat::IStorage> embedding = Open(embedItems.Get(), u"Embedding 12");
    ASSERT_TRUE(embedding);
    // The picture lies beside the object's own stream, in the copy of its storage.
    EXPECT_EQ(Names(embedding.Get()), (std::vector<std::u16string>{kPress, u"CONTENTS"}));
    EXPECT_EQ(test::StreamBytes(embedding.Get(), u"CONTENTS"), Text("object 12"));
    plat::StatStg stat;
    ASSERT_TRUE(plat::Succeeded(embedding->Stat(&stat, plat::STATFLAG_NONAME)));
    EXPECT_EQ(stat.clsid, kObjectClass);
    // Both storages are open for exclusive use and must be released before the load opens them.
    embedding.Reset();
    embedItems.Reset();

    // Read back at once, each item has its storage without the picture stream, and its picture.
    CVireClientDoc loaded;
    // With true the load reads every item's data at once. With false the items come without a
    // storage until their data is read, as later tests use it.
    ASSERT_TRUE(loaded.LoadItems(saved.file.Get(), true));
    ASSERT_EQ(loaded.GetItemCount(), 2);
    CVireClientItem* first = loaded.GetItem(0);
    EXPECT_EQ(first->GetItemNumber(), 12u);
    ASSERT_TRUE(first->HasStorage());
    // The picture stream belongs to the file's layout and is taken out on loading. If it stayed,
    // the item's storage would hold a stream the object never wrote.
    EXPECT_EQ(Names(first->GetItemStorage()), (std::vector<std::u16string>{u"CONTENTS"}));
    EXPECT_EQ(first->GetPresentationFormat().format, CSnapShotStore().SnapShot32Format());
    EXPECT_EQ(plat::GlobalBytes(first->GetPresentation().hGlobal), Picture());
}

TEST(ItemStorageTest, ARecordWithAnotherMarkFailsTheLoadAndACountOfNoneReadsNoRecord) {
    struct Case {
        uint32_t mark;
        uint32_t count;
        bool loads;
        int32_t items;
    };
    // Only a mark of exactly 256 loads. 0x10100 has 256 in its low 16 bits, so it fails only if
    // all 32 bits are compared.
    const Case cases[] = {
        {256, 2, true, 2}, {0, 2, false, 0}, {255, 2, false, 0}, {257, 2, false, 0}, {0x10100, 2, false, 0},
        {0, 0, true, 0},  // no record is read, whatever follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mark) + "/" + std::to_string(c.count));
        Saved saved;
        EditInfo(saved.file.Get(), [&c](std::vector<uint8_t>& info) {
            plat::StoreLittle<uint32_t>(info.data(), c.count);
            // The mark is spoiled in the second record, after a good first one. The expected count
            // of 0 therefore shows that a failing load does not leave the first item behind in the
            // document.
            plat::StoreLittle<uint32_t>(info.data() + 16 + kFrameItemRecordMinSize, c.mark);  // the second record
        });
        CVireClientDoc loaded;
        EXPECT_EQ(loaded.LoadItems(saved.file.Get(), false), c.loads);
        EXPECT_EQ(loaded.GetItemCount(), c.items);
    }
}

TEST(ItemStorageTest, RepeatedNumbersLoadAsItemsOfTheirOwnFromOneStorage) {
    struct Case {
        uint32_t stored;
        uint32_t held;  // a number an item of the document already has (0: none)
        std::vector<uint32_t> numbers;
    };
    // Both records are given the stored number 3. In an empty document the first keeps 3 and the
    // second gets the lowest free number, 1. With 1 already held the second gets 2, and with 3
    // held neither can keep it, so they get 1 and 2.
    const Case cases[] = {
        {3, 0, {3, 1}},
        {3, 1, {3, 2}},
        {3, 3, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored * 10 + c.held);
        Saved saved;
        EditInfo(saved.file.Get(), [&c](std::vector<uint8_t>& info) {
            plat::StoreLittle<uint32_t>(info.data() + 16 + 8, c.stored);
            // The second record's number: 16 bytes of head, 80 of the first record, then offset 8.
            plat::StoreLittle<uint32_t>(info.data() + 16 + 80 + 8, c.stored);
        });
        CVireClientDoc loaded;
        if (c.held != 0) ASSERT_TRUE(loaded.AddItem(Item(c.held, "held")));
        ASSERT_TRUE(loaded.LoadItems(saved.file.Get(), true));
        // Loaded items are added behind those already there, so a held item shifts them by one.
        const int32_t first = c.held != 0 ? 1 : 0;
        ASSERT_EQ(loaded.GetItemCount(), first + 2);
        for (int32_t i = 0; i < 2; ++i) {
            CVireClientItem* item = loaded.GetItem(first + i);
            EXPECT_EQ(item->GetItemNumber(), c.numbers[static_cast<size_t>(i)]);
            // Both items hold object 3's text, although at least one has another number by now.
            // The stored number must therefore find the storage, and the new number applies only
            // to the item.
            EXPECT_EQ(test::StreamBytes(item->GetItemStorage(), u"CONTENTS"), Text("object 3"));
        }
    }
}

TEST(ItemStorageTest, AStaticPictureIsWrittenWithItsPictureOnly) {
    CVireClientDoc document;
    // The item does have an object storage with contents, but its static type keeps that out of
    // the file, leaving the picture stream alone.
    std::unique_ptr<CVadFrameInfo> item = Item(1, "ignored", CVlClientItem::kStaticType);
    std::vector<CVireClientItem*> items{item.get()};
    ASSERT_TRUE(document.AddItem(std::move(item)));
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
    ASSERT_TRUE(document.SaveItems(file.Get(), items));
    plat::ComPtr<plat::IStorage> embedding = Open(Open(file.Get(), u"EmbedItems").Get(), u"Embedding 1");
    ASSERT_TRUE(embedding);
    EXPECT_EQ(Names(embedding.Get()), (std::vector<std::u16string>{kPress}));
}

TEST(ItemStorageTest, SavesOverTheSourceKeepItsStreamsAndLeaveNoStorageWithoutItems) {
    Saved saved;
    {
        // The stream belongs to no item and stands for foreign data in the items' storage. The
        // block closes the storage again before the load needs it.
        plat::ComPtr<plat::IStorage> embedItems = Open(saved.file.Get(), u"EmbedItems", kWrite);
        test::PutStream(embedItems.Get(), u"Notes", Text("kept"));
    }
    CVireClientDoc loaded;
    // The items are loaded without their data, so the document needs to know the storage in which
    // that data still stands.
    loaded.SetSourceStorage(saved.file.Get());
    ASSERT_TRUE(loaded.LoadItems(saved.file.Get(), false));
    ASSERT_EQ(loaded.GetItemCount(), 2);
    // The second item goes; the first, never read, is copied within the file.
    std::vector<CVireClientItem*> kept{loaded.GetItem(0)};
    // Source and target are the same storage here, so item 12's data must survive while item 3's
    // storage is removed and the foreign stream is left alone.
    ASSERT_TRUE(loaded.SaveItemsFrom(saved.file.Get(), saved.file.Get(), kept));
    // Copying within the file did not read the item's data into memory.
    EXPECT_FALSE(loaded.GetItem(0)->HasStorage());
    plat::ComPtr<plat::IStorage> embedItems = Open(saved.file.Get(), u"EmbedItems");
    ASSERT_TRUE(embedItems);
    EXPECT_EQ(Names(embedItems.Get()), (std::vector<std::u16string>{u"Embedding 12", u"EmbeddingInfo", u"Notes"}));
    EXPECT_EQ(test::StreamBytes(Open(embedItems.Get(), u"Embedding 12").Get(), u"CONTENTS"), Text("object 12"));
    embedItems.Reset();

    // Without a live item the next save removes the storage; a new file gets none.
    ASSERT_TRUE(loaded.SaveItemsFrom(saved.file.Get(), saved.file.Get(), {}));
    EXPECT_FALSE(Open(saved.file.Get(), u"EmbedItems"));
    plat::ComPtr<plat::IStorage> fresh = test::NewMemoryStorage();
    ASSERT_TRUE(loaded.SaveItems(fresh.Get(), {}));
    EXPECT_TRUE(Names(fresh.Get()).empty());
}

TEST(ItemStorageTest, AChangedItemIsWrittenAndAnUnchangedOneCopied) {
    Saved saved;
    CVireClientDoc loaded;
    loaded.SetSourceStorage(saved.file.Get());
    ASSERT_TRUE(loaded.LoadItems(saved.file.Get(), false));
    CVireClientItem* changed = loaded.GetItem(1);
    // The load left the data in the file, so it has to be read before the item's storage can be
    // edited.
    ASSERT_TRUE(loaded.ReadItemData(*changed, saved.file.Get()));
    EXPECT_FALSE(changed->IsDirty()) << "read as it stands in the file";
    test::PutStream(changed->GetItemStorage(), u"CONTENTS", Text("edited"));
    // The stream was changed directly in the storage, so the test marks the item itself. The mark
    // is what separates an item written from memory from one copied out of the source.
    changed->SetDirty(true);
    plat::ComPtr<plat::IStorage> target = test::NewMemoryStorage();
    std::vector<CVireClientItem*> items{loaded.GetItem(0), changed};
    // One save takes both ways: item 12 was never read and comes from the source file, item 3
    // comes from memory with its edited text.
    ASSERT_TRUE(loaded.SaveItemsFrom(target.Get(), saved.file.Get(), items));
    plat::ComPtr<plat::IStorage> embedItems = Open(target.Get(), u"EmbedItems");
    EXPECT_EQ(test::StreamBytes(Open(embedItems.Get(), u"Embedding 12").Get(), u"CONTENTS"), Text("object 12"));
    EXPECT_EQ(test::StreamBytes(Open(embedItems.Get(), u"Embedding 3").Get(), u"CONTENTS"), Text("edited"));
    EXPECT_TRUE(changed->IsDirty()) << "a save into another file leaves it changed against its source";
}

}  // namespace
}  // namespace vlk
