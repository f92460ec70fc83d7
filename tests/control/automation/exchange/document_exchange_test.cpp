// The control's document exchange over a hosted document: native storages, native data, the
// native storage test, conversions through an auxiliary control and the selection export.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/automation/exchange/document_exchange.h"
#include "control/automation/exchange/first_page_picture.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/fileio/document_io_flags.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/core/shell/stub_engine_assembly.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using automation_test::HostedDocument;
namespace io = document_io;

// Structured storage requires exclusive sharing for the streams of a storage, so a stream made
// this way must be released before other code can open it.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. If the creation fails, the caller gets a null storage.
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// A hosted document with its exchange.
class ExchangeDocument : public HostedDocument {
public:
    // The base part, with its control, is built before this member and destroyed after it, so the
    // exchange never outlives the control it was made for.
    ExchangeDocument() : exchange(MakeDocumentExchange(control)) {}
    std::unique_ptr<IDocumentExchange> exchange;
};

// The engine build of a control without a window: the document model and its edit root object.
class WindowlessAssembly final : public test::StubEngineAssembly {
public:
    WindowlessAssembly() : StubEngineAssembly(&MakeDocumentModel) {}
    // No view is built. The parts count as ready once the control has its edit root object.
    bool BuildViewParts(CVireonControl& control) override { return GetEditRoot(control) != nullptr; }
    std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control) override {
        // The qualification matters: the plain name would find this member function again and call
        // itself without end.
        return vlk::MakeDocumentExchange(control);
    }
};

class DocumentExchangeTest : public ::testing::Test {
protected:
    // The assembly is registered by address once the members exist, and taken out in the
    // destructor's body, which runs before they are destroyed. Controls made in a test body
    // therefore find it in place.
    DocumentExchangeTest() { SetEngineAssembly(&assembly_); }
    ~DocumentExchangeTest() override { SetEngineAssembly(nullptr); }

    document_test::FixedDocumentEnvironment environment_;
    WindowlessAssembly assembly_;
};

TEST_F(DocumentExchangeTest, ANativeStorageCarriesTheDocumentToAnotherControl) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    {
        // The writer lives only in this block, so by the time the reader loads, the storage is all
        // that is left of the document.
        ExchangeDocument writer;
        writer.Type(u"差し込み文書");
        ASSERT_EQ(writer.exchange->SaveNativeStorage(storage.Get()), 1);
        EXPECT_EQ(writer.exchange->SaveNativeStorage(nullptr), 0);
    }
    ExchangeDocument reader;
    // Set beforehand so that the check after the load shows the flag being cleared and not merely
    // never set.
    reader.control.SetFileBound(true);
    ASSERT_EQ(reader.exchange->LoadNativeStorage(storage.Get()), 1);
    // Only the six typed characters are compared; whatever the body holds after them is left open.
    EXPECT_EQ(reader.BodyText().substr(0, 6), u"差し込み文書");
    // A document from the host is no file's of its own, and brings no undo steps.
    EXPECT_FALSE(reader.control.IsFileBound());
    EXPECT_TRUE(reader.control.IsHostAttached());
    EXPECT_EQ(reader.control.GetUndoJournal()->GetUndoCount(), 0);
    // The journal must be left recording: any suspension made during the load has to be matched by
    // a resume.
    EXPECT_EQ(reader.control.GetUndoJournal()->GetSuspendCount(), 0);
    EXPECT_EQ(reader.exchange->LoadFile(nullptr, 2), 0);
    EXPECT_EQ(reader.exchange->SaveFile(nullptr, true), 0);

    // An empty storage holds no document: the load fails.
    EXPECT_EQ(reader.exchange->LoadNativeStorage(NewStorage().Get()), 0);
}

std::string FileBytes(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as two bytes, which the text comparison relies on. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DocumentExchangeTest, AFileSavedUnderAnUnlistedExtensionIsText) {
    const test_support::TempFolder folder("kelto-exchange-text");
    ExchangeDocument document;
    document.Type(u"一行目\n二行目");
    // 一行目 CR LF 二行目 in code page 932.
    const std::string text = "\x88\xEA\x8D\x73\x96\xDA\r\n\x93\xF1\x8D\x73\x96\xDA";
    // `replace` is passed on to SaveFile, and `text` says whether the result is compared with the
    // bytes above.
    struct Step {
        const char* file;
        bool replace;
        bool text;
    };
    // Untitled, then bound to a native file, the text saves go as a copy and replacing.
    const Step steps[] = {
        {"untitled.txt", false, true}, {"untitled-replaced.log", true, true}, {"own.qkd", true, false},
        {"copy.txt", false, true},     {"replaced.TXT", true, true},
    };
    // The order counts: the first two saves run on an untitled document, the third binds it to its
    // native file, and the last two start from that bound state. The extension in capitals must
    // give text as well.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        const std::filesystem::path path = folder.Path() / step.file;
        const std::u16string name = plat::Utf8ToUtf16(path.string());
        ASSERT_EQ(document.exchange->SaveFile(name.c_str(), step.replace), 1);
        // Compares the first 14 bytes, 6 for each line and 2 for the CR LF between them. The
        // native file is skipped, since its content is not text.
        if (step.text) { EXPECT_EQ(FileBytes(path).substr(0, text.size()), text); }
    }
}

