/*
 * Checks handles to file references: making, copying and comparing them, writing them to a stream
 * and reading them back, and opening the files they name. A call that replaces a handle closes the
 * old reference only once the new one exists, so after a failure the caller still holds what it
 * had. The fixture compares the number of open references around each test, so what a test makes
 * it must also close. Damaged persisted forms are put together byte by byte.
 */
#include "control/fileio/file_references.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/file_references.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
using test_support::MemoryStreamOf;

// Takes ints so that values up to 0xFF can be written without narrowing; zero bytes are kept, as
// they are appended one at a time.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// A persisted reference: the unit count, then the units, big-endian.
std::string Persisted(std::u16string_view path) {
    // For the four units of C:\a the count is 00 04, and the first unit, C, follows as 00 43.
    std::string bytes = Bytes({static_cast<int>(path.size() >> 8), static_cast<int>(path.size() & 0xFF)});
    for (const char16_t unit : path) bytes += Bytes({unit >> 8, unit & 0xFF});
    return bytes;
}

class FileReferences : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(plat::OpenFileReferenceCount(), openBefore_); }

    // Taken while the fixture is built, before the test body runs, so references already open
    // elsewhere do not upset the comparison.
    size_t openBefore_ = plat::OpenFileReferenceCount();
};

TEST_F(FileReferences, AFailedMakeLeavesTheHandleAsItWas) {
    int32_t handle = kNoReference;
    ASSERT_EQ(MakeReferenceFromPath(handle, u"C:\\docs\\a.bmp"), 1);
    // Only the number is kept here, not a second reference, so it stops being usable once handle
    // is replaced.
    const int32_t first = handle;
    for (const std::u16string_view refused : {u"pic\\a.bmp", u"", u"C:a.bmp", u"C:\\docs\\x:\\a.bmp"}) {
        EXPECT_EQ(MakeReferenceFromPath(handle, refused), 0);
        EXPECT_EQ(handle, first);
    }
    EXPECT_EQ(GetReferenceText(handle), u"C:\\docs\\a.bmp");
    ASSERT_EQ(MakeReferenceFromPath(handle, u"C:\\docs\\b.bmp"), 1);
    EXPECT_NE(handle, first);
    EXPECT_EQ(GetReferenceText(first), u"");  // the old one was closed
    int32_t copy = kNoReference;
    ASSERT_EQ(CopyReference(copy, handle), 1);
    EXPECT_TRUE(SameReference(copy, handle));
    // The number in first no longer names an open reference, so there is nothing to copy.
    EXPECT_EQ(CopyReference(copy, first), 0);
    CloseReference(copy);
    CloseReference(handle);
    // Closing also resets the caller's variable, so the old number is not left in it.
    EXPECT_EQ(handle, kNoReference);
}

TEST_F(FileReferences, ReferencesRoundTripThroughAStream) {
    int32_t written = kNoReference;
    ASSERT_EQ(MakeReferenceFromPath(written, u"\\\\srv\\share\\merge.csv"), 1);
    plat::ComPtr<plat::IStream> stream = MemoryStreamOf("");
    ASSERT_TRUE(WriteReferenceRecord(stream.Get(), written));
    // Writing left the position at the end of the record, where a read would find nothing.
    ASSERT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    int32_t read = kNoReference;
    ASSERT_EQ(ReadReferenceRecord(stream.Get(), read), 1);
    EXPECT_TRUE(SameReference(read, written));
    EXPECT_EQ(GetReferenceTextLong(read), u"\\\\srv\\share\\merge.csv");
    EXPECT_EQ(GetReferenceFileName(read), u"merge.csv");
    CloseReference(read);
    CloseReference(written);
}

