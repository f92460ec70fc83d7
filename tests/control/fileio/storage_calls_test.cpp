/*
 * Runs the storage and stream wrappers against a new in-memory root storage for each test. Names
 * go in as eight-bit strings, and the root's own element list shows what was really created or
 * destroyed. A stream made through the document function brings a second element, its stamp, and
 * two tests follow what a destroy does to that pair. Handles are released before their element is
 * opened again, because the modes used ask for exclusive access.
 */
#include "control/fileio/storage_calls.h"

#include <gtest/gtest.h>

#include "control/fileio/doc_element_creation.h"
#include "control/fileio/element_info_stamp.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace plat;
using namespace vlk;

constexpr uint32_t kCreate = 0x1012;  // create, read-write, exclusive
// Bit 0x10 is exclusive sharing; with the low access bits clear the mode is read-only.
constexpr uint32_t kRead = 0x10;

class StorageCallsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK); }

    // Asks the root itself and not the wrappers, so the list holds whatever is there, stamps
    // included.
    std::vector<std::u16string> Names() {
        std::vector<StatStg> elements;
        EXPECT_EQ(root_->EnumElements(&elements), S_OK);
        std::vector<std::u16string> names;
        for (const StatStg& e : elements) names.push_back(e.name);
        return names;
    }

    ComPtr<IStorage> root_;
};

TEST_F(StorageCallsTest, EightBitNamesAreCodePage932) {
    ComPtr<IStorage> sub;
    ASSERT_EQ(CreateStorageA(root_.Get(), "\x95\xB6\x8F\x91", kCreate, sub.Out()), S_OK);  // 文書
    sub.Reset();
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"文書"});
    ASSERT_EQ(OpenSubStorage(root_.Get(), "\x95\xB6\x8F\x91", nullptr, kRead, nullptr, sub.Out()), S_OK);
    sub.Reset();

    ComPtr<IStream> stream;
    // 0x81 is a lead byte in code page 932 and has no second byte here, so the name cannot be
    // converted.
    EXPECT_EQ(CreateLibraryStream(root_.Get(), "\x81", kCreate, false, stream.Out()), STG_E_INVALIDNAME);
    EXPECT_EQ(OpenStorageStream(root_.Get(), nullptr, kRead, stream.Out()), STG_E_INVALIDPOINTER);
    EXPECT_EQ(OpenStorageStream(nullptr, "Font", kRead, stream.Out()), STG_E_INVALIDPOINTER);
    EXPECT_EQ(OpenStorageStream(root_.Get(), "Font", kRead, stream.Out()), STG_E_FILENOTFOUND);
    // The exclusion list ends with a null pointer; one with a name in it is refused, although the
    // storage to open exists.
    const char* exclude[] = {"Font", nullptr};
    EXPECT_EQ(OpenSubStorage(root_.Get(), "\x95\xB6\x8F\x91", nullptr, kRead, exclude, sub.Out()),
              STG_E_INVALIDPARAMETER);
}

TEST_F(StorageCallsTest, StreamCallsPassOnAndClearTheirCountsFirst) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateLibraryStream(root_.Get(), "Text", kCreate, true, stream.Out()), S_OK);
    uint32_t count = 77;
    ASSERT_EQ(WriteStream(stream.Get(), "abcdef", 6, &count), S_OK);
    EXPECT_EQ(count, 6u);
    ASSERT_EQ(SetStreamSize(stream.Get(), 4, 0), S_OK);
    uint64_t position = 0;
    // The offset comes as a low and a high half that join to -1. The resize left the four bytes
    // abcd, so this lands on position 3, and the read below gets the d alone.
    ASSERT_EQ(SeekStream(stream.Get(), 0xFFFFFFFF, -1, STREAM_SEEK_END, &position), S_OK);  // -1 from the end
    EXPECT_EQ(position, 3u);
    char buffer[8] = {};
    ASSERT_EQ(ReadStream(stream.Get(), buffer, sizeof buffer, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "d");
    EXPECT_EQ(SetStreamSize(stream.Get(), 0, 1), STG_E_MEDIUMFULL);  // 4 GiB
    EXPECT_EQ(CommitStream(stream.Get(), 0), S_OK);

    count = 77;
    EXPECT_EQ(ReadStream(nullptr, buffer, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 0u);
    count = 77;
    EXPECT_EQ(WriteStream(nullptr, buffer, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 0u);

    // Detach gives up the pointer's reference, so ReleaseStream drops it and the ComPtr does not
    // release it again. The count of 0 shows that no other reference was left.
    EXPECT_EQ(ReleaseStream(stream.Detach()), 0u);
    EXPECT_EQ(ReleaseStream(nullptr), 0u);
    EXPECT_EQ(CommitStorage(root_.Get(), 0), S_OK);
}

TEST_F(StorageCallsTest, DestroyStorageElementTakesTheStampAlong) {
    const CDocElementInfo info{};
    const StreamDescriptor descriptor{"Font", {1, 1}};
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateDocStream(&info, root_.Get(), descriptor, 0x1011, false, stream.Out()), S_OK);
    stream.Reset();
    // One name was asked for and two elements were made: the stream and its information stamp.
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(DestroyStorageElement(root_.Get(), "Font"), S_OK);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(DestroyStorageElement(root_.Get(), "Font"), STG_E_FILENOTFOUND);
}

TEST_F(StorageCallsTest, AStampStaysWhenItsElementWasNotDestroyed) {
    // A stamp whose element is not there: the destroy fails, and the stamp is not touched.
    ASSERT_EQ(WriteElementInfoStamp(root_.Get(), u"Font", CDocElementInfo{}, 1), S_OK);
    EXPECT_EQ(DestroyStorageElement(root_.Get(), "Font"), STG_E_FILENOTFOUND);
    EXPECT_EQ(Names(), std::vector<std::u16string>{ElementInfoStampName(u"Font")});
    EXPECT_EQ(DestroyStorageElement(nullptr, "Font"), STG_E_INVALIDPOINTER);
    EXPECT_EQ(DestroyStorageElement(root_.Get(), nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(StorageCallsTest, RemoveElementIfPresentFailsOnlyWhenTheElementStays) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateLibraryStream(root_.Get(), "Font", kCreate, false, stream.Out()), S_OK);
    stream.Reset();
    EXPECT_TRUE(RemoveElementIfPresent(root_.Get(), "Font"));
    EXPECT_TRUE(RemoveElementIfPresent(root_.Get(), "Font"));  // not there: as good as removed
    EXPECT_TRUE(Names().empty());

    ComPtr<IStorage> sub;
    ASSERT_EQ(CreateStorageA(root_.Get(), "Doc", kCreate, sub.Out()), S_OK);
    ASSERT_EQ(CreateLibraryStream(sub.Get(), "Font", kCreate, false, stream.Out()), S_OK);
    stream.Reset();
    sub.Reset();
    // Opened for reading, the storage refuses the deletion, and the stream can still be opened
    // afterwards. The same call succeeded on a missing name above, so false means that the name is
    // still taken.
    ComPtr<IStorage> readOnly;
    ASSERT_EQ(OpenSubStorage(root_.Get(), "Doc", nullptr, kRead, nullptr, readOnly.Out()), S_OK);
    EXPECT_FALSE(RemoveElementIfPresent(readOnly.Get(), "Font"));
    EXPECT_EQ(OpenStorageStream(readOnly.Get(), "Font", kRead, stream.Out()), S_OK);
}

}  // namespace
