/*
 * Moves documents through storages and byte arrays instead of paths: saving into and loading from
 * a storage given by the caller, and saving as a native image that is later read from the
 * "VLNative000" stream behind a header. The tests check the text and format code after each round
 * trip. For failures they check that the document keeps its untitled file and that the target
 * storage keeps its content. The fixture compares the library's count of open handles with the one
 * taken in SetUp to show that nothing stays open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/fileio/text_document.h"

namespace vlk {
namespace {

namespace fr = file_result;

using test::Document;

constexpr size_t kNativeHeaderBytes = 168;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// A storage whose "VLNative000" stream holds the bytes.
plat::ComPtr<plat::IStorage> NativeStreamStorage(const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // This reference to the stream is dropped on return, so the loader can open the stream of the
    // returned storage itself.
    plat::ComPtr<plat::IStream> stream;
    EXPECT_EQ(storage->CreateStream(u"VLNative000", plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                    stream.Out()),
              plat::S_OK);
    uint32_t written = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    return storage;
}

// The native stream's content for a file: a header of its own, then the file's bytes.
std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& file) {
    // The header is filled with an arbitrary byte, so a load that succeeds shows that the header's
    // content is not examined, only skipped.
    std::vector<uint8_t> bytes(kNativeHeaderBytes, 0xA5);
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
}

class DocFileNativeDataTest : public ::testing::Test {
protected:
    void SetUp() override { handlesBefore_ = plat::TheConversionLibrary().OpenHandleCount(); }
    // The difference is unsigned, so it makes sense only while the count has not dropped below the
    // one from SetUp. Memory storages made by the tests do not count; a document's untitled file
    // counts as one.
    size_t HandlesOpenedSinceSetUp() const { return plat::TheConversionLibrary().OpenHandleCount() - handlesBefore_; }

private:
    size_t handlesBefore_ = 0;
};

TEST_F(DocFileNativeDataTest, ADocumentSavedIntoAStorageLoadsBackFromIt) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    {
        Document writer;
        writer.owner.control.text = u"埋め込み";
        ASSERT_TRUE(writer.file.SaveStorageAsV8(storage.Get()));
        // Saving into a caller's storage leaves the document without a kept file of its own, yet
        // its state is that of a real document and no longer untitled.
        EXPECT_EQ(writer.file.Converter()->KeptStorage(), plat::kNoHandle);
        EXPECT_EQ(writer.file.State(), doc_file_state::kDocument);
        EXPECT_FALSE(writer.file.SaveStorageAsV8(nullptr));
    }
    Document reader;
    ASSERT_TRUE(reader.file.LoadStorageAuto(storage.Get()));
    EXPECT_EQ(reader.owner.control.text, u"埋め込み");
    EXPECT_EQ(reader.file.Converter()->KeptCode(), format_code::kVersion8);
    EXPECT_FALSE(reader.file.LoadStorageAuto(nullptr));

    // An empty storage holds no document to load.
    Document empty;
    const int32_t untitled = empty.file.Converter()->KeptStorage();
    // The temporary storage lives until the end of the full expression, so the raw pointer stays
    // valid for the whole call.
    EXPECT_FALSE(empty.file.LoadStorageAuto(NewStorage().Get()));
    EXPECT_EQ(empty.owner.control.loads, 0);
    EXPECT_EQ(empty.file.Converter()->KeptStorage(), untitled);
}

TEST_F(DocFileNativeDataTest, ASaveIntoAStorageReplacesWhatItHeld) {
    // The storage of an embedding holds an earlier save with a stream that this one does not write.
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    {
        // The scope releases the stream before the saves begin, leaving the element in the storage
        // without an open stream on it.
        plat::ComPtr<plat::IStream> stale;
        ASSERT_EQ(storage->CreateStream(u"Earlier", test::kStreamWrite, stale.Out()), plat::S_OK);
    }
    Document writer;
    writer.owner.control.text = u"新しい";
    plat::ComPtr<plat::IStream> stream;
    // A failed save leaves the storage as it was.
    writer.owner.control.failSave = true;
    EXPECT_FALSE(writer.file.SaveStorageAsV8(storage.Get()));
    EXPECT_EQ(storage->OpenStream(u"Text", test::kStreamRead, stream.Out()), plat::STG_E_FILENOTFOUND);
    ASSERT_EQ(storage->OpenStream(u"Earlier", test::kStreamRead, stream.Out()), plat::S_OK);
    // Without this the test itself would hold "Earlier" open while the next save has to remove it.
    stream.Reset();

    writer.owner.control.failSave = false;
    ASSERT_TRUE(writer.file.SaveStorageAsV8(storage.Get()));
    EXPECT_EQ(storage->OpenStream(u"Earlier", test::kStreamRead, stream.Out()), plat::STG_E_FILENOTFOUND);
    EXPECT_EQ(storage->OpenStream(u"Text", test::kStreamRead, stream.Out()), plat::S_OK);
    // The writer is still alive, but the successful save gave up its untitled file, so the count
    // is 0 here and not 1.
    EXPECT_EQ(HandlesOpenedSinceSetUp(), 0u);
}

TEST_F(DocFileNativeDataTest, NativeDataSavedToMemoryLoadsBackFromTheNativeStream) {
    std::vector<uint8_t> file;
    {
        Document writer;
        writer.owner.control.text = u"版六";
        file = writer.file.SaveNativeToMemory();
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(writer.file.Converter()->KeptStorage(), plat::kNoHandle);
    }
    // The bytes are a whole compound file.
    plat::ComPtr<plat::IStorage> image;
    EXPECT_EQ(plat::OpenMemoryStorage(file, plat::STGM_READ, image.Out()), plat::S_OK);

    Document reader;
    // Both the storage and the combined bytes are temporaries that last through the call.
    ASSERT_TRUE(reader.file.LoadNativeStream(NativeStreamStorage(WithHeader(file)).Get()));
    EXPECT_EQ(reader.owner.control.text, u"版六");
    // Native data carries the version 6 code, unlike the storage round trip above, which ends with
    // version 8.
    EXPECT_EQ(reader.file.Converter()->KeptCode(), format_code::kVersion6);
}

TEST_F(DocFileNativeDataTest, AFailedSaveToMemoryLeavesTheDocumentItsFile) {
    Document document;
    const int32_t kept = document.file.Converter()->KeptStorage();
    // Bits are set before the failing save so that any change to them would be noticed. The save
    // must end with the same option bits and the same kept storage as before.
    document.file.SetOptionBits(doc_file_option::kInitial | doc_file_option::kMakeBackup);
    document.owner.control.failSave = true;
    EXPECT_TRUE(document.file.SaveNativeToMemory().empty());
    EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
    EXPECT_EQ(document.file.OptionBits(), doc_file_option::kInitial | doc_file_option::kMakeBackup);
    EXPECT_EQ(HandlesOpenedSinceSetUp(), 1u);  // the untitled document only
}

TEST_F(DocFileNativeDataTest, BadNativeDataLoadsNothing) {
    std::vector<uint8_t> file;
    {
        Document writer;
        file = writer.file.SaveNativeToMemory();
        ASSERT_FALSE(file.empty());
    }
    const std::vector<uint8_t> whole = WithHeader(file);
    std::vector<uint8_t> corrupt = whole;
    // Starts at the first byte behind the header and changes every 97th byte, so the beginning of
    // the compound file is hit as well. XOR with a nonzero value is certain to alter each byte it
    // touches.
    for (size_t i = kNativeHeaderBytes; i < corrupt.size(); i += 97) corrupt[i] ^= 0x5A;
    // One byte less than the header, 167, while the next vector has exactly 168 and so leaves zero
    // bytes of file. Together they test both sides of the length limit.
    const std::vector<uint8_t> shortHeader(kNativeHeaderBytes - 1, 0);
    const std::vector<uint8_t> headerOnly(kNativeHeaderBytes, 0);
    // Keeps the header and the first 600 bytes of the file, 768 in all. The file must be at least
    // that long for the iterator range to be valid.
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + kNativeHeaderBytes + 600);
    // The file's bytes without the header that the stream must have in front of them.
    const std::vector<uint8_t> withoutHeader = file;
    struct Case {
        const char* what;
        plat::ComPtr<plat::IStorage> storage;
    };
    const Case cases[] = {
        {"no stream", NewStorage()},
        {"shorter than the header", NativeStreamStorage(shortHeader)},
        {"header only", NativeStreamStorage(headerOnly)},
        {"truncated", NativeStreamStorage(truncated)},
        {"without header", NativeStreamStorage(withoutHeader)},
        {"corrupt", NativeStreamStorage(corrupt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each case, so that one failed load cannot influence the next and the
        // handle count starts with just this reader's untitled file.
        Document reader;
        reader.owner.control.text = u"元のまま";
        const int32_t untitled = reader.file.Converter()->KeptStorage();
        EXPECT_FALSE(reader.file.LoadNativeStream(c.storage.Get()));
        EXPECT_EQ(reader.file.Converter()->KeptStorage(), untitled);
        // No storage may be left as the current one after the load has given up, since later calls
        // on the document would work with it.
        EXPECT_EQ(reader.file.Converter()->CurrentStorage(), plat::kNoHandle);
        EXPECT_EQ(reader.file.State(), doc_file_state::kNewUntitled);
        EXPECT_EQ(HandlesOpenedSinceSetUp(), 1u);  // the untitled document only
    }
}

TEST_F(DocFileNativeDataTest, WithoutAConverterNothingRuns) {
    // Constructed but never opened, so it has no converter. Each call must then report failure or
    // an empty value, even with a valid storage.
    CDocFile file;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    EXPECT_FALSE(file.LoadStorageAuto(storage.Get()));
    EXPECT_FALSE(file.SaveStorageAsV8(storage.Get()));
    EXPECT_FALSE(file.LoadNativeStream(storage.Get()));
    EXPECT_TRUE(file.SaveNativeToMemory().empty());
    EXPECT_TRUE(file.GetCurrentFileName().empty());
    EXPECT_TRUE(file.GetCurrentFileItem().empty());
}

}  // namespace
}  // namespace vlk