TEST_F(FileReferences, BadPersistedReferencesAreRefusedAndTheOldHandleKept) {
    // Here substr(2) drops the true count of 4 so that a false one can be put in front: 0x01 0x05
    // claims 261 units and 9 claims nine, while four follow.
    const std::string cases[] = {
        "",                                       // nothing
        Bytes({0}),                               // a short count
        Bytes({0, 0}),                            // no units
        Bytes({0x01, 0x05}) + Persisted(u"C:\\a").substr(2),  // 261 units
        Bytes({0, 9}) + Persisted(u"C:\\a").substr(2),       // fewer units than counted
        Persisted(u"pic\\a.bmp"),                 // relative
        Persisted(u"C:a.bmp"),                    // relative to a drive's current folder
        Persisted(std::u16string(u"C:\\a\0b", 6)),  // a 0 unit
        Persisted(u"\\\\server"),                 // a share without a name
        Persisted(u"C:\\docs\\x:\\a.bmp"),             // a second ':' after the drive
    };
    int32_t handle = kNoReference;
    // A live reference goes into each read, so the loop can show that a refused one neither closes
    // nor replaces it.
    ASSERT_EQ(MakeReferenceFromPath(handle, u"C:\\kept.bmp"), 1);
    const int32_t kept = handle;
    for (const std::string& bytes : cases) {
        plat::ComPtr<plat::IStream> stream = MemoryStreamOf(bytes);
        EXPECT_EQ(ReadReference(stream.Get(), handle), 0) << bytes.size();
        EXPECT_EQ(handle, kept);
    }
    EXPECT_EQ(GetReferenceText(handle), u"C:\\kept.bmp");
    // A record begins with eight tag bytes. Wrong or cut-off tags give -2, a bad reference after
    // the right tags gives 0, and a good record gives 1.
    plat::ComPtr<plat::IStream> wrongTags = MemoryStreamOf("IndxV.02" + Persisted(u"C:\\a"));
    EXPECT_EQ(ReadReferenceRecord(wrongTags.Get(), handle), -2);
    plat::ComPtr<plat::IStream> shortTags = MemoryStreamOf("Indx");
    EXPECT_EQ(ReadReferenceRecord(shortTags.Get(), handle), -2);
    plat::ComPtr<plat::IStream> badReference = MemoryStreamOf("IndxV.01" + Bytes({0, 0}));
    EXPECT_EQ(ReadReferenceRecord(badReference.Get(), handle), 0);
    EXPECT_EQ(handle, kept);
    CloseReference(handle);
}

TEST_F(FileReferences, NoReferenceHasNoTextAndMatchesNothing) {
    EXPECT_EQ(GetReferenceText(kNoReference), u"");
    EXPECT_EQ(GetReferenceTextLong(kNoReference), u"");
    EXPECT_EQ(GetReferenceFileName(kNoReference), u"");
    // No reference is not equal even to itself, so two unset handles are never taken for the same
    // file.
    EXPECT_FALSE(SameReference(kNoReference, kNoReference));
    EXPECT_EQ(OpenReferencedFile(kNoReference), plat::kNoHandle);
    int32_t a = kNoReference;
    int32_t b = kNoReference;
    ASSERT_EQ(MakeReferenceFromPath(a, u"C:\\Docs\\A.bmp"), 1);
    ASSERT_EQ(MakeReferenceFromPath(b, u"c:/docs/a.BMP"), 1);
    EXPECT_TRUE(SameReference(a, b));
    EXPECT_FALSE(SameReference(a, kNoReference));
    CloseReference(a);
    CloseReference(b);
}

TEST_F(FileReferences, OpensTheFilesThatExist) {
    const test_support::TempFolder folder("file-references");
    const std::string present = (folder.Path() / "data.csv").string();
    std::ofstream(present) << "A,B\r\n";
    // Each char becomes one UTF-16 unit, which is right for a path of ASCII characters.
    const std::u16string presentPath(present.begin(), present.end());
    const std::u16string missingPath = presentPath + u".missing";

    EXPECT_TRUE(CanOpenFile(presentPath));
    EXPECT_FALSE(CanOpenFile(missingPath));
    EXPECT_FALSE(CanOpenFile(std::u16string_view(u"C:\\a\0b", 6)));
    // Starts at 7 to show that a refused path resets the handle instead of leaving it.
    int32_t document = 7;
    EXPECT_EQ(OpenFileByPath(u"C:x.csv", document), plat::E_INVALIDARG);
    EXPECT_EQ(document, plat::kNoHandle);

    int32_t handle = kNoReference;
    ASSERT_EQ(MakeReferenceFromPath(handle, presentPath), 1);
    const int32_t file = OpenReferencedFile(handle);
    ASSERT_NE(file, plat::kNoHandle);
    // The opened file is a library handle of its own, so closing the reference does not stand in
    // for closing it.
    plat::TheConversionLibrary().CloseFile(file);
    // A reference can be made to a file that does not exist; only opening it fails. This call also
    // closes the reference to the present file, so a single CloseReference at the end is enough.
    ASSERT_EQ(MakeReferenceFromPath(handle, missingPath), 1);
    EXPECT_EQ(OpenReferencedFile(handle), plat::kNoHandle);
    CloseReference(handle);
}

}  // namespace
