// The system file's phrase-file object: a phrase file converted into an album file, called by
// name through IVLKelto.SystemFile.PhraseFile as a host calls it. The album is read back from
// disk: its storages, the name table of "VlAlbumInfo", each passage's text and its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/exchange/document_exchange.h"
#include "control/automation/exchange/first_page_picture.h"
#include "control/automation/kelto/album_results.h"
#include "control/automation/kelto/kelto_object.h"
#include "control/document/document_engine.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "platform/storage/compound_file.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/core/shell/stub_engine_assembly.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/phrase_file_bytes.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using test_support::Phrase;
using test_support::PhraseFileSpec;

// Share-exclusive means that an element stays closed to others while it is open, so the tests
// release a storage before it is opened again.
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// The engine build of a control without a window, with the exchange that draws the pictures.
class WindowlessAssembly final : public test::StubEngineAssembly {
public:
    WindowlessAssembly() : StubEngineAssembly(&MakeDocumentModel) {}
    // Builds no view at all and just reports whether the control has an edit root.
    bool BuildViewParts(CVireonControl& control) override { return GetEditRoot(control) != nullptr; }
    std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control) override {
        return vlk::MakeDocumentExchange(control);
    }
};

// What a stream holds; nullopt when it cannot be opened.
std::optional<std::vector<uint8_t>> StreamBytes(plat::IStorage& storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage.OpenStream(name, kReadMode, stream.Out()))) return std::nullopt;
    // Up to 1 MiB is read, and the buffer is then cut to the count the stream reports.
    std::vector<uint8_t> bytes(1 << 20);
    uint32_t read = 0;
    if (plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read))) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

std::vector<std::u16string> ElementNames(plat::IStorage& storage) {
    std::vector<plat::StatStg> elements;
    EXPECT_EQ(storage.EnumElements(&elements), plat::S_OK);
    std::vector<std::u16string> names;
    for (const plat::StatStg& element : elements) names.push_back(element.name);
    // Sorted, so that the expected lists do not depend on the order in which the storage gives its
    // elements.
    std::sort(names.begin(), names.end());
    return names;
}

// The "VlAlbumInfo" stream read as its words and names.
struct AlbumInfo {
    std::vector<uint32_t> head;  // format word, entry count, 0, 0, name count
    std::vector<std::u16string> names;
    std::vector<uint32_t> positions;
};

// Reads five 32-bit words, 20 bytes, followed by a record of 46 bytes for each name: 34 for the
// name, 4 for the position and two words of 4 that must be zero. A stream of another size gives
// nullopt, while a wrong word inside a record is reported as a test failure.
std::optional<AlbumInfo> ReadInfo(plat::IStorage& root) {
    const std::optional<std::vector<uint8_t>> bytes = StreamBytes(root, u"VlAlbumInfo");
    if (!bytes || bytes->size() < 20) return std::nullopt;
    AlbumInfo info;
    for (size_t i = 0; i < 5; ++i) info.head.push_back(plat::LoadLittle<uint32_t>(bytes->data() + 4 * i));
    const size_t count = info.head[4];
    // The size must fit the name count exactly, so two names need 20 + 2 * 46 = 112 bytes. This
    // also keeps the loop below inside the buffer.
    if (bytes->size() != 20 + count * 46) return std::nullopt;
    for (size_t n = 0; n < count; ++n) {
        const uint8_t* record = bytes->data() + 20 + n * 46;
        std::u16string name;
        // Stops at the first NUL or after 17 units, whichever comes first.
        for (size_t unit = 0; unit < 17 && plat::LoadLittle<uint16_t>(record + 2 * unit) != 0; ++unit) {
            name += static_cast<char16_t>(plat::LoadLittle<uint16_t>(record + 2 * unit));
        }
        // Offset 32 is the seventeenth and last unit of the name, which leaves room for 16 units
        // of text.
        EXPECT_EQ(plat::LoadLittle<uint16_t>(record + 32), 0) << "the name's record ends with a NUL";
        info.names.push_back(name);
        // Position starts at byte 34, right behind the 17 units of two bytes.
        info.positions.push_back(plat::LoadLittle<uint32_t>(record + 34));
        EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 38), 0u);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(record + 42), 0u);
    }
    return info;
}

