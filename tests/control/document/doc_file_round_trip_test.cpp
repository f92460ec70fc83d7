/*
 * Saves documents to real compound files or to a memory storage, loads them into fresh documents
 * and compares what comes back. Each test gives the converter a version-8 name before a save to a
 * named path, and keeps the expected text outside the block that made it, so that the writing
 * document is gone before another opens the file. Two tests also open the saved file as a storage
 * between save and load, to add an element or to damage one. The comparisons go through the body
 * text or through a snapshot of marks and fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_position_table.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
using document_test::FiledDocument;

// Each test gets its own folder and environment from the members below, so the fixed file names
// can't meet a file left by another test.
class DocFileRoundTripTest : public ::testing::Test {
protected:
    // Saves the document as a version-8 file and loads it into a fresh document.
    std::u16string RoundTrip(FiledDocument& document) {
        // One fixed name per folder: a second call in the same test would save over the first
        // file.
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "document.qkd").string());
        // Set before saving, because the load below passes kByConverterName and then expects the
        // version-8 code to have been kept.
        document.file.Converter()->SetConverterName(converter_name::kVersion8);
        EXPECT_EQ(document.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
        FiledDocument loaded;
        EXPECT_EQ(loaded.file.Load(path, SecretText(), format_code::kByConverterName, 0, nullptr), fr::kOk);
        // Shows that the loader recognised the format from the file itself, as this document was
        // never told it.
        EXPECT_EQ(loaded.file.Converter()->KeptCode(), format_code::kVersion8);
        return loaded.BodyText();
    }

    // Declared before the folder, so it is built first and destroyed last.
    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-doc-file-round-trip"};
};

TEST_F(DocFileRoundTripTest, AnEmptyDocumentComesBackEmpty) {
    FiledDocument document;
    // Taken from a new document instead of written as a literal, so the test doesn't depend on
    // what an untouched body holds.
    const std::u16string empty = document.BodyText();
    EXPECT_EQ(RoundTrip(document), empty);
}

TEST_F(DocFileRoundTripTest, JapaneseTextComesBack) {
    FiledDocument document;
    document.InsertIntoBody(u"あいう");
    const std::u16string text = document.BodyText();
    // Only the first three characters are compared with the literal, as the body may hold more
    // after them; the full text is what must survive the trip.
    ASSERT_EQ(text.substr(0, 3), u"あいう");
    EXPECT_EQ(RoundTrip(document), text);
}

TEST_F(DocFileRoundTripTest, AFastLoadSavedBackIntoItsFileKeepsTheText) {
    const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "fast.qkd").string());
    std::u16string text;
    {
        FiledDocument writer;
        // 3000 characters, so that there is a sizeable body to be read on demand, not just a few
        // characters.
        writer.InsertIntoBody(std::u16string(3000, u'字'));
        text = writer.BodyText();
        writer.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(writer.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
    }
    {
        // A fast load reads the body from the kept file as it needs it; a plain save writes the
        // file anew from it.
        FiledDocument editor;
        ASSERT_EQ(editor.file.Load(path, SecretText(), format_code::kByConverterName, load_flag::kFast, nullptr), fr::kOk);
        // Makes sure the load really was a fast one; if it had fallen back to a full load, the
        // rest would pass without testing the kept file.
        EXPECT_NE(editor.file.Converter()->LoadFlags() & load_flag::kFast, 0u);
        ASSERT_EQ(editor.file.Save(u"", SecretText(), format_code::kWriteBack, 0x1000010, nullptr), fr::kOk);
        // The file the body was being read from has just been rewritten, so this checks that the
        // open document still reads the right text afterwards.
        EXPECT_EQ(editor.BodyText(), text);
    }
    // A separate document with a full load, opened once the editor is gone, so the text can only
    // come from the file.
    FiledDocument reader;
    ASSERT_EQ(reader.file.Load(path, SecretText(), format_code::kByConverterName, 0, nullptr), fr::kOk);
    EXPECT_EQ(reader.BodyText(), text);
}

TEST_F(DocFileRoundTripTest, TheTextComesBackThroughACallersStorage) {
    // A fast load reads the body from its kept file as it needs it; the save into the caller's
    // storage gives that file up.
    const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "fast.qkd").string());
    // Outlives the writer, which closes at the end of the block before the same file is loaded.
    std::u16string text;
    {
        FiledDocument writer;
        writer.InsertIntoBody(std::u16string(3000, u'埋'));
        text = writer.BodyText();
        writer.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(writer.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
    }
    FiledDocument document;
    ASSERT_EQ(document.file.Load(path, SecretText(), format_code::kByConverterName, load_flag::kFast, nullptr), fr::kOk);
    // Fatal here, because without a fast load there is no kept file to give up and the test would
    // prove nothing.
    ASSERT_NE(document.file.Converter()->LoadFlags() & load_flag::kFast, 0u);

    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    ASSERT_TRUE(document.file.SaveStorageAsV8(storage.Get()));
    // Read after the save, when the kept file has been given up: the body must still be whole in
    // the source document.
    EXPECT_EQ(document.BodyText(), text);
    FiledDocument loaded;
    // The loader is told no format and has to find it from the storage; the kept code below shows
    // which it chose.
    ASSERT_TRUE(loaded.file.LoadStorageAuto(storage.Get()));
    EXPECT_EQ(loaded.BodyText(), text);
    EXPECT_EQ(loaded.file.Converter()->KeptCode(), format_code::kVersion8);
}

TEST_F(DocFileRoundTripTest, AFastPlainSaveKeepsTheElementsOfOtherPrograms) {
    const std::filesystem::path file = folder_.Path() / "shared.qkd";
    const std::u16string path = plat::Utf8ToUtf16(file.string());
    constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;
    const std::string extra = "another program's data";
    {
        FiledDocument writer;
        writer.InsertIntoBody(u"共有の文書");
        writer.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(writer.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
    }
    {
        plat::ComPtr<plat::IStorage> root;
        // Opened with exclusive sharing, so root has to go at the end of this block before the
        // editor can load the same file.
        ASSERT_EQ(plat::OpenCompoundFile(file.string(), plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, root.Out()),
                  plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(root->CreateStream(u"Extra", kWriteMode, stream.Out()), plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(extra.data(), static_cast<uint32_t>(extra.size()), &written), plat::S_OK);
        // The new stream is released before the root is committed, so nothing is still open on the
        // element when the file is finished.
        stream.Reset();
        ASSERT_EQ(root->Commit(0), plat::S_OK);
    }
    {
        // Version 8 over version 8 is a fast save, into a target that starts empty.
        FiledDocument editor;
        ASSERT_EQ(editor.file.Load(path, SecretText(), format_code::kByConverterName, 0, nullptr), fr::kOk);
        ASSERT_EQ(editor.file.Save(u"", SecretText(), format_code::kWriteBack, 0x1000010, nullptr), fr::kOk);
        // 0x1000010 contains the 0x10 bit; finding it still set after the save shows the converter
        // did not drop to another kind of save.
        EXPECT_NE(editor.file.Converter()->SaveFlags() & 0x10, 0u);
    }
    plat::ComPtr<plat::IStorage> root;
    ASSERT_EQ(plat::OpenCompoundFile(file.string(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, root.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Extra", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
    // Longer than the 22 bytes written, so that bytes added after them would show too. Read gives
    // 22 in got, and substr cuts the buffer to that before comparing.
    std::string read(64, '\0');
    uint32_t got = 0;
    ASSERT_EQ(stream->Read(read.data(), static_cast<uint32_t>(read.size()), &got), plat::S_OK);
    EXPECT_EQ(read.substr(0, got), extra);
}

// The marks (by name, with their texts and positions) and the fonts (id, key and description)
// of a document.
struct MarksAndFonts {
    // Keyed by name, so two marks with the same name would leave only the later one here.
    std::map<std::u16string, std::pair<int32_t, int32_t>> marks;
    std::vector<std::tuple<int16_t, std::u16string, CFontDescription>> fonts;
    // Lets two snapshots be compared whole, down to each field of the font descriptions.
    bool operator==(const MarksAndFonts&) const = default;
};

MarksAndFonts MarksAndFontsOf(FiledDocument& document) {
    MarksAndFonts content;
    CDocumentModel* model = GetDocumentModel(*document.GetControl());
    // Argument 0 asks for the table without making one, so taking a snapshot doesn't change the
    // document; null simply gives no marks.
    CTextPositionTable* marks = model->GetPositionTable(0);
    for (uint32_t index = 0; marks != nullptr && index < marks->GetCount(); ++index) {
        uint16_t id = 0;
        TextMark mark;
        EXPECT_TRUE(marks->GetAt(index, id, mark));
        content.marks[std::u16string(mark.name.View())] = {mark.storeId, mark.position};
    }
    const CFontTable& fonts = *model->GetFontTable();
    // Probes ids 0 to 63 and skips those lacking a description or a key. Going upwards fixes the
    // order of the list, which the vector comparison relies on, and puts the lowest id in front.
    for (int16_t id = 0; id < 64; ++id) {
        CFontDescription description;
        CWString key;
        if (fonts.GetDescription(id, description) && fonts.GetFontKey(id, key)) {
            content.fonts.emplace_back(id, std::u16string(key.View()), description);
        }
    }
    return content;
}

// A file whose marks lost their position stream and whose first font has a weight far out of
// range loads through the file object, and saves back what it loaded.
TEST_F(DocFileRoundTripTest, ADamagedFileSavesBackWhatItLoaded) {
    const std::filesystem::path file = folder_.Path() / "damaged.qkd";
    const std::u16string path = plat::Utf8ToUtf16(file.string());
    {
        FiledDocument writer;
        writer.InsertIntoBody(u"しおりのある文書");
        const CWString name(u"しおり");
        // Argument 1 makes the table, which a new document doesn't have yet.
        ASSERT_TRUE(GetDocumentModel(*writer.GetControl())->GetPositionTable(1)->AddMark(0, 0, 3, &name));
        writer.file.Converter()->SetConverterName(converter_name::kVersion8);
        ASSERT_EQ(writer.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
    }
    {
        plat::ComPtr<plat::IStorage> root;
        ASSERT_EQ(plat::OpenCompoundFile(file.string(), plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, root.Out()),
                  plat::S_OK);
        ASSERT_EQ(root->DestroyElement(u"DocumentTextPositionTables"), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(root->OpenStream(u"Font", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
        std::vector<uint8_t> fonts(4096);
        uint32_t read = 0;
        ASSERT_EQ(stream->Read(fonts.data(), static_cast<uint32_t>(fonts.size()), &read), plat::S_OK);
        // Cut to the bytes really read, since the whole buffer is written back below and padding
        // would change the stream's length.
        fonts.resize(read);
        // Tag, version and count, the first font's id and four numbers: then its weight.
        constexpr size_t kFirstWeight = 28;
        // The weight takes bytes 28 to 31; the check keeps the four-byte store inside the data.
        ASSERT_GT(fonts.size(), kFirstWeight + 4);
        plat::StoreBig<uint32_t>(fonts.data() + kFirstWeight, 13200);
        // The reading stream was opened exclusively and its pointer is used again, so it is
        // released before the element is replaced.
        stream.Reset();
        ASSERT_EQ(root->CreateStream(u"Font", plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                     stream.Out()),
                  plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(fonts.data(), static_cast<uint32_t>(fonts.size()), &written), plat::S_OK);
        stream.Reset();
        ASSERT_EQ(root->Commit(0), plat::S_OK);
    }

    FiledDocument damaged;
    ASSERT_EQ(damaged.file.Load(path, SecretText(), format_code::kByConverterName, 0, nullptr), fr::kOk);
    const MarksAndFonts loaded = MarksAndFontsOf(damaged);
    // The mark survives by its name, but with position 0 in place of the 3 it was added with,
    // because the stream holding positions is gone.
    EXPECT_EQ(loaded.marks, (decltype(loaded.marks){{u"しおり", {0, 0}}}));
    ASSERT_FALSE(loaded.fonts.empty());
    // 13200 was stored, and the load brings it down to 1000.
    EXPECT_EQ(std::get<CFontDescription>(loaded.fonts.front()).weight, 1000);

    const std::u16string savedPath = plat::Utf8ToUtf16((folder_.Path() / "saved.qkd").string());
    damaged.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(damaged.file.Save(savedPath, SecretText(), format_code::kVersion8, 0x1000000, nullptr), fr::kOk);
    FiledDocument reloaded;
    ASSERT_EQ(reloaded.file.Load(savedPath, SecretText(), format_code::kByConverterName, 0, nullptr), fr::kOk);
    // Compared with the snapshot after loading, not with the writer's values: the save must keep
    // the repaired 1000 and position 0 as they are.
    EXPECT_EQ(MarksAndFontsOf(reloaded), loaded);
}

}  // namespace
}  // namespace vlk
