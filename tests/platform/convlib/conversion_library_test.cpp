/*
 * Exercises the library's handles over files on disk, untitled documents and temporary documents,
 * then its path splitting and code set check. The usual path runs from a file handle, through an
 * access mode, to a storage that is written, committed and closed. A storage lives on after its
 * file handle is closed and keeps the edit lock until it is closed itself. A derived target is
 * committed first and merged into its source second. Two tests pin down when a file handle may
 * answer from what it has already read and when it must read the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/convlib/document_items.h"
#include "platform/util/file_calls.h"
#include "platform/util/utf16_string.h"
#include "tests/platform/convlib/conversion_library_fixture.h"
#include "tests/support/file_content.h"

namespace plat {
namespace {

namespace lib = library_error;

TEST_F(ConversionLibraryTest, TheEditLockGoesWithTheStorageUntilItCloses) {
    // WriteDocument returns an open storage, which holds the edit lock until the CloseStorage near
    // the end.
    const int32_t holder = WriteDocument("a.qkd", u"一");
    int32_t other = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, other), S_OK);
    EXPECT_EQ(library.SetFileAccess(other, FileAccess::kEdit), lib::kInUse);
    // Forced editing does not break a lock that another handle holds.
    EXPECT_EQ(library.SetFileAccess(other, FileAccess::kForcedEdit), lib::kInUse);
    // Starts at -1 so that 0, the answer for two handles on the same file, must come from the
    // call.
    int32_t answer = -1;
    ASSERT_EQ(library.CompareWithStorage(holder, other, answer), S_OK);
    EXPECT_EQ(answer, 0);

    // Read without the lock, the document cannot be written back.
    ASSERT_EQ(library.SetFileAccess(other, FileAccess::kRead), S_OK);
    int32_t reader = kNoHandle;
    ClassInformation info;
    ASSERT_EQ(library.OpenStorage(other, Native(), reader, info), S_OK);
    EXPECT_EQ(info.className, u"VL Kelto");
    EXPECT_EQ(info.converterName, u"KeltoV8.0");
    EXPECT_EQ(TextOf(library, reader), u"一");
    int32_t target = kNoHandle;
    // Deriving back onto the source's own file is refused up front when the source was read
    // without the lock, before a target exists.
    EXPECT_EQ(library.DeriveStorage(reader, kNoHandle, Native(), target, info), lib::kReadOnlyFile);
    EXPECT_EQ(library.CommitStorage(reader, u""), lib::kReadOnlyFile);
    library.CloseStorage(reader);

    library.CloseStorage(holder);
    // The same handle that was refused above gets the lock once the holder is closed, with no need
    // to reopen the file.
    EXPECT_EQ(library.SetFileAccess(other, FileAccess::kEdit), S_OK);
    library.CloseFile(other);
}

TEST_F(ConversionLibraryTest, ADerivedTargetReachesTheFileOnlyWhenCommittedAndThenReplacesItsSource) {
    const int32_t kept = WriteDocument("a.qkd", u"古");
    int32_t target = kNoHandle;
    ClassInformation info;
    // kNoHandle as the target file means the target will replace the source's own file.
    ASSERT_EQ(library.DeriveStorage(kept, kNoHandle, Native(), target, info), S_OK);
    EXPECT_EQ(TextOf(library, target), u"<none>");  // a target starts empty
    PutText(library, target, u"新");
    const std::string before = test_support::FileContent(Folder() / "a.qkd");
    library.CloseStorage(target);  // abandoned: the file keeps the old document
    EXPECT_EQ(test_support::FileContent(Folder() / "a.qkd"), before);

    ASSERT_EQ(library.DeriveStorage(kept, kNoHandle, Native(), target, info), S_OK);
    PutText(library, target, u"新");
    // The backup name swaps the extension, so a.qkd is kept as a.BAK.
    ASSERT_EQ(library.CommitStorage(target, u"BAK"), S_OK);
    // Merging follows the commit: kept then reads the new document, and the target's handle is
    // used up. That is why the target gets no CloseStorage here.
    ASSERT_EQ(library.MergeIntoSource(target), S_OK);
    EXPECT_EQ(TextOf(library, kept), u"新");
    ComPtr<IStorage> closed;
    EXPECT_EQ(library.GetStorageInterface(target, closed), lib::kBadHandle);
    EXPECT_NE(test_support::FileContent(Folder() / "a.qkd"), before);
    // The old file stays under the backup extension.
    EXPECT_TRUE(std::filesystem::exists(Folder() / "a.BAK"));
    library.CloseStorage(kept);
}

TEST_F(ConversionLibraryTest, FilesOfOtherKindsOpenAsTextWithoutAStorage) {
    std::ofstream(Folder() / "note.txt") << "plain";
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("note.txt"), false, file), S_OK);
    int32_t storage = kNoHandle;
    ClassInformation info;
    // A file that is not a compound file still gets a storage handle and the class Text, but there
    // is no IStorage behind it to hand out or commit.
    ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
    EXPECT_EQ(info.className, u"Text");
    ComPtr<IStorage> root;
    EXPECT_EQ(library.GetStorageInterface(storage, root), lib::kNotSupported);
    EXPECT_EQ(library.CommitStorage(storage, u""), lib::kNotSupported);
    library.CloseStorage(storage);
    library.CloseFile(file);

    EXPECT_EQ(library.OpenFile(PathOf("missing.qkd"), false, file), STG_E_FILENOTFOUND);
    // A folder is answered like a missing file.
    EXPECT_EQ(library.OpenFile(Utf8ToUtf16(Folder().string()), false, file), STG_E_FILENOTFOUND);
    // A compound file's signature over bytes that are not one is bad data, not text.
    std::ofstream(Folder() / "broken.qkd") << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(600, '\0');
    // OpenFile does not judge the content. The damage is found when the storage is opened, which
    // also resets the handle variable left from the text file.
    ASSERT_EQ(library.OpenFile(PathOf("broken.qkd"), false, file), S_OK);
    EXPECT_TRUE(Failed(library.OpenStorage(file, Native(), storage, info)));
    EXPECT_EQ(storage, kNoHandle);
    library.CloseFile(file);
}

TEST_F(ConversionLibraryTest, UntitledDocumentsAreNumberedAndLiveInMemory) {
    int32_t first = kNoHandle;
    int32_t second = kNoHandle;
    ASSERT_EQ(library.NewUntitledFile(u"文書???", first), S_OK);
    // The first handle is still open, so the same pattern has to yield a different name.
    ASSERT_EQ(library.NewUntitledFile(u"文書???", second), S_OK);
    std::u16string firstName;
    std::u16string secondName;
    ASSERT_EQ(library.GetName(first, firstName), S_OK);
    ASSERT_EQ(library.GetName(second, secondName), S_OK);
    // The part of the pattern before the question marks is kept: two UTF-16 units here.
    EXPECT_EQ(firstName.substr(0, 2), u"文書");
    EXPECT_NE(firstName, secondName);
    int32_t storage = kNoHandle;
    ClassInformation info;
    ASSERT_EQ(library.OpenStorage(first, Native(), storage, info), S_OK);
    std::u16string path;
    ASSERT_EQ(library.GetFullPath(storage, path), S_OK);
    // An untitled document has no folder, so its full path is just its name.
    EXPECT_EQ(path, firstName);
    PutText(library, storage, u"下書き");
    // The commit succeeds even with a backup extension, although there is no file on disk to back
    // up.
    EXPECT_EQ(library.CommitStorage(storage, u"BAK"), S_OK);
    library.CloseStorage(storage);
    library.CloseFile(first);
    library.CloseFile(second);
}

TEST_F(ConversionLibraryTest, TemporaryDocumentsArePrivateAndGoWhenDeleted) {
    int32_t document = kNoHandle;
    int32_t temporary = kNoHandle;
    // Gives two handles: the storage to write into, and the temporary file, which stays valid
    // after that storage is closed and is used to reopen and delete it.
    ASSERT_EQ(library.CreateTemporaryDocument(document, temporary), S_OK);
    std::u16string path;
    ASSERT_EQ(library.GetFullPath(temporary, path), S_OK);
    const std::filesystem::path local(Utf16ToUtf8(path));
    // The folder is named for the user id, so id 1000 gives kelto-1000.
    EXPECT_EQ(local.parent_path().filename().string(), "kelto-" + std::to_string(::getuid()));
    // The mask keeps only the nine read, write and execute bits, so a set-group-id or sticky bit
    // does not matter. What remains must be 0700: nobody but the owner gets in.
    EXPECT_EQ(std::filesystem::status(local.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    PutText(library, document, u"一時");
    ASSERT_EQ(library.CommitStorage(document, u""), S_OK);
    library.CloseStorage(document);

    ASSERT_EQ(library.OpenTemporaryDocument(temporary, document), S_OK);
    EXPECT_EQ(TextOf(library, document), u"一時");
    library.CloseStorage(document);
    ASSERT_EQ(library.DeleteTemporaryFile(temporary), S_OK);
    EXPECT_FALSE(std::filesystem::exists(local));
    // Deleting the file also ends its handle, so a second delete is refused.
    EXPECT_EQ(library.DeleteTemporaryFile(temporary), lib::kBadHandle);
}

TEST_F(ConversionLibraryTest, CallsOnHandlesThatAreNotOpenAreRefused) {
    std::u16string text;
    ClassInformation info;
    int32_t out = kNoHandle;
    // No call in this test opens a handle, so the number stands for one that was never given out.
    // Each entry point must check it before doing any work.
    EXPECT_EQ(library.GetName(12345, text), lib::kBadHandle);
    EXPECT_EQ(library.SetFileAccess(12345, FileAccess::kEdit), lib::kBadHandle);
    EXPECT_EQ(library.OpenStorage(12345, Native(), out, info), lib::kBadHandle);
    EXPECT_EQ(library.DeriveStorage(12345, kNoHandle, Native(), out, info), lib::kBadHandle);
    EXPECT_EQ(library.CommitStorage(12345, u""), lib::kBadHandle);
    EXPECT_EQ(library.MergeIntoSource(12345), lib::kBadHandle);
    EXPECT_EQ(library.QueryInformation(12345, kPageCountItem, out), lib::kBadHandle);
}

TEST_F(ConversionLibraryTest, InformationRequestsGoToTheStoragesCallback) {
    int32_t file = kNoHandle;
    ASSERT_EQ(library.NewUntitledFile(u"x", file), S_OK);
    int32_t storage = kNoHandle;
    ClassInformation info;
    ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
    library.CloseFile(file);
    int32_t pages = 0;
    // A storage has no callback at first, and asking is then an error instead of a zero count.
    EXPECT_EQ(library.QueryInformation(storage, kPageCountItem, pages), lib::kNotSupported);
    // The callback receives the requested item, and its return value becomes the answer: 7 for the
    // page count.
    ASSERT_EQ(library.SetInformationCallback(storage, [](uint32_t item) { return item == kPageCountItem ? 7 : 0; }), S_OK);
    ASSERT_EQ(library.QueryInformation(storage, kPageCountItem, pages), S_OK);
    EXPECT_EQ(pages, 7);
    library.CloseStorage(storage);
}

// The class query, the password checks, the items and the storage of one file handle come from
// one read of the file: with every later file call failing, all of them still answer.
TEST_F(ConversionLibraryTest, AFileHandleReadsItsDocumentFromDiskOnce) {
    // Closing the returned storage at once releases its lock and leaves a finished file to read.
    library.CloseStorage(WriteDocument("a.qkd", u"一"));
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, file), S_OK);
    ClassInformation info;
    // This is the one read, and it must happen before the fault is set up; the calls in the block
    // below answer from it.
    ASSERT_EQ(library.GetFileClassInformation(file, info), S_OK);
    {
        const ScopedFileFault fault(1, EIO, FileFaultKind::Crash);
        // Both start as true so that the false results must come from the calls. A document
        // without a password matches nothing.
        bool has = true;
        bool matches = true;
        EXPECT_EQ(library.HasPassword(file, has), S_OK);
        EXPECT_EQ(library.CheckPassword(file, u"x", matches), S_OK);
        EXPECT_FALSE(has || matches);
        std::vector<uint8_t> protection;
        EXPECT_EQ(library.GetItem(file, document_item::kProtection, protection), S_OK);
        int32_t storage = kNoHandle;
        ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
        EXPECT_EQ(info.className, u"VL Kelto");
        EXPECT_EQ(TextOf(library, storage), u"一");
        library.CloseStorage(storage);
        // It is not enough that the calls succeed: none may even have tried a file call that the
        // fault covers, including any check for a changed file.
        EXPECT_FALSE(fault.Hit());
    }
    library.CloseFile(file);
}

// A file replaced on disk after a handle read it is read again: the handle answers for the file
// as it is now.
TEST_F(ConversionLibraryTest, AFileChangedOnDiskSinceItWasReadIsReadAgain) {
    library.CloseStorage(WriteDocument("a.qkd", u"一"));
    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, file), S_OK);
    bool has = true;
    // Makes the handle read the file now, so that the later answer has an older one to replace.
    ASSERT_EQ(library.HasPassword(file, has), S_OK);
    EXPECT_FALSE(has);

    int32_t writer = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, writer), S_OK);
    ASSERT_EQ(library.SetFileAccess(writer, FileAccess::kEdit), S_OK);
    // The password belongs to the writer's handle until the commit below puts it into the file.
    ASSERT_EQ(library.SetPassword(writer, u"合言葉"), S_OK);
    int32_t rewritten = kNoHandle;
    ClassInformation info;
    ASSERT_EQ(library.OpenStorage(writer, Native(), rewritten, info), S_OK);
    // The storage keeps the edit lock and the password setting, so the commit works without this
    // handle.
    library.CloseFile(writer);
    PutText(library, rewritten, u"二");
    ASSERT_EQ(library.CommitStorage(rewritten, u""), S_OK);
    library.CloseStorage(rewritten);

    // The same handle as before the rewrite, not reopened, now has to report the password and then
    // the new text.
    ASSERT_EQ(library.HasPassword(file, has), S_OK);
    EXPECT_TRUE(has);
    int32_t storage = kNoHandle;
    ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
    EXPECT_EQ(TextOf(library, storage), u"二");
    library.CloseStorage(storage);
    library.CloseFile(file);
}

TEST(ConversionLibraryPathTest, PathsSplitAtTheLastSeparatorAndTheNamesLastDot) {
    struct Case {
        std::u16string_view path, folder, name, extension;
    };
    // The folder keeps its separator, and either slash counts. In /home/u/a.b.txt the last dot
    // splits a.b from txt. A leading dot belongs to the name, so .hidden has no extension, while
    // the trailing dot of file. is dropped.
    const Case cases[] = {
        {u"C:\\docs\\report.qkd", u"C:\\docs\\", u"report", u"qkd"},
        {u"/home/u/a.b.txt", u"/home/u/", u"a.b", u"txt"},
        {u"name", u"", u"name", u""},
        {u"dir/.hidden", u"dir/", u".hidden", u""},
        {u"mixed\\dir/file.", u"mixed\\dir/", u"file", u""},
    };
    for (const Case& c : cases) {
        const PathParts parts = ConversionLibrary::SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
    // The second argument takes the place of the split extension instead of being added after it.
    EXPECT_EQ(ConversionLibrary::JoinPath(ConversionLibrary::SplitPath(u"C:\\d\\a.qkd"), u"BAK"), u"C:\\d\\a.BAK");
    // An empty extension leaves out the dot as well, giving a and not a followed by a dot.
    EXPECT_EQ(ConversionLibrary::JoinPath(ConversionLibrary::SplitPath(u"a.qkd"), u""), u"a");
}

TEST(ConversionLibraryCodeSetTest, KnownCodeSetsAreAcceptedWithoutRegardToCase) {
    ConversionLibrary library;
    for (const std::u16string_view name : {u"ShiftJIS", u"shiftjis", u"Through", u"Unicode", u"UTF-8", u"EUC", u"JIS"}) {
        EXPECT_EQ(library.CheckCodeSet(name), S_OK);
    }
    // The empty name is refused too; it does not select a default code set.
    for (const std::u16string_view name : {u"", u"NOCONVERT", u"Latin1"}) EXPECT_EQ(library.CheckCodeSet(name), E_INVALIDARG);
}

}  // namespace
}  // namespace plat