// The text of a passage's "DocumentText", its end mark left out.
std::u16string PassageText(plat::IStorage& entry) {
    plat::ComPtr<plat::IStorage> passage;
    // Failures return "?" instead of stopping, so the comparison with the expected text fails and
    // names the passage's text as the cause.
    if (plat::Failed(entry.OpenStorage(u"AlbumNvData", kReadMode, passage.Out()))) return u"?";
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(passage->OpenStream(u"DocumentText", kReadMode, stream.Out()))) return u"?";
    CSegmentStream segments;
    CTextStore text(nullptr, 0, false);
    // The segment is loaded only if the stream could be attached; the result is kept so that the
    // stream can be detached before any return.
    const bool loaded = segments.Attach(stream.Get(), true, 0) && text.LoadSegment(segments, 0);
    static_cast<void>(segments.Detach(false));
    if (!loaded) return u"?";
    // The count includes the end mark, so a passage "Hello" has a count of 6 and gives 5 units.
    std::u16string units(static_cast<size_t>(text.GetCount() - 1), u'\0');
    // An empty passage has no characters to fetch, and GetChars is not called for it.
    if (!units.empty()) EXPECT_EQ(text.GetChars(0, static_cast<int32_t>(units.size()), units.data()), text.GetCount() - 1);
    return units;
}

// Holds a document with its kelto object, and a folder for the phrase files and albums of one
// test. The assembly is put in place by the constructor, ahead of SetUp, because it has to be
// there before the control is made.
class PhraseFileTest : public ::testing::Test {
protected:
    PhraseFileTest() { SetEngineAssembly(&assembly_); }
    // TearDown has already released the document here. The assembly is a member, so its
    // registration must end before it is destroyed.
    ~PhraseFileTest() override { SetEngineAssembly(nullptr); }

    void SetUp() override {
        document_ = std::make_unique<automation_test::HostedDocument>();
        // The exchange is given to the control here; the conversion needs it to draw the picture
        // of each passage.
        document_->control.SetDocumentExchange(MakeDocumentExchange(document_->control));
        kelto_ = MakeKeltoAutomation(document_->control);
    }
    void TearDown() override {
        // The object is released before the document whose control it was made from.
        kelto_.Reset();
        document_.reset();
    }

    std::string Local(const char* name) const { return (folder_.Path() / name).string(); }
    void WritePhraseFile(const char* name, const PhraseFileSpec& spec) {
        // A file that could not be written ends this helper with a failure, so a wrong conversion
        // result is not the first sign of it.
        ASSERT_EQ(plat::ReplaceFileAtomically(Local(name), test_support::PhraseFileBytes(spec), plat::NewFileAccess::Private),
                  0);
    }
    // IVLKelto.SystemFile.PhraseFile.ConvertToAlbumFile(phrase, album) by name.
    int32_t Convert(const std::u16string& phrase, const std::u16string& album) {
        kelto::CMacroValue systemFile;
        // Walks the same path as a host's script: SystemFile from the kelto object, then
        // PhraseFile from that. Both values stay in scope until the call is over, since the
        // pointers used are taken from them.
        Get(*kelto_, u"SystemFile", systemFile);
        kelto::CMacroValue phraseFile;
        Get(*static_cast<kelto::CDispatchPart*>(systemFile.GetObject()), u"PhraseFile", phraseFile);
        auto& object = *static_cast<kelto::CDispatchPart*>(phraseFile.GetObject());
        kelto::CMacroArgs args(2);
        // The phrase file is the first argument and the album the second.
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(phrase.c_str()));
        args.GetItemAt(1)->SetString(kelto::CMacroString::ConstructFromWide(album.c_str()));
        kelto::CMacroValue result;
        object.InvokeByDispid(object.GetDispidOfName(u"ConvertToAlbumFile"), u"ConvertToAlbumFile",
                              kelto::invoke_flag::kMethod, args, result);
        return result.ToLong();
    }
    int32_t Convert(const char* phrase, const char* album) {
        return Convert(plat::Utf8ToUtf16(Local(phrase)), plat::Utf8ToUtf16(Local(album)));
    }
    static void Get(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result) {
        kelto::CMacroArgs none(0);
        object.InvokeByDispid(object.GetDispidOfName(name), name, kelto::invoke_flag::kPropertyGet, none, result);
        // The result is used as an object pointer by Convert, so another type is reported here
        // with its own message.
        ASSERT_EQ(result.GetType(), kelto::macro_type::kObject) << "no object";
    }
    plat::ComPtr<plat::IStorage> OpenAlbum(const char* name) {
        plat::ComPtr<plat::IStorage> root;
        // Opens the file in the folder again, so the checks see what is on disk and not a state
        // held by the converter.
        EXPECT_EQ(plat::OpenCompoundFile(Local(name), kReadMode, root.Out()), plat::S_OK);
        return root;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(folder_.Path() / name); }

    document_test::FixedDocumentEnvironment environment_;
    WindowlessAssembly assembly_;
    std::unique_ptr<automation_test::HostedDocument> document_;
    plat::ComPtr<kelto::CDispatchPart> kelto_;
    test_support::TempFolder folder_{"phrase-album"};
};