// A copy saved by extension, as text or native, leaves the document its file, its name and its
// unsaved changes.
TEST_F(DocumentExchangeTest, ACopySavedByExtensionLeavesTheDocumentItsFile) {
    const test_support::TempFolder folder("kelto-exchange-copy");
    const auto pathOf = [&](const char* name) { return plat::Utf8ToUtf16((folder.Path() / name).string()); };
    ExchangeDocument document;
    document.Type(u"本文");
    const std::u16string own = pathOf("own.qkd");
    const auto saveAs = test::MakeFrame({test::Text(own.c_str())});
    // This gives the document its own file, which the copies below must neither replace nor
    // rewrite.
    ASSERT_EQ(document.document->SaveAs(*saveAs).code, 0u);
    const std::string ownBytes = FileBytes(folder.Path() / "own.qkd");
    // Now the document differs from its file, so a copy that wrongly wrote to own.qkd or cleared
    // the unsaved state would show.
    document.Type(u"追加");
    ASSERT_FALSE(document.document->Saved());
    // One copy is text and one native; the second has the same extension as the document's own
    // file and still must not take its place.
    for (const char* copy : {"copy.txt", "copy.qkd"}) {
        SCOPED_TRACE(copy);
        ASSERT_EQ(document.exchange->SaveFile(pathOf(copy).c_str(), false), 1);
        EXPECT_FALSE(FileBytes(folder.Path() / copy).empty());
        EXPECT_EQ(document.document->FullName(), own);
        EXPECT_FALSE(document.document->Saved());
        EXPECT_EQ(FileBytes(folder.Path() / "own.qkd"), ownBytes);
    }
}

TEST_F(DocumentExchangeTest, NativeStoragesAreKnownByTheirClassAndTheirNativeStream) {
    ExchangeDocument document;
    struct Case {
        bool nativeClass;
        bool nativeStream;
        int32_t expected;
    };
    // Both marks are needed: the class without the stream, or the stream without the class, is not
    // a native storage.
    for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}, Case{false, false, 0}}) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        if (c.nativeClass) { ASSERT_EQ(storage->SetClass(kNativeDocumentClassId), plat::S_OK); }
        if (c.nativeStream) {
            plat::ComPtr<plat::IStream> stream;
            // The stream is left empty, so its presence is enough for the answer. It is closed at
            // the end of this block, before the storage is examined.
            ASSERT_EQ(storage->CreateStream(kNativeDataStreamName, kCreateMode, stream.Out()), plat::S_OK);
        }
        EXPECT_EQ(document.exchange->IsNativeStorage(storage.Get()), c.expected) << c.nativeClass << c.nativeStream;
    }
    EXPECT_EQ(plat::GetClipboardFormatName(NativeClipboardFormat()), u"QXW8");
    // Asking again must give the same number, since the format is registered by name.
    EXPECT_EQ(NativeClipboardFormat(), NativeClipboardFormat());

    // The control answers the base's questions through its exchange.
    uint32_t format = 0;
    document.control.RegisterNativeFormat(&format);
    EXPECT_EQ(format, NativeClipboardFormat());
    plat::CLSID clsid{};
    document.control.GetNativeClassId(&clsid);
    EXPECT_EQ(clsid, kNativeDocumentClassId);
    plat::ComPtr<plat::IStorage> native = NewStorage();
    ASSERT_EQ(native->SetClass(kNativeDocumentClassId), plat::S_OK);
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(native->CreateStream(kNativeDataStreamName, kCreateMode, stream.Out()), plat::S_OK);
    // Released because it was opened for exclusive use and would otherwise still be held while the
    // storage is examined.
    stream.Reset();
    // With no exchange the control answers false even for a storage that has both marks; a new
    // exchange brings the right answer back, which shows where the answer comes from.
    document.control.SetDocumentExchange(nullptr);
    EXPECT_FALSE(document.control.IsNativeStorage(native.Get()));
    document.control.SetDocumentExchange(MakeDocumentExchange(document.control));
    EXPECT_TRUE(document.control.IsNativeStorage(native.Get()));
}

TEST_F(DocumentExchangeTest, TheHostsNativeDataDetachesTheDocumentFromItsFile) {
    ExchangeDocument document;
    document.control.SetFileBound(true);
    // The form is not read: the block stays the host's.
    const plat::GlobalBlock block = plat::GlobalBlock::Allocate(16);
    // The result is 0, yet the document is detached from its file and attached to the host all the
    // same.
    EXPECT_EQ(document.exchange->LoadNativeData(block), 0);
    EXPECT_FALSE(document.control.IsFileBound());
    EXPECT_TRUE(document.control.IsHostAttached());
    EXPECT_TRUE(block);

    // Without a document object there is no file object to save or load through.
    CVireonControl bare;
    const std::unique_ptr<IDocumentExchange> exchange = MakeDocumentExchange(bare);
    EXPECT_FALSE(exchange->GetNativeData());
    EXPECT_EQ(exchange->SaveNativeStorage(NewStorage().Get()), 0);
    EXPECT_EQ(exchange->LoadNativeStorage(NewStorage().Get()), 0);
}

