/*
 * Runs CAuxFile against real files in a temporary folder, loading and saving index-entry and
 * page-setup files. CAuxFile works out the format code and channel of a file and passes a stream
 * or a storage to an IAuxFileOwner, played here by RecordingOwner, whose answer becomes the result
 * of the call. A load leaves a kept storage behind, which lasts until Close and from which a later
 * save starts. The fixture counts the open handles of the conversion library around each test, so
 * a handle left open fails it.
 */
#include "control/fileio/auxiliary_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_handler.h"
#include "control/fileio/load_save_options.h"
#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
namespace fr = file_result;

// An owner that keeps what the handlers hand it and answers with a chosen result.
class RecordingOwner final : public IAuxFileOwner {
public:
    // Returned by the handlers for loads and saves alike; a test changes it between calls to turn
    // a working owner into a failing one.
    uint16_t answer = fr::kOk;
    std::string indexText = "entries\r\n";  // what a save writes
    std::string loadedText;
    // Filled by both loads and saves of styles, so an empty list proves that no call got as far as
    // the style handlers.
    std::vector<uint32_t> styleKinds;
    int32_t styleCode = -1;

    uint16_t LoadIndexEntries(plat::IStream* data) override {
        // Takes the stream in pieces of up to 256 bytes until a read fails or brings nothing. The
        // text is appended, so a second load on the same owner would add to the first.
        char buffer[256];
        uint32_t read = 0;
        while (plat::Succeeded(data->Read(buffer, sizeof buffer, &read)) && read != 0) loadedText.append(buffer, read);
        return answer;
    }
    uint16_t SaveIndexEntries(plat::IStream* data) override {
        // A failing owner returns before it writes, so a save that fails here has put nothing in
        // the stream.
        if (answer != fr::kOk) return answer;
        uint32_t written = 0;
        static_cast<void>(data->Write(indexText.data(), static_cast<uint32_t>(indexText.size()), &written));
        // The result of the write call is ignored and the count decides: a short write is a
        // failure.
        return written == indexText.size() ? fr::kOk : fr::kGeneralFailure;
    }
    uint16_t LoadStyles(plat::IStorage*, uint32_t styleKind, int32_t code) override {
        styleKinds.push_back(styleKind);
        styleCode = code;
        return answer;
    }
    uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) override {
        styleKinds.push_back(styleKind);
        plat::ComPtr<plat::IStream> stream;
        // The stream is created before the answer is given. A failing owner has therefore already
        // changed the storage, and the file on disk must still keep its old bytes.
        return plat::Succeeded(storage->CreateStream(u"Styles", plat::STGM_CREATE | plat::STGM_READWRITE |
                                                                    plat::STGM_SHARE_EXCLUSIVE,
                                                     stream.Out()))
                   ? answer
                   : fr::kGeneralFailure;
    }
};

class AuxiliaryFile : public ::testing::Test {
protected:
    void SetUp() override { openBefore_ = plat::TheConversionLibrary().OpenHandleCount(); }
    // The CAuxFile objects are locals of the test bodies and are gone by now, so this also checks
    // that their destruction gives back the handles where a test never called Close.
    void TearDown() override { EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), openBefore_); }

    std::u16string PathOf(const std::string& name) const {
        const std::string path = (folder_.Path() / name).string();
        return {path.begin(), path.end()};
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that ends with this statement, so the file is written and
        // closed before a test opens it. Binary mode keeps the line ends as given.
        std::ofstream(folder_.Path() / name, std::ios::binary) << bytes;
        return name;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_.Path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A compound file, with the class information given (none when the class name is empty).
    std::string WriteCompound(const std::string& name, const std::u16string& className) const {
        // The storage is built in memory and written out as plain bytes, so the class under test
        // has no part in making its own input.
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
        if (!className.empty()) {
            plat::ClassInformation info;
            info.className = className;
            EXPECT_EQ(plat::WriteClassInformation(storage.Get(), info), plat::S_OK);
        }
        std::vector<uint8_t> image;
        EXPECT_EQ(plat::SaveStorageToBytes(storage.Get(), &image), plat::S_OK);
        return Write(name, std::string(image.begin(), image.end()));
    }

    test_support::TempFolder folder_{"auxiliary-file"};
    size_t openBefore_ = 0;
    RecordingOwner owner_;
    CLoadSaveOptions options_;
};