// Follows one conversion through the whole album: the storages in the root, the name table, and
// for each passage its document, its text and its picture.
TEST_F(PhraseFileTest, UsedEntriesBecomePassagesWithTheirNamesPicturesAndTexts) {
    // Three entries; entry 1 is not in use. The first names a font (code 0x11, standard font 1).
    WritePhraseFile("three.stk", {{{"first", std::string("\x11\x01\x00", 3) + "Hello"}, {"unused", "", false}, {"third", "A1"}}});
    ASSERT_EQ(Convert("three.stk", "three.alb"), album_result::kOk);

    plat::ComPtr<plat::IStorage> root = OpenAlbum("three.alb");
    ASSERT_TRUE(root);
    // A storage carries the number of the entry in the phrase file, so the unused entry 1 leaves a
    // gap between 0 and 2.
    EXPECT_EQ(ElementNames(*root), (std::vector<std::u16string>{u"VlAlbEmbed 0", u"VlAlbEmbed 2", u"VlAlbumInfo"}));
    const std::optional<AlbumInfo> info = ReadInfo(*root);
    ASSERT_TRUE(info.has_value());
    // The second word counts the entries in the phrase file, 3, and the last one counts the names
    // written, 2.
    EXPECT_EQ(info->head, (std::vector<uint32_t>{0x00010001, 3, 0, 0, 2}));
    EXPECT_EQ(info->names, (std::vector<std::u16string>{u"first", u"third"}));
    EXPECT_EQ(info->positions, (std::vector<uint32_t>{0, 1})) << "positions count written entries only";

    const struct {
        const char16_t* storage;
        const char16_t* text;
        std::vector<std::u16string> passage;  // the passage document's elements
    } entries[] = {{u"VlAlbEmbed 0", u"Hello", {u"DocumentText", u"Font"}},
                   {u"VlAlbEmbed 2", u"A1", {u"DocumentText"}}};  // a text without fonts has no font table
    for (const auto& entry : entries) {
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_EQ(root->OpenStorage(entry.storage, kReadMode, storage.Out()), plat::S_OK);
        // Both entries hold the same two elements, whether or not their text names a font.
        EXPECT_EQ(ElementNames(*storage), (std::vector<std::u16string>{u"AlbumNvData", u"AlbumSnapshot"}));
        plat::ComPtr<plat::IStorage> passage;
        ASSERT_EQ(storage->OpenStorage(u"AlbumNvData", kReadMode, passage.Out()), plat::S_OK);
        EXPECT_EQ(ElementNames(*passage), entry.passage);
        // The passage was opened share-exclusive and PassageText opens it again, so it must be
        // released first.
        passage.Reset();
        // The font code with its two bytes that precede "Hello" in the phrase file must not appear
        // in the text.
        EXPECT_EQ(PassageText(*storage), entry.text);
        // The picture: its byte count, then a page picture of the passage's first page.
        const std::optional<std::vector<uint8_t>> snapshot = StreamBytes(*storage, u"AlbumSnapshot");
        ASSERT_TRUE(snapshot && snapshot->size() > 4);
        // The first four bytes give the length of the rest: a stream of 1004 bytes must start with
        // 1000.
        EXPECT_EQ(plat::LoadLittle<uint32_t>(snapshot->data()), snapshot->size() - 4);
        // Finding a size is not enough; the bytes behind it must also read as a page picture.
        EXPECT_TRUE(ReadPagePicture(std::span(*snapshot).subspan(4)).has_value());
    }
}

