/*
 * Saves documents as record streams and loads them into other documents, checking that the body
 * text, the page setup and the macro data arrive and that a refused load leaves the body text as
 * it was. The traffic goes through storages in memory, except for one real file that the first
 * test writes over an older one. To make a load fail, a test either adds a stream by hand whose
 * length field claims more than the stream holds, or passes a mode that is not supported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/links/note_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/records/record_streams.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSaveAsFlag = 0x1000000;
constexpr int32_t kRecordStreamsV5 = 3;
constexpr int32_t kRecordStreamsV6 = 4;
// A load mode, passed as the third argument of LoadFromStorage; it only happens to equal
// kRecordStreamsV5, which is a format and goes in the second.
constexpr uint32_t kLoadFormats = 3;

// googletest builds a fresh fixture for each test. The documents are locals of the test bodies and
// are therefore gone before the environment they were made in.
class RecordStreamBodyTest : public ::testing::Test {
protected:
    Bytes ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened gives no
        // bytes rather than an error.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-record-stream-body"};
};

TEST_F(RecordStreamBodyTest, TheBodyTextTravelsThroughAFileIntoAnotherDocument) {
    FiledDocument document;
    document.InsertIntoBody(u"本文の一行目\r二行目\tタブの後");
    const std::filesystem::path path = folder_.Path() / "doc.qbw";
    // The temporary stream closes at the end of this statement, so the old file is complete and
    // closed when the save replaces it.
    std::ofstream(path, std::ios::binary).write("old", 3);
    document.file.Converter()->SetConverterName(converter_name::kVersion6);
    ASSERT_EQ(document.file.Save(plat::Utf8ToUtf16(path.string()), SecretText(), format_code::kVersion6, kSaveAsFlag,
                                 nullptr),
              file_result::kOk);
    EXPECT_NE(ReadFile(path), (Bytes{'o', 'l', 'd'}));

    for (const int32_t format : {kRecordStreamsV5, kRecordStreamsV6}) {
        SCOPED_TRACE(format);
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(GetDocumentModel(*document.GetControl())->SaveToStorage(storage.Get(), format, 0), engine_result::kOk);
        EXPECT_TRUE(OpenRecordStream(storage.Get(), RecordStreamId::OfKind(record_stream_kind::kStoredTextBytes)));

        FiledDocument target;
        // Text that the load has to remove: if it added to the body instead of replacing it, the
        // comparison below would fail.
        target.InsertIntoBody(u"replaced");
        ASSERT_EQ(GetDocumentModel(*target.GetControl())->LoadFromStorage(storage.Get(), format, 0), engine_result::kOk);
        EXPECT_EQ(target.BodyText(), document.BodyText());
    }
}

TEST_F(RecordStreamBodyTest, ALoadThatFailsLeavesTheDocumentAsItWas) {
    FiledDocument document;
    document.InsertIntoBody(u"still here");
    CDocumentModel* model = GetDocumentModel(*document.GetControl());
    CNoteTable* notes = model->GetNoteTable(1);
    ASSERT_NE(notes, nullptr);
    // A note gives the table something to lose; the checks at the end want the same table object,
    // not an equal one, with that note still in it.
    ASSERT_GE(notes->AddNote(u"a"), 0);
    const std::u16string text = document.BodyText();

    // A settings stream without records, then a document record stream whose length runs past
    // its end.
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    plat::ComPtr<plat::IStream> settings = CreateRecordStream(storage.Get(), RecordStreamId::OfKind(0x00));
    ASSERT_TRUE(settings);
    ASSERT_EQ(WriteRecordBytes(settings.Get(), Bytes{4, 0, 0, 0}), 1);
    settings.Reset();
    plat::ComPtr<plat::IStream> stream = CreateRecordStream(storage.Get(), RecordStreamId::OfKind(0x10));
    ASSERT_TRUE(stream);
    // Read low byte first, the length is 0x40, that is 64 bytes, while the stream holds 6.
    const Bytes broken{0x40, 0, 0, 0, 0xA1, 0x40};
    ASSERT_EQ(WriteRecordBytes(stream.Get(), broken), 1);
    stream.Reset();

    EXPECT_EQ(model->LoadFromStorage(storage.Get(), kRecordStreamsV6, 0), engine_result::kBadData);
    EXPECT_EQ(document.BodyText(), text);
    EXPECT_EQ(model->GetNoteTable(0), notes);
    EXPECT_EQ(notes->Count(), 1u);
}

TEST_F(RecordStreamBodyTest, AFormatsOnlyLoadTakesThePageSetupOfAnEmptyDocument) {
    for (const int32_t format : {kRecordStreamsV5, kRecordStreamsV6}) {
        SCOPED_TRACE(format);
        FiledDocument source;
        CLayoutStyleSheet& sheet = *GetDocumentModel(*source.GetControl())->GetStyleSheet();
        CDocPageLayout layout{};
        CopyDocPageLayout(layout, sheet.DocPageLayout());
        layout.LeftMargin = 3100;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(GetDocumentModel(*source.GetControl())->SaveToStorage(storage.Get(), format, 0), engine_result::kOk);

        FiledDocument target;
        // With kLoadFormats the load must leave this text alone, where mode 0 would have put the
        // source's empty body in its place.
        target.InsertIntoBody(u"kept text");
        const std::u16string text = target.BodyText();
        CDocumentModel* model = GetDocumentModel(*target.GetControl());
        ASSERT_EQ(model->LoadFromStorage(storage.Get(), format, kLoadFormats), engine_result::kOk);
        EXPECT_EQ(model->GetStyleSheet()->DocPageLayout().LeftMargin, 3100);
        EXPECT_EQ(target.BodyText(), text);
    }
}

TEST_F(RecordStreamBodyTest, ARangeSaveOrAnUnknownLoadModeTouchesNothing) {
    FiledDocument document;
    document.InsertIntoBody(u"kept text");
    CDocumentModel* model = GetDocumentModel(*document.GetControl());
    plat::ComPtr<plat::IStorage> saved;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(saved.Out())));
    // A complete save, so the refusals below are due to the mode and not to the data.
    ASSERT_EQ(model->SaveToStorage(saved.Get(), kRecordStreamsV6, 0), engine_result::kOk);
    const std::u16string text = document.BodyText();

    constexpr uint32_t kSaveRange = 8;
    constexpr uint32_t kUnknownLoadMode = 1;
    for (const int32_t format : {kRecordStreamsV5, kRecordStreamsV6}) {
        SCOPED_TRACE(format);
        plat::ComPtr<plat::IStorage> target;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(target.Out())));
        // The refusal has to leave no stream behind, which is why the storage is listed afterwards
        // and must be empty.
        EXPECT_EQ(model->SaveRecordStreams(target.Get(), format, kSaveRange), engine_result::kOtherFailure);
        std::vector<plat::StatStg> elements;
        ASSERT_FALSE(plat::Failed(target->EnumElements(&elements)));
        EXPECT_TRUE(elements.empty());

        FiledDocument reader;
        reader.InsertIntoBody(u"other text");
        const std::u16string readerText = reader.BodyText();
        CDocumentModel* readerModel = GetDocumentModel(*reader.GetControl());
        EXPECT_EQ(readerModel->LoadRecordStreams(saved.Get(), format, kUnknownLoadMode), engine_result::kOtherFailure);
        EXPECT_EQ(readerModel->LoadFromStorage(saved.Get(), format, kUnknownLoadMode), engine_result::kOtherFailure);
        EXPECT_EQ(reader.BodyText(), readerText);
    }
    EXPECT_EQ(document.BodyText(), text);
}

// A macro data block: L, an 18-byte header and a body of one byte field.
Bytes MacroBlock(const Bytes& data, uint32_t extraLength) {
    // The 22 bytes are the 4 of the length and the 18 of the header. With three bytes of data the
    // block comes to 22 + 12 + 3 = 37 bytes, and the length counts all of them, its own four
    // included; an extraLength of 4 makes the block claim 41.
    Bytes block(22, 0x5A);
    // The data size goes into a single byte, so data may hold at most 255 bytes.
    const Bytes body{1, 0, 1, 0, 0, 0, 0, 0, static_cast<uint8_t>(data.size()), 0, 0, 0};
    block.insert(block.end(), body.begin(), body.end());
    block.insert(block.end(), data.begin(), data.end());
    const auto length = static_cast<uint32_t>(block.size()) + extraLength;
    // Low byte first: 37 is written as 0x25, 0, 0, 0 over the filler.
    for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    return block;
}

// A stream that is not there gives no bytes. At most 256 bytes are read, enough for the 37-byte
// block but not for comparing longer streams in full.
Bytes StreamBytes(plat::IStorage* storage, uint16_t kind) {
    plat::ComPtr<plat::IStream> stream = OpenRecordStream(storage, RecordStreamId::OfKind(kind));
    if (!stream) return {};
    Bytes bytes(256);
    uint32_t read = 0;
    EXPECT_FALSE(plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

TEST_F(RecordStreamBodyTest, MacroDataTravelsWithTheDocumentAndAShortBlockIsRefused) {
    constexpr uint16_t kMacroStream = 0x1D;
    for (const uint32_t missing : {0u, 4u}) {
        SCOPED_TRACE(missing);
        FiledDocument source;
        source.InsertIntoBody(u"with macros");
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(GetDocumentModel(*source.GetControl())->SaveToStorage(storage.Get(), kRecordStreamsV6, 0),
                  engine_result::kOk);
        EXPECT_TRUE(StreamBytes(storage.Get(), kMacroStream).empty()) << "no macros, no stream";
        const Bytes block = MacroBlock({'a', 'b', 'c'}, missing);
        // The macro stream is added by hand to an otherwise complete save, so the two rounds
        // differ only in the length the block claims.
        plat::ComPtr<plat::IStream> stream = CreateRecordStream(storage.Get(), RecordStreamId::OfKind(kMacroStream));
        ASSERT_TRUE(stream);
        ASSERT_EQ(WriteRecordBytes(stream.Get(), block), 1);
        stream.Reset();

        FiledDocument target;
        target.InsertIntoBody(u"kept text");
        const std::u16string text = target.BodyText();
        CDocumentModel* model = GetDocumentModel(*target.GetControl());
        if (missing != 0) {
            // The block is shorter than it says: the load fails and the open document stays.
            EXPECT_EQ(model->LoadFromStorage(storage.Get(), kRecordStreamsV6, 0), engine_result::kBadData);
            EXPECT_EQ(target.BodyText(), text);
            continue;
        }
        ASSERT_EQ(model->LoadFromStorage(storage.Get(), kRecordStreamsV6, 0), engine_result::kOk);
        plat::ComPtr<plat::IStorage> again;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(again.Out())));
        ASSERT_EQ(model->SaveToStorage(again.Get(), kRecordStreamsV6, 0), engine_result::kOk);
        // Compared byte for byte, header filler included, so the load and the save must carry the
        // block through unchanged.
        EXPECT_EQ(StreamBytes(again.Get(), kMacroStream), block);
    }
}

}  // namespace
}  // namespace vlk
