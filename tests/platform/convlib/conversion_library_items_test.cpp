/*
 * Checks the document items, blocks of bytes filed under numbers beside a document's content, and
 * the pending-changes flag that they share with stream writes. SetItem keeps a block with the open
 * storage, CommitStorage brings it into the file and RevertStorage goes back to the last commit.
 * The tests therefore read an item both through the storage and through a new file handle, which
 * shows whether it has been committed. Derived documents and damaged item streams are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/convlib/library_stream.h"
#include "platform/storage/memory_storage.h"
#include "tests/platform/convlib/conversion_library_fixture.h"

namespace plat {
namespace {

namespace di = document_item;
namespace lib = library_error;

const std::vector<uint8_t> kTitle{'T', 0, 'i', 0};
const std::vector<uint8_t> kVersionKey(16, 3);

class ConversionLibraryItemsTest : public ConversionLibraryTest {
protected:
    // Reads the item as the file holds it, even while a storage on the same file is open with
    // uncommitted changes. The handle is closed whatever the result, so callers can expect
    // failures without leaking it.
    HRESULT ItemOfFile(const char* name, uint32_t item, std::vector<uint8_t>& block) {
        int32_t file = kNoHandle;
        EXPECT_EQ(library.OpenFile(PathOf(name), false, file), S_OK);
        const HRESULT hr = library.GetItem(file, item, block);
        library.CloseFile(file);
        return hr;
    }
    // Takes the same steps as WriteDocument but writes and commits nothing, so the document's
    // content and items stay as they were. The caller closes the storage.
    int32_t OpenWritable(const char* name) {
        int32_t file = kNoHandle;
        EXPECT_EQ(library.OpenFile(PathOf(name), true, file), S_OK);
        EXPECT_EQ(library.SetFileAccess(file, FileAccess::kEdit), S_OK);
        int32_t storage = kNoHandle;
        ClassInformation info;
        EXPECT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
        library.CloseFile(file);
        return storage;
    }
};

TEST_F(ConversionLibraryItemsTest, ItemsAreWrittenByTheNextCommitAndReadBackFromFilesAndStorages) {
    const int32_t storage = WriteDocument("a.qkd", u"一");
    ASSERT_EQ(library.SetItem(storage, di::kTitle, kTitle), S_OK);
    ASSERT_EQ(library.SetItem(storage, di::kVersionKey, kVersionKey), S_OK);
    std::vector<uint8_t> block;
    ASSERT_EQ(library.GetItem(storage, di::kTitle, block), S_OK);
    EXPECT_EQ(block, kTitle);
    EXPECT_EQ(ItemOfFile("a.qkd", di::kTitle, block), STG_E_FILENOTFOUND);  // not committed yet

    ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
    library.CloseStorage(storage);
    ASSERT_EQ(ItemOfFile("a.qkd", di::kVersionKey, block), S_OK);
    EXPECT_EQ(block, kVersionKey);
    EXPECT_EQ(ItemOfFile("a.qkd", di::kKeyword, block), STG_E_FILENOTFOUND);

    const int32_t reopened = OpenWritable("a.qkd");
    // The new storage finds the committed items in the file; nothing has been set through this
    // handle yet.
    ASSERT_EQ(library.GetItem(reopened, di::kTitle, block), S_OK);
    EXPECT_EQ(block, kTitle);
    EXPECT_EQ(TextOf(library, reopened), u"一");
    // Reverting drops what was set since the last commit.
    ASSERT_EQ(library.SetItem(reopened, di::kTitle, std::vector<uint8_t>{1}), S_OK);
    // The title goes back to the committed block rather than disappearing, because only the
    // uncommitted value 1 is dropped.
    ASSERT_EQ(library.RevertStorage(reopened), S_OK);
    ASSERT_EQ(library.GetItem(reopened, di::kTitle, block), S_OK);
    EXPECT_EQ(block, kTitle);
    library.CloseStorage(reopened);
}

TEST_F(ConversionLibraryItemsTest, LibraryItemsAreAnsweredButNeverSet) {
    const int32_t storage = WriteDocument("a.qkd", u"一");
    std::vector<uint8_t> block;
    // Nobody has set these two, and the library answers them itself with four bytes. The loops
    // below show that setting them is refused.
    ASSERT_EQ(library.GetItem(storage, di::kProtection, block), S_OK);
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_EQ(library.GetItem(storage, di::kMedia, block), S_OK);
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 0, 0, 0}));
    // Asked of a storage, these are reported as not found, the same answer as for an ordinary item
    // that was never set.
    for (const uint32_t item : {di::kFullPath, di::kName, di::kLocation, di::kClassInformation, di::kPassword}) {
        EXPECT_EQ(library.GetItem(storage, item, block), STG_E_FILENOTFOUND) << std::hex << item;
    }
    for (const uint32_t item : {di::kProtection, di::kMedia, di::kPassword, di::kFullPath}) {
        EXPECT_EQ(library.SetItem(storage, item, kTitle), E_INVALIDARG) << std::hex << item;
    }
    // One byte over the limit. The refused block is not kept, so the title takes no place in the
    // count that follows.
    EXPECT_EQ(library.SetItem(storage, di::kTitle, std::vector<uint8_t>(kMaxItemBytes + 1)), E_INVALIDARG);
    // The limit is on different items. Numbers 0 to kMaxDocumentItems - 1 use up all the places,
    // so the title is one too many, while setting item 0 again needs no new place.
    for (uint32_t item = 0; item < kMaxDocumentItems; ++item) ASSERT_EQ(library.SetItem(storage, item, kTitle), S_OK);
    EXPECT_EQ(library.SetItem(storage, di::kTitle, kTitle), E_INVALIDARG);
    EXPECT_EQ(library.SetItem(storage, 0, kVersionKey), S_OK);  // replacing one is still allowed

    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, file), S_OK);
    // Items can be read through a file handle, as ItemOfFile does, but set only through a storage.
    EXPECT_EQ(library.SetItem(file, di::kTitle, kTitle), lib::kNotSupported);
    library.CloseFile(file);
    library.CloseStorage(storage);
    EXPECT_EQ(library.GetItem(storage, di::kTitle, block), lib::kBadHandle);
}

TEST_F(ConversionLibraryItemsTest, ADerivedTargetCarriesItsSourcesItemsUnlessReplaced) {
    const int32_t source = WriteDocument("a.qkd", u"一");
    ASSERT_EQ(library.SetItem(source, di::kTitle, kTitle), S_OK);
    ASSERT_EQ(library.SetItem(source, di::kVersionKey, kVersionKey), S_OK);
    ASSERT_EQ(library.CommitStorage(source, u""), S_OK);
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("b.qkd"), true, file), S_OK);
    ASSERT_EQ(library.SetFileAccess(file, FileAccess::kEdit), S_OK);
    int32_t target = kNoHandle;
    ClassInformation info;
    // The target begins with the items of its source, which must still be open here. Setting the
    // title afterwards replaces that one item and leaves the version key as it was carried over.
    ASSERT_EQ(library.DeriveStorage(source, file, Native(), target, info), S_OK);
    library.CloseFile(file);
    const std::vector<uint8_t> newTitle{'N', 0};
    ASSERT_EQ(library.SetItem(target, di::kTitle, newTitle), S_OK);
    ASSERT_EQ(library.CommitStorage(target, u""), S_OK);
    library.CloseStorage(target);
    library.CloseStorage(source);

    std::vector<uint8_t> block;
    ASSERT_EQ(ItemOfFile("b.qkd", di::kTitle, block), S_OK);
    EXPECT_EQ(block, newTitle);
    ASSERT_EQ(ItemOfFile("b.qkd", di::kVersionKey, block), S_OK);
    EXPECT_EQ(block, kVersionKey);
    // The source's own file keeps its title: the replacement went to the target alone.
    ASSERT_EQ(ItemOfFile("a.qkd", di::kTitle, block), S_OK);
    EXPECT_EQ(block, kTitle);
}

TEST_F(ConversionLibraryItemsTest, ABadItemsStreamIsCorruptDataWhereverItIsRead) {
    // The damaged stream is put into a storage built in memory and saved as a file, because
    // SetItem takes only whole blocks and gives no way to write such bytes.
    ComPtr<IStorage> image;
    ASSERT_EQ(CreateMemoryStorage(image.Out()), S_OK);
    const uint8_t bad[] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 8, 'x'};
    ASSERT_EQ(WriteLibraryStream(image.Get(), kDocumentItemsStream, bad), S_OK);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(SaveStorageToBytes(image.Get(), &bytes), S_OK);
    // The temporary stream closes at the end of the statement, so all the bytes are in the file
    // before the library opens it.
    std::ofstream(Folder() / "bad.qkd", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));

    std::vector<uint8_t> block;
    EXPECT_EQ(ItemOfFile("bad.qkd", di::kTitle, block), STG_E_DOCFILECORRUPT);
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("bad.qkd"), false, file), S_OK);
    int32_t storage = kNoHandle;
    ClassInformation info;
    // Opening fails as a whole, so there is no storage to close afterwards, only the file handle.
    // The password query reports the same error and not a plain "no".
    EXPECT_EQ(library.OpenStorage(file, Native(), storage, info), STG_E_DOCFILECORRUPT);
    bool has = false;
    EXPECT_EQ(library.HasPassword(file, has), STG_E_DOCFILECORRUPT);
    library.CloseFile(file);
}

TEST_F(ConversionLibraryItemsTest, PendingChangesAreWritesSinceTheLastCommit) {
    const int32_t storage = WriteDocument("a.qkd", u"一");
    // Starts as true, so the false checked below must have been written by the call.
    bool pending = true;
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_FALSE(pending);
    ComPtr<IStorage> root;
    // This interface is kept across the commit and the revert below and is used again at the end.
    ASSERT_EQ(library.GetStorageInterface(storage, root), S_OK);
    EXPECT_EQ(TextOf(library, storage), u"一");  // reading is no change
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_FALSE(pending);

    PutText(library, storage, u"二");
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_TRUE(pending);
    ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_FALSE(pending);

    // Setting an item counts as a change although no stream has been written, and reverting clears
    // the flag just as a commit does.
    ASSERT_EQ(library.SetItem(storage, di::kKeyword, kTitle), S_OK);
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_TRUE(pending);
    ASSERT_EQ(library.RevertStorage(storage), S_OK);
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_FALSE(pending);

    // Writes through an interface handed out before the last commit still count.
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"More", kStreamWrite, stream.Out()), S_OK);
    ASSERT_EQ(library.HasPendingChanges(storage, pending), S_OK);
    EXPECT_TRUE(pending);
    stream.Reset();
    root.Reset();
    library.CloseStorage(storage);
    EXPECT_EQ(library.HasPendingChanges(storage, pending), lib::kBadHandle);
}

}  // namespace
}  // namespace plat
