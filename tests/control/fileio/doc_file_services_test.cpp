/*
 * Exercises the smaller services of CDocFile: sub-results, guidance, saving and loading by path,
 * stamping a storage and replacing the document information. Most tests prepare a Document or an
 * opened file object, call one service, and then check the answer together with what the converter
 * still keeps. The fixture supplies a temporary folder, and another Document that loads a written
 * path shows what reached the disk. A bare CDocFile covers the calls made before Open, where there
 * is no owner or converter to work with.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/element_info_stamp.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/convlib/document_items.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;

using test::Document;
using test::TestOwner;

// A file object that records what its saves are asked before running them.
class RecordingFile : public CDocFile {
public:
    struct Asked {
        // A copy, because the view passed to Save need not outlive the call.
        std::u16string path;
        int32_t code;
        uint32_t flags;
    };

    // Records first and forwards second, so a save that fails is still in the list.
    // SavePathByExtension ends in this virtual call, which is how the test sees the path, code and
    // flags it chose.
    uint16_t Save(std::u16string_view path, const SecretText& password, int32_t code, uint32_t saveFlags,
                  CLoadSaveOptions* options) override {
        saves.push_back({std::u16string(path), code, saveFlags});
        return CDocFile::Save(path, password, code, saveFlags, options);
    }

    // In call order. The test's own first save lands here too, so the list is cleared before the
    // service runs.
    std::vector<Asked> saves;
};

class DocFileServicesTest : public ::testing::Test {
protected:
    std::filesystem::path Local(const char* name) const { return folder_.Path() / name; }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16(Local(name).string()); }

    // Writes a version-8 file holding text.
    void WriteFile(const std::u16string& path, std::u16string_view text) {
        // The writer ends with this function and gives up its lock, so the caller can open the
        // file for editing. A failed ASSERT here leaves only the helper, and the test goes on.
        Document writer;
        writer.owner.control.text = text;
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    }

private:
    test_support::TempFolder folder_{"kelto-doc-file-services"};
};

TEST(DocFileSubResultsTest, OnlyIndexesZeroAndOneHoldValues) {
    CDocFile file;
    EXPECT_FALSE(file.SubResultsSet());
    // An index that is refused comes back just like one that is accepted, so the return value does
    // not tell whether anything was stored.
    EXPECT_EQ(file.SetSubResult(2, 9), 2);  // ignored
    EXPECT_EQ(file.SetSubResult(-1, 9), -1);
    EXPECT_FALSE(file.SubResultsSet());
    EXPECT_EQ(file.SetSubResult(0, 3), 0);
    EXPECT_EQ(file.SetSubResult(1, 12), 1);
    EXPECT_TRUE(file.SubResultsSet());
    // -1 is the answer for an index that holds nothing. The table tries the first index on either
    // side of the valid pair and the top of the int32_t range.
    const std::pair<int32_t, int32_t> values[] = {{0, 3}, {1, 12}, {2, -1}, {-1, -1}, {0x7FFFFFFF, -1}};
    for (const auto& [index, value] : values) EXPECT_EQ(file.GetSubResult(index), value) << index;

    file.ClearSubResults();
    EXPECT_FALSE(file.SubResultsSet());
    EXPECT_EQ(file.GetSubResult(0), -1);
    EXPECT_EQ(file.GetSubResult(1), -1);
}

TEST(DocFileGuidanceTest, GuidanceGoesToTheOwner) {
    TestOwner owner;
    CDocFile file;
    file.FireGuidance(13);  // not opened: no owner to tell
    ASSERT_EQ(file.Open(&owner, &owner, true), fr::kOk);
    file.FireGuidance(13);
    // One entry, not two: the call made before Open was dropped, not held back for the owner.
    EXPECT_EQ(owner.guidance, std::vector<int32_t>{13});
}

TEST_F(DocFileServicesTest, ASaveByExtensionPicksTheFormatAndClosesTheKeptFileUnlessACopy) {
    const std::u16string own = PathOf("own.qkd");
    const std::u16string copy = PathOf("copy.qkd");
    const std::u16string text = PathOf("notes.txt");
    struct Case {
        const char* what;
        std::optional<std::u16string> path;
        bool replace;
        RecordingFile::Asked asked;
    };
    // The copy has the flags of the other cases plus the copy bit: 0x1000000 | 0x20000000 =
    // 0x21000000. Without a path, replace = false does not make a copy. The no-path case has to
    // stay last: each pass first saves its initial text to own.qkd, and only this case then writes
    // the new text there, which the readers below expect.
    const Case cases[] = {
        {"lower-case native extension", copy, false, {copy, format_code::kByConverterName, 0x21000000}},
        {"unlisted extension", text, true, {text, format_code::kText, 0x1000000}},
        {"no path", std::nullopt, false, {u"", format_code::kWriteBack, 0x1000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestOwner owner;
        RecordingFile file;
        ASSERT_EQ(file.Open(&owner, &owner, true), fr::kOk);
        file.Converter()->SetConverterName(converter_name::kVersion8);
        // Makes own.qkd the kept file, so that the check after the service can tell whether it was
        // closed.
        ASSERT_EQ(file.Save(own, SecretText(), format_code::kVersion8, test::kSaveAs, nullptr), fr::kOk);
        // Changed after the first save, so finding this text on disk proves that the second save
        // wrote it.
        owner.control.text = u"拡張子";
        file.saves.clear();

        const std::optional<std::u16string_view> path =
            c.path ? std::optional<std::u16string_view>(*c.path) : std::nullopt;
        const bool saved = file.SavePathByExtension(path, c.replace);
        ASSERT_EQ(file.saves.size(), 1u);
        EXPECT_EQ(file.saves[0].path, c.asked.path);
        EXPECT_EQ(file.saves[0].code, c.asked.code);
        EXPECT_EQ(file.saves[0].flags, c.asked.flags);
        // A copy leaves the document its file; any other save closes it.
        EXPECT_EQ(file.Converter()->KeptStorage() != plat::kNoHandle, c.path && !c.replace);
        // Whether the text save succeeds is left open here; the kept file is closed either way.
        if (c.asked.code != format_code::kText) {
            EXPECT_TRUE(saved);
        }
    }
    // Both native saves wrote version-8 documents: the copy through "KeltoV8.0", the last into
    // the document's own file.
    for (const std::u16string& path : {copy, own}) {
        Document reader;
        ASSERT_EQ(reader.Load(path), fr::kOk);
        EXPECT_EQ(reader.owner.control.text, u"拡張子");
        EXPECT_EQ(reader.file.Converter()->KeptCode(), format_code::kVersion8);
        EXPECT_EQ(reader.file.Converter()->KeptConverterName(), converter_name::kVersion8);
    }
}

TEST_F(DocFileServicesTest, AFailedSaveByExtensionStillClosesTheKeptFile) {
    Document document;
    // A new Document already keeps an untitled storage. Without this check, finding kNoHandle
    // later would prove nothing.
    ASSERT_NE(document.file.Converter()->KeptStorage(), plat::kNoHandle);
    // The folder "missing" does not exist, so the save cannot create its target.
    EXPECT_FALSE(document.file.SavePathByExtension(PathOf("missing/report.QKD"), true));
    EXPECT_EQ(document.file.Converter()->KeptStorage(), plat::kNoHandle);
    // Without a kept file there is no own file to save into.
    EXPECT_FALSE(document.file.SavePathByExtension(std::nullopt, false));

    CDocFile unopened;
    EXPECT_FALSE(unopened.SavePathByExtension(PathOf("a.qkd"), true));
    // Flag 2 asks for the load, so the refusal comes from the unopened object and not from the
    // flag.
    EXPECT_FALSE(unopened.LoadPathAuto(PathOf("a.qkd"), 2));
}

TEST_F(DocFileServicesTest, TheItemsOfTheCurrentFileAreThereOnlyDuringAnOperation) {
    Document document;
    EXPECT_TRUE(document.file.GetCurrentFileName().empty());
    EXPECT_TRUE(document.file.GetCurrentFileItem().empty());
    const std::vector<uint8_t> information = {1, 2, 3, 4};
    std::u16string name;
    std::vector<uint8_t> item;
    // The name and the item can be read only while a save runs, so they are fetched from inside
    // the control's hook. An ASSERT that fails here ends just the lambda; name and item then stay
    // empty and the checks after the save fail.
    document.owner.control.whileSaving = [&] {
        const int32_t current = document.file.Converter()->CurrentStorage();
        ASSERT_EQ(plat::TheConversionLibrary().SetItem(current, plat::document_item::kDocumentInformation, information),
                  plat::S_OK);
        name = document.file.GetCurrentFileName();
        item = document.file.GetCurrentFileItem();
    };
    ASSERT_EQ(document.SaveAs(PathOf("named.qkd")), fr::kOk);
    // The save was given a full path, but the current name is the last part alone.
    EXPECT_EQ(name, u"named.qkd");
    EXPECT_EQ(item, information);
    EXPECT_TRUE(document.file.GetCurrentFileName().empty());
}

TEST_F(DocFileServicesTest, AStampedStorageHoldsTheDocumentsElementInformation) {
    Document document;
    CDocElementInfo& info = *document.file.ElementInfo();
    // The reference reaches into the file object, so a later change to info.versions is what
    // StampStorage works with.
    info = CDocElementInfo{0x21, 0x01, {0x10, 0x12, 2, 5, 6, 7, 8}, 0x01020304};
    // With 0x12 in versions[1] the stamp carries 9, the second of these codes; with 0 there it
    // carries 0.
    const StreamDescriptor entry{"EmbedItems", {7, 9}};
    plat::ComPtr<plat::IStorage> root;
    ASSERT_EQ(plat::CreateMemoryStorage(root.Out()), plat::S_OK);

    // The second word selects the entry's code; without a second word the code is 0.
    const std::pair<uint16_t, uint16_t> selections[] = {{0x12, 9}, {0, 0}};
    for (const auto& [second, code] : selections) {
        info.versions[1] = second;
        plat::ComPtr<plat::IStorage> made;
        // STGM_CREATE replaces the storage of the pass before, so the second pass cannot read a
        // stamp left by the first.
        ASSERT_EQ(root->CreateStorage(u"EmbedItems", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                      made.Out()),
                  plat::S_OK);
        ASSERT_TRUE(document.file.StampStorage(made.Get(), entry));

        plat::ConversionLibrary& library = plat::TheConversionLibrary();
        int32_t file = plat::kNoHandle;
        int32_t storage = plat::kNoHandle;
        plat::ClassInformation classInfo;
        ASSERT_EQ(library.OpenDocumentOverStorage(made.Get(), false, file), plat::S_OK);
        ASSERT_EQ(library.OpenStorage(file, *document.file.NativeDescription(), storage, classInfo), plat::S_OK);
        // The storage handle outlives the file handle, so the item can still be read after this
        // close.
        library.CloseFile(file);
        std::vector<uint8_t> stamp;
        EXPECT_EQ(library.GetItem(storage, plat::document_item::kElementInformation, stamp), plat::S_OK);
        library.CloseStorage(storage);
        const std::array<uint8_t, kElementInfoStampBytes> expected = ElementInfoRecord(info, code);
        EXPECT_EQ(stamp, std::vector<uint8_t>(expected.begin(), expected.end())) << second;
    }
    EXPECT_FALSE(document.file.StampStorage(nullptr, entry));
    CDocFile unopened;
    // root is a usable storage, so this refusal is due to the unopened object alone.
    EXPECT_FALSE(unopened.StampStorage(root.Get(), entry));
}

// Bit 0x2 asks for the load. 0x1 lacks it and nothing is read; 0x3 holds it and the file is
// loaded. The call with 0x2 alone gets past the flag and fails on the missing file.
TEST_F(DocFileServicesTest, ALoadOfAPathRunsOnlyWhenAsked) {
    const std::u16string path = PathOf("auto.qkd");
    WriteFile(path, u"自動");
    Document document;
    EXPECT_FALSE(document.file.LoadPathAuto(path, 0x1));
    EXPECT_EQ(document.owner.control.loads, 0);
    EXPECT_FALSE(document.file.LoadPathAuto(PathOf("missing.qkd"), 0x2));
    ASSERT_TRUE(document.file.LoadPathAuto(path, 0x3));
    EXPECT_EQ(document.owner.control.text, u"自動");
    EXPECT_EQ(document.file.GetKeptPath(), path);
    EXPECT_EQ(document.file.Converter()->KeptCode(), format_code::kVersion8);
}

TEST_F(DocFileServicesTest, ReplacingTheDocumentInformationOpensTheFileInTheLoadMode) {
    using namespace test;
    const std::u16string path = PathOf("replaced.qkd");
    WriteFile(path, u"置換");
    struct Case {
        const char* what;
        std::unique_ptr<kelto::CMacroArgs> frame;
        uint32_t loadFlags;
        bool editing;
    };
    // The third argument is the mode and sets the load flags: 1 gives 0x40, and 4 gives 0x1040,
    // the same bit plus 0x1000. Mode 5 falls back to 0, and so does Long(3), while Short(3) opens
    // for reading only.
    Case cases[] = {
        {"no mode", MakeFrame({Text(path.c_str())}), 0, true},
        {"mode 1", MakeFrame({Text(path.c_str()), Missing(), Short(1)}), 0x40, true},
        {"mode 2", MakeFrame({Text(path.c_str()), Text(u"秘密"), Short(2)}), 0x80, true},
        {"mode 3 reads only", MakeFrame({Text(path.c_str()), Missing(), Short(3)}), 0x100, false},
        {"mode 4", MakeFrame({Text(path.c_str()), Missing(), Short(4)}), 0x1040, true},
        {"mode 5", MakeFrame({Text(path.c_str()), Missing(), Short(5)}), 0, true},
        {"mode as a long", MakeFrame({Text(path.c_str()), Missing(), Long(3)}), 0, true},
        {"password of a wrong type", MakeFrame({Text(path.c_str()), Double(1.0), Short(1)}), 0x40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        // Neither a password for a file that has none nor a password of the wrong type stops the
        // call.
        ASSERT_EQ(document.file.ReplaceDocumentInformation(*c.frame), fr::kOk);
        // The file becomes the kept one without its text being passed to the control.
        EXPECT_EQ(document.owner.control.loads, 0);
        EXPECT_EQ(document.file.GetKeptPath(), path);
        EXPECT_EQ(document.file.Converter()->LoadFlags(), c.loadFlags);
        EXPECT_EQ((document.KeptOpenState() & open_state::kEditing) != 0, c.editing);
    }
}

TEST_F(DocFileServicesTest, ABadFileNameReplacesNothing) {
    using namespace test;
    const std::u16string path = PathOf("kept.qkd");
    WriteFile(path, u"残る");
    // The part before the NUL names an existing file, so code that cut the name there would
    // succeed and be caught. The string is filled by length, because a pointer to it would end at
    // the NUL.
    const std::u16string withNul = path + u'\0' + u"x";
    kelto::CMacroString nulName;
    nulName.AppendChars(withNul.data(), static_cast<uint32_t>(withNul.size()));
    struct Case {
        const char* what;
        std::unique_ptr<kelto::CMacroArgs> frame;
        uint16_t result;
    };
    Case cases[] = {
        {"missing name", MakeFrame({Missing(), Missing(), Short(1)}), fr::kGeneralFailure},
        {"no arguments", MakeFrame({}), fr::kGeneralFailure},
        {"name of a wrong type", MakeFrame({Long(7)}), fr::kGeneralFailure},
        {"name with a NUL", MakeFrame({Missing()}), fr::kGeneralFailure},
        {"empty name", MakeFrame({Text(u"")}), fr::kNoFileName},
        {"missing file", MakeFrame({Text(PathOf("missing.qkd").c_str())}), fr::kFileNotFound},
    };
    // Index 3 is the "name with a NUL" row; moving rows in the table means changing this index.
    cases[3].frame->GetItemAt(0)->SetString(nulName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        ASSERT_EQ(document.file.Load(path, SecretText(), test::kDetect, 0, nullptr), fr::kOk);
        // The handle is compared as well as the path, since closing and reopening the same file
        // would leave the path equal.
        const int32_t kept = document.file.Converter()->KeptStorage();
        EXPECT_EQ(document.file.ReplaceDocumentInformation(*c.frame), c.result);
        EXPECT_EQ(document.file.Converter()->KeptStorage(), kept);
        EXPECT_EQ(document.file.GetKeptPath(), path);
    }
    CDocFile unopened;
    // The name is valid here, so the answer comes from the object not being opened.
    EXPECT_EQ(unopened.ReplaceDocumentInformation(*MakeFrame({Text(path.c_str())})), fr::kNothingToDo);
}

}  // namespace
}  // namespace vlk