// Runs through the ways a conversion can fail, first with no album in place and then with one that
// must survive. Each kind of failure has its own result code.
TEST_F(PhraseFileTest, AFailedConversionWritesNoAlbumAndKeepsAFileItWouldReplace) {
    WritePhraseFile("good.stk", {{{"one", "x"}}});
    // This file and the next differ from good.stk in one field each, so the version alone or the
    // kind alone must be enough to refuse them.
    WritePhraseFile("v0501.stk", {.phrases = {{"one", "x"}}, .version = 0x0501});
    WritePhraseFile("kind2.stk", {.phrases = {{"one", "x"}}, .kind = 2});
    // The first entry is sound and the second has no name, so the conversion fails although part
    // of the album could have been made.
    WritePhraseFile("nameless.stk", {{{"one", "x"}, {"", "y"}}});
    // The count of 0 is set apart from the phrase list, which still has one phrase.
    WritePhraseFile("none.stk", {.phrases = {{"one", "x"}}, .entryCount = 0});
    // 100 zero bytes: the file can be read, so the answer is that it is not a phrase file and not
    // that it is unreadable.
    ASSERT_EQ(plat::ReplaceFileAtomically(Local("short.stk"), std::vector<uint8_t>(100, 0), plat::NewFileAccess::Private), 0);
    std::vector<uint8_t> cut = test_support::PhraseFileBytes({{{"one", "some text"}}});
    cut.resize(cut.size() - 8);  // the body ends before the length the directory gives
    ASSERT_EQ(plat::ReplaceFileAtomically(Local("cut.stk"), cut, plat::NewFileAccess::Private), 0);

    const struct {
        const char* phrase;
        int32_t result;
    } cases[] = {
        {"v0501.stk", album_result::kNotAPhraseFile},
        {"kind2.stk", album_result::kNotAPhraseFile},
        {"short.stk", album_result::kNotAPhraseFile},
        {"missing.stk", album_result::kPhraseFileUnreadable},
        {"none.stk", album_result::kNoPhrases},
        {"cut.stk", album_result::kNoPhraseRecord},
        {"nameless.stk", album_result::kAlbumNotWritten},
    };
    for (const auto& c : cases) {
        // Different causes must stay apart: a missing file is unreadable, a file with a count of 0
        // has no phrases, and a cut body has no phrase record.
        EXPECT_EQ(Convert(c.phrase, "new.alb"), c.result) << c.phrase;
        // The rows share one album name, so this also shows that nothing is left behind for the
        // next row to find.
        EXPECT_FALSE(Exists("new.alb")) << c.phrase;
    }
    // An empty name is refused on either side, before the other name can matter: here the album
    // name is good, and in the next line the phrase file is.
    EXPECT_EQ(Convert(u"", plat::Utf8ToUtf16(Local("new.alb"))), album_result::kNoFileName);
    EXPECT_EQ(Convert(plat::Utf8ToUtf16(Local("good.stk")), u""), album_result::kNoFileName);
    // The phrase file is good but the album's folder does not exist, so the failure comes from
    // writing.
    EXPECT_EQ(Convert("good.stk", "no-folder/new.alb"), album_result::kAlbumNotWritten);

    // An album from before is replaced by a conversion that succeeds, and kept by one that fails.
    ASSERT_EQ(Convert("good.stk", "kept.alb"), album_result::kOk);
    // The nameless file is used because it fails with the album's own error, not while the phrase
    // file is being recognised, which makes it a strong test of the old album being kept.
    EXPECT_EQ(Convert("nameless.stk", "kept.alb"), album_result::kAlbumNotWritten);
    plat::ComPtr<plat::IStorage> root = OpenAlbum("kept.alb");
    ASSERT_TRUE(root);
    // Still the one name from good.stk. The failed conversion also had an entry named "one", but
    // its list would not be this whole album.
    EXPECT_EQ(ReadInfo(*root)->names, std::vector<std::u16string>{u"one"});
    // The album is closed before the next conversion, since it is open share-exclusive and is
    // about to be replaced.
    root.Reset();
    WritePhraseFile("other.stk", {{{"two", "y"}, {"three", "z"}}});
    ASSERT_EQ(Convert("other.stk", "kept.alb"), album_result::kOk);
    root = OpenAlbum("kept.alb");
    // Just the two new names: the old album is replaced as a whole, and "one" is not kept beside
    // them.
    EXPECT_EQ(ReadInfo(*root)->names, (std::vector<std::u16string>{u"two", u"three"}));
}

}  // namespace
}  // namespace vlk
