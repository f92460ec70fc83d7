// The "ReferenceFiles" stream: the merge list's data source and calc option and the page index's
// index file come back through a save and a load; nothing to write leaves no stream; damaged
// streams give their codes; a data file that is gone stays referred to.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/reference_files_stream.h"
#include "control/fileio/stream_values.h"
#include "control/links/merge_item_list.h"
#include "control/links/page_index_manager.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

// A namespace of its own: the unity build joins this file with the other storage tests.
namespace vlk::reference_files_test {
namespace {

namespace result = engine_result;

// Saves table objects into an in-memory storage and loads them into fresh ones to check how file
// references are kept. Tables plays both ends: it hands its tables to SaveReferenceFiles, and
// LoadReferenceFiles asks it for the tables it needs. The fixture owns the storage and a temporary
// folder with real data files, so a test can remove a file between save and load. The raw stream
// bytes are a second measure: a load followed by a save has to reproduce them, and hand-built
// bytes drive the error codes.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
const CDocElementInfo kInfo{};

// The tables a load makes, held here.
class Tables final : public IReferenceFileTables {
public:
    // Made on the first request, so a null merge after a load shows that the load never asked for
    // this table.
    CMergeItemList* MergeItems() override {
        if (merge == nullptr) merge = CMergeItemList::CreateMergeItemList(nullptr);
        return merge.get();
    }
    CPageIndexManager* PageIndex() override {
        if (index == nullptr) {
            // The manager is initialised before it is handed out. The check is non-fatal because a
            // fatal gtest assertion cannot be used in a function that returns a value.
            index = std::make_unique<CPageIndexManager>();
            EXPECT_EQ(index->Init(nullptr), 1);
        }
        return index.get();
    }
    // Takes the members directly instead of calling MergeItems() and PageIndex(), so saving
    // creates nothing; a table nobody asked for goes in as null.
    int32_t Save(plat::IStorage* storage) { return SaveReferenceFiles(merge.get(), index.get(), kInfo, storage); }

    std::unique_ptr<CMergeItemList> merge;
    std::unique_ptr<CPageIndexManager> index;
};

class ReferenceFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(plat::CreateMemoryStorage(storage_.Out()), plat::S_OK); }