TEST_F(AuxiliaryFile, ATextFileLoadsAsAnIndexFileThroughTheDataChannel) {
    Write("index.txt", "alpha\tbeta\r\n");
    CAuxFile file;
    file.Init(&owner_);
    ASSERT_EQ(file.Load(PathOf("index.txt"), u"", aux_file_type::kIndexEntries, 0, &options_), fr::kOk);
    EXPECT_EQ(file.FormatCode(), format_code::kText);
    EXPECT_EQ(file.Channel(), converter_channel::kData);
    EXPECT_EQ(owner_.loadedText, "alpha\tbeta\r\n");
    // The storage stays open after a successful load so that a later save can use it. Close gives
    // it up and sets the format code back to -1.
    EXPECT_NE(file.KeptStorage(), plat::kNoHandle);
    file.Close();
    EXPECT_EQ(file.KeptStorage(), plat::kNoHandle);
    EXPECT_EQ(file.FormatCode(), -1);
}

TEST_F(AuxiliaryFile, FormatCodesFollowTheFilesClass) {
    // The class name and version decide first, and the compound flag settles what is left: with no
    // class name, a compound file gets kPageSetups and a plain one -1. Version 9 has no code of
    // its own and also ends at kPageSetups, whereas the class of another program gives -1 although
    // the file is compound.
    const struct {
        const char* what;
        std::u16string className;
        uint16_t version;
        bool compound;
        int32_t code;
    } cases[] = {
        {"version 3", u"VL Kelto", 3, true, format_code::kVersion3},
        {"version 8", u"VL Kelto", 8, true, format_code::kVersion8},
        {"another version", u"VL Kelto", 9, true, aux_file_type::kPageSetups},
        {"text", u"Text", 0, false, format_code::kText},
        {"unknown class of sub-kind 18", u"Unknown CDF", 0, true, aux_file_type::kPageSetups},
        {"a compound file without a class", u"", 0, true, aux_file_type::kPageSetups},
        {"a plain file without a class", u"", 0, false, -1},
        {"another program's", u"VL Tavol", 1, true, -1},
        {"RTF", u"RTF", 0, false, -1},
    };
    for (const auto& c : cases) {
        plat::ClassInformation info;
        info.className = c.className;
        info.version = c.version;
        EXPECT_EQ(AuxiliaryFormatCode(info, c.compound, aux_file_type::kPageSetups), c.code) << c.what;
    }
}

TEST_F(AuxiliaryFile, ACompoundFileOfNoKnownClassLoadsAsAPageSetupFile) {
    WriteCompound("setups.qst", u"");
    WriteCompound("sheet.qtv", u"VL Tavol");
    // The kind goes to the owner unchanged; the check on styleKinds below looks for this 2.
    options_.styleKind = 2;
    CAuxFile file;
    file.Init(&owner_);
    ASSERT_EQ(file.Load(PathOf("setups.qst"), u"", aux_file_type::kPageSetups, 0x20040, &options_), fr::kOk);
    EXPECT_EQ(file.FormatCode(), aux_file_type::kPageSetups);
    EXPECT_EQ(file.Channel(), converter_channel::kStorage);
    EXPECT_EQ(owner_.styleKinds, std::vector<uint32_t>{2});
    EXPECT_EQ(owner_.styleCode, aux_file_type::kPageSetups);
    const int32_t kept = file.KeptStorage();
    // A refused file leaves the kept storage of the last load alone.
    EXPECT_EQ(file.Load(PathOf("sheet.qtv"), u"", aux_file_type::kPageSetups, 0, &options_), fr::kNotSupported);
    // The same handle must still be there, so that a save after a refused load still has its
    // source.
    EXPECT_EQ(file.KeptStorage(), kept);
}

TEST_F(AuxiliaryFile, RefusalsOfTheFileTheTypeAndTheStyleKind) {
    Write("index.txt", "x");
    WriteCompound("setups.qst", u"");
    CAuxFile file;
    file.Init(&owner_);
    EXPECT_EQ(file.Load(PathOf("missing.txt"), u"", aux_file_type::kIndexEntries, 0, &options_), fr::kFileNotFound);
    EXPECT_EQ(file.Load(u"", u"", aux_file_type::kIndexEntries, 0, &options_), fr::kFileNotFound);
    // 25 is no type that CAuxFile handles, so it is refused for loads and saves alike although
    // index.txt exists.
    EXPECT_EQ(file.Load(PathOf("index.txt"), u"", 25, 0, &options_), fr::kNotSupported);
    EXPECT_EQ(file.Save(PathOf("out.txt"), u"", 25, 0, &options_), fr::kNotSupported);
    // A text file offers no channel to the style handler.
    EXPECT_EQ(file.Load(PathOf("index.txt"), u"", aux_file_type::kPageSetups, 0, &options_), fr::kNotSupported);
    // 0 and 7 lie outside the accepted style kinds; kinds 1 and 2 load in the other tests.
    for (const uint32_t kind : {0u, 7u}) {
        options_.styleKind = kind;
        EXPECT_EQ(file.Load(PathOf("setups.qst"), u"", aux_file_type::kPageSetups, 0, &options_), fr::kNotSupported);
    }
    // Kind 4 is refused for a save, while kind 1 is saved in the tests below.
    options_.styleKind = 4;
    EXPECT_EQ(file.Save(PathOf("out.qst"), u"", aux_file_type::kPageSetups, 0x1000000, &options_), fr::kNotSupported);
    CAuxFile ownerless;
    ownerless.Init(nullptr);
    // Without an owner there is no one to hand the data to, so the load fails even for an existing
    // file of a known type.
    EXPECT_EQ(ownerless.Load(PathOf("index.txt"), u"", aux_file_type::kIndexEntries, 0, &options_), fr::kNotSupported);
    EXPECT_TRUE(owner_.styleKinds.empty());
}