TEST_F(DocumentExchangeTest, ConversionsGoThroughAnAuxiliaryControlAndLeaveThisDocumentAlone) {
    ExchangeDocument document;
    document.Type(u"原本");
    plat::ComPtr<plat::IStorage> source = NewStorage();
    ASSERT_EQ(document.control.SaveToStorage(source.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);

    ExchangeDocument other;
    // A different text from the source's, so that a conversion leaking into this document would be
    // seen.
    other.Type(u"別");
    plat::ComPtr<plat::IStorage> target = NewStorage();
    // Both directions read the same source and write the same target, so the second pass writes
    // over the first one's result. A new reader in each pass keeps text from an earlier load out
    // of the comparison.
    for (const ConversionDirection direction : {ConversionDirection::kImport, ConversionDirection::kExport}) {
        EXPECT_EQ(other.exchange->ConvertThroughNative(source.Get(), target.Get(), io::kCurrentNamed, direction), 1);
        ExchangeDocument reader;
        ASSERT_EQ(reader.control.LoadFromStorage(target.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
        EXPECT_EQ(reader.BodyText().substr(0, 2), u"原本");
    }
    EXPECT_EQ(other.BodyText().substr(0, 1), u"別");

    // A source that cannot be read gives the load's result and writes nothing.
    plat::ComPtr<plat::IStream> damaged;
    // A single zero byte in this stream is enough to make the storage, readable until now, fail to
    // load.
    ASSERT_EQ(source->CreateStream(u"MergeDataName", kCreateMode, damaged.Out()), plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(damaged->Write("\0", 1, &written), plat::S_OK);
    // The stream has to be closed before the conversion can open it.
    damaged.Reset();
    plat::ComPtr<plat::IStorage> untouched = NewStorage();
    EXPECT_EQ(other.exchange->ConvertThroughNative(source.Get(), untouched.Get(), io::kCurrentNamed,
                                                   ConversionDirection::kImport),
              engine_result::kBadData);
    std::vector<plat::StatStg> elements;
    ASSERT_EQ(untouched->EnumElements(&elements), plat::S_OK);
    // No elements at all: the failed load ends the conversion before anything is created in the
    // target.
    EXPECT_TRUE(elements.empty());
}

TEST_F(DocumentExchangeTest, ASelectionExportWithoutOneRangeIsRefused) {
    ExchangeDocument document;
    plat::ComPtr<plat::IStorage> target = NewStorage();
    // Nothing has been selected in this new document, so there is no single range to export.
    EXPECT_EQ(document.exchange->ExportForeignStorage(target.Get(), io::kRecordStreamsV6, io::kSaveRange, 0),
              engine_result::kNoSingleRange);
    // The control's own selection save in a foreign format goes the same way.
    document.control.SetDocumentExchange(MakeDocumentExchange(document.control));
    // Reaches the same refusal from the control's side, through the exchange just installed. The
    // target is checked once, after both attempts.
    EXPECT_EQ(document.control.SaveToStorage(target.Get(), io::kRecordStreamsV6, io::kSaveRange, true),
              engine_result::kNoSingleRange);
    std::vector<plat::StatStg> elements;
    ASSERT_EQ(target->EnumElements(&elements), plat::S_OK);
    EXPECT_TRUE(elements.empty());
}

TEST_F(DocumentExchangeTest, AStorageSnapshotDrawsTheStoredFirstPageInAnAuxiliaryControl) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    {
        ExchangeDocument writer;
        writer.Type(u"見本の頁");
        ASSERT_EQ(writer.control.SaveToStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
    }
    ExchangeDocument document;
    // Text of its own, to show afterwards that drawing the stored page did not load it into this
    // document.
    document.Type(u"手元");
    plat::GlobalBlock picture;
    ASSERT_EQ(document.exchange->RenderStorageSnapshot(storage.Get(), picture, 1), 1);
    const std::vector<uint8_t> bytes = picture.Bytes();
    const std::optional<PagePicture> read = ReadPagePicture(bytes);
    // Fatal on failure, because the lines below read through the optional.
    ASSERT_TRUE(read.has_value());
    EXPECT_GT(read->page.width, 0);
    EXPECT_FALSE(read->image.empty());
    EXPECT_EQ(document.BodyText().substr(0, 2), u"手元");

    // A storage that cannot be read: no picture, and a block the caller held is freed.
    plat::ComPtr<plat::IStream> damaged;
    ASSERT_EQ(storage->CreateStream(u"MergeDataName", kCreateMode, damaged.Out()), plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(damaged->Write("\0", 1, &written), plat::S_OK);
    damaged.Reset();
    // The block still holds the first snapshot here, so finding it empty afterwards shows that the
    // failure cleared it.
    EXPECT_EQ(document.exchange->RenderStorageSnapshot(storage.Get(), picture, 1), 0);
    EXPECT_FALSE(picture);
    EXPECT_EQ(document.exchange->RenderStorageSnapshot(nullptr, picture, 0), 0);
}

}  // namespace
}  // namespace vlk