    std::u16string WriteFile(const char* name, std::string_view text) {
        const std::string local = (folder_.Path() / name).string();
        EXPECT_EQ(plat::ReplaceFileAtomically(local, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                              plat::NewFileAccess::Private),
                  0);
        return plat::Utf8ToUtf16(local);
    }
    std::vector<uint8_t> StreamBytes() {
        plat::ComPtr<plat::IStream> stream;
        // A stream that cannot be opened gives the same empty result as one without bytes.
        if (plat::Failed(storage_->OpenStream(u"ReferenceFiles", kReadMode, stream.Out()))) return {};
        // One read of up to 8192 bytes, cut down afterwards to what was read; two longer streams
        // would be compared by their first 8192 bytes.
        std::vector<uint8_t> bytes(8192);
        uint32_t read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
        bytes.resize(read);
        return bytes;
    }
    // STGM_CREATE replaces an earlier stream of this name, so this can be called repeatedly on one
    // storage. The stream is released on return, before a load opens it in exclusive mode.
    void PutStream(const std::vector<uint8_t>& bytes) {
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(storage_->CreateStream(u"ReferenceFiles", kCreateMode, stream.Out()), plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    }

    test_support::TempFolder folder_{"reference-files"};
    plat::ComPtr<plat::IStorage> storage_;
};

TEST_F(ReferenceFilesTest, TheDataSourceCalcOptionAndIndexFileComeBack) {
    // The rows differ in length on purpose: the first gives the three items expected after the
    // load, the second gives the "e" read as item 2 of record 2.
    const std::u16string csv = WriteFile("data.csv", "a,b,c\r\nd,e\r\n");
    const std::u16string indexFile = WriteFile("index.txt", "entry\r\n");
    Tables saved;
    saved.MergeItems()->SetCalcOption(u"範囲", u"A1:C9", 1);
    ASSERT_EQ(saved.MergeItems()->SetSource(csv, u"", 4, 0), 1);
    saved.PageIndex()->SetFileName(indexFile);
    ASSERT_EQ(saved.Save(storage_.Get()), result::kOk);

    Tables loaded;
    ASSERT_EQ(LoadReferenceFiles(loaded, storage_.Get()), result::kOk);
    ASSERT_NE(loaded.merge, nullptr);
    EXPECT_EQ(loaded.merge->GetSourcePath(), csv);
    EXPECT_EQ(loaded.merge->GetSourceKind(), CMergeItemList::kChosenFormatKind);
    EXPECT_EQ(loaded.merge->GetItemCount(), 3);
    EXPECT_EQ(loaded.merge->GetCalcRangeName(), u"範囲");
    EXPECT_EQ(loaded.merge->GetCalcRange(), u"A1:C9");
    EXPECT_EQ(loaded.merge->GetCalcTitle(), 1);
    ASSERT_NE(loaded.index, nullptr);
    EXPECT_EQ(loaded.index->FileName(), indexFile);
    // The records come from the data file again.
    loaded.merge->JumpToRecord(2);
    EXPECT_EQ(loaded.merge->GetItemValue(2), u"e");

    // Written back by the next save as it was read.
    const std::vector<uint8_t> first = StreamBytes();
    ASSERT_EQ(loaded.Save(storage_.Get()), result::kOk);
    EXPECT_EQ(StreamBytes(), first);
}

TEST_F(ReferenceFilesTest, NothingToReferToLeavesNoStreamAndAnAbsentStreamMakesNoTable) {
    Tables empty;
    empty.MergeItems();
    empty.PageIndex()->SetFileName(plat::Utf8ToUtf16((folder_.Path() / "gone.txt").string()));  // cannot be opened
    // Without these bytes the check below would prove little: a save that left an old stream in
    // place would pass unnoticed.
    PutStream({1, 2, 3});
    ASSERT_EQ(empty.Save(storage_.Get()), result::kOk);
    EXPECT_TRUE(StreamBytes().empty());

    Tables loaded;
    EXPECT_EQ(LoadReferenceFiles(loaded, storage_.Get()), result::kOk);
    EXPECT_EQ(loaded.merge, nullptr);
    EXPECT_EQ(loaded.index, nullptr);
}

TEST_F(ReferenceFilesTest, ADataFileThatIsGoneStaysReferredToAsStored) {
    const std::u16string csv = WriteFile("data.csv", "a,b\r\n");
    Tables saved;
    ASSERT_EQ(saved.MergeItems()->SetSource(csv, u"", 4, 0), 1);
    ASSERT_EQ(saved.Save(storage_.Get()), result::kOk);
    const std::vector<uint8_t> first = StreamBytes();
    // With the file gone, the item count of 2 expected after the load has to come from the stream
    // and not from counting the fields of "a,b".
    std::filesystem::remove(folder_.Path() / "data.csv");

    Tables loaded;
    ASSERT_EQ(LoadReferenceFiles(loaded, storage_.Get()), result::kOk);
    EXPECT_EQ(loaded.merge->GetSourcePath(), csv);
    EXPECT_EQ(loaded.merge->GetSourceKind(), CMergeItemList::kChosenFormatKind);
    EXPECT_EQ(loaded.merge->GetItemCount(), 2);
    // The failed fetch must not disturb the stored reference: the save that follows has to give
    // the same bytes as the first one.
    loaded.merge->FetchFromSource();
    EXPECT_EQ(loaded.merge->GetFetchFlags() & CMergeItemList::kFetchFailed, CMergeItemList::kFetchFailed);
    ASSERT_EQ(loaded.Save(storage_.Get()), result::kOk);
    EXPECT_EQ(StreamBytes(), first);
}

// "Rfrc" "V.01" and the sections given.
std::vector<uint8_t> Stream(std::vector<uint8_t> sections) {
    // No end section is added here; a case that needs one puts 0xFF, 0xFF in its own bytes.
    std::vector<uint8_t> bytes = {'R', 'f', 'r', 'c', 'V', '.', '0', '1'};
    bytes.insert(bytes.end(), sections.begin(), sections.end());
    return bytes;
}

TEST_F(ReferenceFilesTest, DamagedStreamsGiveTheirCodes) {
    // A whole calc option section without the end section. Its first two bytes are the section
    // number, high byte first: 2 here, and in the cases below 0 for a data source, 1 for an index
    // file and 0xFFFF for the end.
    const std::vector<uint8_t> calc = {0, 2, 'M', 'd', 'm', 's', 'V', '.', '0', '1', 0, 0, 0, 1, 0, 0x41, 0, 0, 0, 0, 0, 0, 0, 1};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
    };
    // Wrong tags give kUnsupportedVersion in a data source but kBadData in an index file, and an
    // unknown section number stops the load with kOk although no end section follows. The last two
    // cases sit on either side of the signed 16-bit limit: bytes 0x80, 0 make 32768 items, which
    // is refused, while 0x7F, 0xFF make 32767, which is accepted.
    const Case cases[] = {
        {"wrong signature", {'R', 'f', 'r', 'x', 'V', '.', '0', '1', 0xFF, 0xFF}, result::kUnsupportedVersion},
        {"wrong version", {'R', 'f', 'r', 'c', 'V', '.', '0', '2', 0xFF, 0xFF}, result::kUnsupportedVersion},
        {"short signature", {'R', 'f', 'r'}, result::kBadData},
        {"no end section", Stream({}), result::kBadData},
        {"calc option then the end", Stream([&] { auto b = calc; b.insert(b.end(), {0xFF, 0xFF}); return b; }()), result::kOk},
        {"an unknown section ends the reading", Stream({0, 7, 1, 2, 3}), result::kOk},
        {"calc option cut short", Stream(std::vector<uint8_t>(calc.begin(), calc.end() - 2)), result::kBadData},
        {"data source with wrong tags", Stream({0, 0, 'M', 'd', 'm', 'x', 'V', '.', '0', '1'}), result::kUnsupportedVersion},
        {"data source without its reference", Stream({0, 0, 'M', 'd', 'm', 's', 'V', '.', '0', '1', 0xFF, 0xFF}),
         result::kBadData},
        {"index file with wrong tags", Stream({0, 1, 'I', 'n', 'd', 'y', 'V', '.', '0', '1'}), result::kBadData},
        {"data source asking for 0x8000 items",
         Stream({0, 0, 'M', 'd', 'm', 's', 'V', '.', '0', '1', 0, 2, 0, '/', 0, 'x', 0, 0, 0, 0, 0, 0, 0x80, 0, 0xFF, 0xFF}),
         result::kBadData},
        {"data source asking for 0x7FFF items",
         Stream({0, 0, 'M', 'd', 'm', 's', 'V', '.', '0', '1', 0, 2, 0, '/', 0, 'x', 0, 0, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}),
         result::kOk},
    };
    for (const Case& c : cases) {
        PutStream(c.bytes);
        // Fresh tables for each case, so nothing read from one stream carries over into the next.
        Tables loaded;
        EXPECT_EQ(LoadReferenceFiles(loaded, storage_.Get()), c.result) << c.what;
    }
}

}  // namespace
}  // namespace vlk::reference_files_test