TEST_F(AuxiliaryFile, AnIndexFileSavedWithoutALoadIsMadeAndKeepsABackupWhenReplaced) {
    CAuxFile file;
    file.Init(&owner_);
    ASSERT_EQ(file.Save(PathOf("index.txt"), u"", aux_file_type::kIndexEntries, 0x1000000, &options_), fr::kOk);
    EXPECT_EQ(Read("index.txt"), "entries\r\n");
    // The same object goes on to save again after CloseElements, with no new Init or load in
    // between.
    file.CloseElements();
    owner_.indexText = "second\r\n";
    // These flags are those of the first save plus 0x8000000. The content being replaced must turn
    // up in index.BAK, where the new extension takes the place of .txt and is not added after it.
    ASSERT_EQ(file.Save(PathOf("index.txt"), u"", aux_file_type::kIndexEntries, 0x9000000, &options_), fr::kOk);
    EXPECT_EQ(Read("index.txt"), "second\r\n");
    EXPECT_EQ(Read("index.BAK"), "entries\r\n");
}

TEST_F(AuxiliaryFile, ASaveAfterALoadDerivesItsTargetFromTheKeptFile) {
    WriteCompound("setups.qst", u"");
    options_.styleKind = 1;
    CAuxFile file;
    file.Init(&owner_);
    ASSERT_EQ(file.Load(PathOf("setups.qst"), u"", aux_file_type::kPageSetups, 0x20040, &options_), fr::kOk);
    const int32_t kept = file.KeptStorage();
    // The target is the very file that was loaded. The save must not give up or swap the kept
    // storage, so the handle is compared before and after.
    ASSERT_EQ(file.Save(PathOf("setups.qst"), u"", aux_file_type::kPageSetups, 0x1000000, &options_), fr::kOk);
    EXPECT_EQ(file.KeptStorage(), kept);
    // The written file is a page-setup file of its own class, with the owner's styles.
    CAuxFile reader;
    // The first object still holds its kept storage while this one opens the same path, so that
    // storage must not lock the file against a second reader.
    reader.Init(&owner_);
    ASSERT_EQ(reader.Load(PathOf("setups.qst"), u"", aux_file_type::kPageSetups, 0x20040, &options_), fr::kOk);
    EXPECT_EQ(reader.FormatCode(), aux_file_type::kPageSetups);
}

TEST_F(AuxiliaryFile, AFailingHandlersCodeIsReturnedAndTheFileLeftWhole) {
    const struct {
        int32_t type;
        const char* name;
    } cases[] = {{aux_file_type::kIndexEntries, "index.txt"}, {aux_file_type::kPageSetups, "setups.qst"}};
    for (const auto& c : cases) {
        CAuxFile file;
        file.Init(&owner_);
        options_.styleKind = 1;
        // The owner outlives the loop body, so without this reset the second row would start with
        // the failing answer of the first.
        owner_.answer = fr::kOk;
        ASSERT_EQ(file.Save(PathOf(c.name), u"", c.type, 0x1000000, &options_), fr::kOk) << c.name;
        // The good save gives the file known content, and the exact bytes are compared after the
        // failed one. A save that emptied or rewrote the target before asking the owner would be
        // caught here.
        const std::string before = Read(c.name);
        owner_.answer = fr::kControlError;
        // kControlError is the owner's own code and must come through as it is, not as a general
        // failure.
        EXPECT_EQ(file.Save(PathOf(c.name), u"", c.type, 0x1000000, &options_), fr::kControlError) << c.name;
        EXPECT_EQ(Read(c.name), before) << c.name;
        EXPECT_EQ(file.Load(PathOf(c.name), u"", c.type, 0, &options_), fr::kControlError) << c.name;
    }
}

}  // namespace
