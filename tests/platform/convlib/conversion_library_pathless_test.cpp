/*
 * Exercises documents that have no path: ones held in memory as bytes, and ones laid over an
 * IStorage that the caller owns. A test gets a file handle, opens, creates or derives a storage on
 * it, writes and commits, then reads the result back through a new document or straight from the
 * caller's storage. Written content reaches the bytes or the caller's storage at the commit, so
 * the order of write, commit and check matters. WriteThrough and ReadThrough work as a pair around
 * one shared title. The last test stamps a block into a bare storage and reads it back as an item.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/convlib/library_stream.h"
#include "platform/storage/memory_storage.h"
#include "tests/platform/convlib/conversion_library_fixture.h"

namespace plat {
namespace {

namespace di = document_item;
namespace lib = library_error;

// WriteThrough stores these bytes as the title and ReadThrough expects them back, so a document
// read with ReadThrough must have been given this title.
const std::vector<uint8_t> kShortTitle{'T', 0};

// A caller's storage over another whose commit fails.
class CommitFailingStorage final : public IStorage {
public:
    explicit CommitFailingStorage(IStorage* inner) : inner_(inner) {}

    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    // The count is fixed because the test keeps this object on its stack, where a Release must not
    // delete it. Handles opened over it therefore have to be closed before it goes out of scope.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** out) override {
        return inner_->CreateStream(name, mode, out);
    }
    HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** out) override {
        return inner_->OpenStream(name, mode, out);
    }
    HRESULT CreateStorage(const char16_t* name, uint32_t mode, IStorage** out) override {
        return inner_->CreateStorage(name, mode, out);
    }
    HRESULT OpenStorage(const char16_t* name, uint32_t mode, IStorage** out) override {
        return inner_->OpenStorage(name, mode, out);
    }
    HRESULT CopyTo(std::span<const std::u16string> exclude, IStorage* dest) override {
        return inner_->CopyTo(exclude, dest);
    }
    // Fails without forwarding, so the inner storage never sees this commit, while earlier writes
    // and a Revert do reach it. The storage thus takes content normally and fails only at the last
    // step.
    HRESULT Commit(uint32_t) override { return STG_E_MEDIUMFULL; }
    HRESULT Revert() override { return inner_->Revert(); }
    HRESULT EnumElements(std::vector<StatStg>* out) override { return inner_->EnumElements(out); }
    HRESULT DestroyElement(const char16_t* name) override { return inner_->DestroyElement(name); }
    HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) override {
        return inner_->RenameElement(oldName, newName);
    }
    HRESULT SetClass(const CLSID& clsid) override { return inner_->SetClass(clsid); }
    HRESULT Stat(StatStg* out, uint32_t statFlags) override { return inner_->Stat(out, statFlags); }

private:
    // Borrowed, with no reference taken: the inner storage must outlive the wrapper.
    IStorage* inner_;
};

class ConversionLibraryPathlessTest : public ConversionLibraryTest {
protected:
    // Opens a storage on the file, writes the text and the title into it and commits it.
    void WriteThrough(int32_t file, const char16_t* text) {
        // A failing ASSERT leaves only this helper. The calling test runs on, possibly with the
        // storage handle still open.
        int32_t storage = kNoHandle;
        ClassInformation info;
        ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
        PutText(library, storage, text);
        ASSERT_EQ(library.SetItem(storage, di::kTitle, kShortTitle), S_OK);
        // Only the commit carries the text and title into the document, so it has to come before
        // the close. The file handle stays open for the caller.
        ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
        library.CloseStorage(storage);
    }
    // The text of the file's document and whether its title and class information came back.
    std::u16string ReadThrough(int32_t file) {
        int32_t storage = kNoHandle;
        ClassInformation info;
        // A failed open gives the same string that TextOf gives for a storage without text, so the
        // result alone does not tell the two apart.
        if (Failed(library.OpenStorage(file, ConverterDescription{}, storage, info))) return u"<none>";
        std::vector<uint8_t> title;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(library.GetItem(storage, di::kTitle, title), S_OK);
        EXPECT_EQ(title, kShortTitle);
        EXPECT_EQ(info.className, u"VL Kelto");
        std::u16string text = TextOf(library, storage);
        library.CloseStorage(storage);
        return text;
    }
    // Having no path is an answer and not an error: both calls succeed, with the largest uint32_t
    // as the free capacity and an empty path.
    void ExpectNoDisk(int32_t file) {
        FileLocation location;
        ASSERT_EQ(library.GetLocation(file, location), S_OK);
        EXPECT_EQ(location.kind, kLocationNoDisk);
        EXPECT_EQ(location.freeCapacity, std::numeric_limits<uint32_t>::max());
        std::u16string path;
        ASSERT_EQ(library.GetFullPath(file, path), S_OK);
        EXPECT_TRUE(path.empty());
    }
};

TEST_F(ConversionLibraryPathlessTest, MemoryDocumentsCommitIntoMemoryAndOpenFromTheirBytes) {
    int32_t file = kNoHandle;
    ASSERT_EQ(library.CreateMemoryDocument({}, file), S_OK);
    ExpectNoDisk(file);
    // Starts non-empty so that the check below proves the call clears its output for a document
    // without a commit.
    std::vector<uint8_t> bytes{1};
    ASSERT_EQ(library.GetMemoryDocumentBytes(file, bytes), S_OK);
    EXPECT_TRUE(bytes.empty());
    // Set before WriteThrough so that its commit writes the password along with the text.
    ASSERT_EQ(library.SetPassword(file, u"pw"), S_OK);
    WriteThrough(file, u"一二");
    ASSERT_EQ(library.GetMemoryDocumentBytes(file, bytes), S_OK);
    bool has = false;
    ASSERT_EQ(library.HasPassword(file, has), S_OK);
    EXPECT_TRUE(has);
    library.CloseFile(file);

    // The first handle is closed, so the text, title and password checked here can come only from
    // the bytes.
    ASSERT_EQ(library.CreateMemoryDocument(bytes, file), S_OK);
    EXPECT_EQ(ReadThrough(file), u"一二");
    bool matches = false;
    ASSERT_EQ(library.CheckPassword(file, u"pw", matches), S_OK);
    EXPECT_TRUE(matches);
    library.CloseFile(file);

    // Half of the bytes make a cut-off document. Creating the memory document still succeeds; the
    // damage shows when a storage is opened, and no handle is given out.
    const std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    ASSERT_EQ(library.CreateMemoryDocument(damaged, file), S_OK);
    int32_t storage = kNoHandle;
    ClassInformation info;
    EXPECT_NE(library.OpenStorage(file, Native(), storage, info), S_OK);
    EXPECT_EQ(storage, kNoHandle);
    library.CloseFile(file);

    // This handle is open, but its document is on disk, so it has no memory bytes to give.
    const int32_t onDisk = WriteDocument("a.qkd", u"三");
    EXPECT_EQ(library.GetMemoryDocumentBytes(onDisk, bytes), lib::kBadHandle);
    library.CloseStorage(onDisk);
}

TEST_F(ConversionLibraryPathlessTest, ADocumentOverACallersStorageReadsAndCommitsThatStorage) {
    ComPtr<IStorage> caller;
    ASSERT_EQ(CreateMemoryStorage(caller.Out()), S_OK);
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenDocumentOverStorage(caller.Get(), true, file), S_OK);
    ExpectNoDisk(file);
    WriteThrough(file, u"一");
    library.CloseFile(file);

    // The caller's storage holds the document; a read-only document over it reads it back.
    ASSERT_EQ(library.OpenDocumentOverStorage(caller.Get(), false, file), S_OK);
    EXPECT_EQ(ReadThrough(file), u"一");
    EXPECT_EQ(library.SetFileAccess(file, FileAccess::kEdit), lib::kReadOnlyFile);
    int32_t storage = kNoHandle;
    ClassInformation info;
    // A read-only document still opens as a storage; the refusal comes at the commit.
    ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
    EXPECT_EQ(library.CommitStorage(storage, u""), lib::kReadOnlyFile);
    library.CloseStorage(storage);
    library.CloseFile(file);

    // A target derived onto it replaces what the caller's storage held at its commit only.
    ASSERT_EQ(library.OpenDocumentOverStorage(caller.Get(), true, file), S_OK);
    int32_t kept = kNoHandle;
    // The storage outlives the file handle it was opened on, so kept can still serve as the source
    // after CloseFile.
    ASSERT_EQ(library.OpenStorage(file, Native(), kept, info), S_OK);
    library.CloseFile(file);
    int32_t target = kNoHandle;
    // With kNoHandle as the target file, the target goes back onto the source's own document, here
    // the caller's storage.
    ASSERT_EQ(library.DeriveStorage(kept, kNoHandle, Native(), target, info), S_OK);
    ComPtr<IStorage> root;
    ASSERT_EQ(library.GetStorageInterface(target, root), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Other", kStreamWrite, stream.Out()), S_OK);
    stream.Reset();
    // The target already holds Other, yet the source still reads the old text because nothing is
    // committed.
    EXPECT_EQ(TextOf(library, kept), u"一");
    ASSERT_EQ(library.CommitStorage(target, u""), S_OK);
    ASSERT_EQ(caller->OpenStream(u"Other", kStreamRead, stream.Out()), S_OK);
    stream.Reset();
    // The target started empty and received only Other, so its commit replaces the content,
    // dropping Text, instead of merging the two.
    EXPECT_EQ(caller->OpenStream(u"Text", kStreamRead, stream.Out()), STG_E_FILENOTFOUND);
    std::vector<uint8_t> title;
    ASSERT_EQ(library.GetItem(target, di::kTitle, title), S_OK);  // carried from the source
    root.Reset();
    library.CloseStorage(target);
    library.CloseStorage(kept);
    EXPECT_EQ(library.OpenDocumentOverStorage(nullptr, true, file), E_INVALIDARG);
}

TEST_F(ConversionLibraryPathlessTest, AStorageCreatedOverACallersStorageReplacesItAtItsCommitOnly) {
    ComPtr<IStorage> caller;
    ASSERT_EQ(CreateMemoryStorage(caller.Out()), S_OK);
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenDocumentOverStorage(caller.Get(), true, file), S_OK);
    WriteThrough(file, u"古");
    int32_t created = kNoHandle;
    ClassInformation info;
    // Unlike a derived target, a created storage carries no items over, which is why the title is
    // not found below.
    ASSERT_EQ(library.CreateStorage(file, Native(), created, info), S_OK);
    library.CloseFile(file);
    EXPECT_EQ(info.className, u"VL Kelto");
    EXPECT_EQ(TextOf(library, created), u"<none>");  // nothing of the old document is read
    std::vector<uint8_t> title;
    EXPECT_EQ(library.GetItem(created, di::kTitle, title), STG_E_FILENOTFOUND);
    ComPtr<IStorage> root;
    ASSERT_EQ(library.GetStorageInterface(created, root), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"New", kStreamWrite, stream.Out()), S_OK);
    stream.Reset();
    root.Reset();
    // Until the commit the caller's storage holds the old document.
    ASSERT_EQ(caller->OpenStream(u"Text", kStreamRead, stream.Out()), S_OK);
    stream.Reset();
    ASSERT_EQ(library.CommitStorage(created, u""), S_OK);
    library.CloseStorage(created);
    EXPECT_EQ(caller->OpenStream(u"Text", kStreamRead, stream.Out()), STG_E_FILENOTFOUND);
    ASSERT_EQ(caller->OpenStream(u"New", kStreamRead, stream.Out()), S_OK);
    stream.Reset();

    // A caller's storage whose commit fails is left as it was.
    CommitFailingStorage failing(caller.Get());
    ASSERT_EQ(library.OpenDocumentOverStorage(&failing, true, file), S_OK);
    ASSERT_EQ(library.CreateStorage(file, Native(), created, info), S_OK);
    library.CloseFile(file);
    // The storage's own error code comes back to the caller of CommitStorage.
    EXPECT_EQ(library.CommitStorage(created, u""), STG_E_MEDIUMFULL);
    library.CloseStorage(created);
    // The new storage was empty, so a commit that went through would have removed New. Finding it
    // shows that the old content survived the failure.
    ASSERT_EQ(caller->OpenStream(u"New", kStreamRead, stream.Out()), S_OK);
    stream.Reset();

    // A read-only document is not written.
    ASSERT_EQ(library.OpenDocumentOverStorage(caller.Get(), false, file), S_OK);
    // CreateStorage refuses a read-only document at once, where OpenStorage would succeed and
    // leave the refusal to the commit.
    EXPECT_EQ(library.CreateStorage(file, Native(), created, info), lib::kReadOnlyFile);
    // Before the call this variable held the number of a closed storage, so kNoHandle shows that a
    // failing call resets its output.
    EXPECT_EQ(created, kNoHandle);
    library.CloseFile(file);
    EXPECT_EQ(library.CreateStorage(file, Native(), created, info), lib::kBadHandle);
}

TEST_F(ConversionLibraryPathlessTest, AStampIsKeptInTheStampedStorageAsItsElementInformation) {
    ComPtr<IStorage> embedding;
    ASSERT_EQ(CreateMemoryStorage(embedding.Out()), S_OK);
    const std::vector<uint8_t> stamp{'V', 'E', 'I', 1, 0, 0x10};
    // Stamping works on the bare IStorage, with no library handle; the read-only document opened
    // afterwards finds the block as an ordinary item.
    ASSERT_EQ(library.StampStorage(embedding.Get(), stamp), S_OK);
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenDocumentOverStorage(embedding.Get(), false, file), S_OK);
    std::vector<uint8_t> block;
    ASSERT_EQ(library.GetItem(file, di::kElementInformation, block), S_OK);
    EXPECT_EQ(block, stamp);
    library.CloseFile(file);

    EXPECT_EQ(library.StampStorage(nullptr, stamp), E_INVALIDARG);
    // One byte over the item limit is refused as an invalid argument.
    EXPECT_EQ(library.StampStorage(embedding.Get(), std::vector<uint8_t>(kMaxItemBytes + 1)), E_INVALIDARG);
    const uint8_t bad[] = {0, 1, 0, 0, 0, 9};
    ASSERT_EQ(WriteLibraryStream(embedding.Get(), kDocumentItemsStream, bad), S_OK);
    // Stamping looks at the items already stored, so an unreadable items stream is reported as
    // corrupt.
    EXPECT_EQ(library.StampStorage(embedding.Get(), stamp), STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace plat
