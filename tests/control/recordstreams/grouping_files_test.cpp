// The grouping-file names (stream kind 0x01), the external-character font paths (kind 0x06)
// and the printer-font styles of the record streams.

#include "control/recordstreams/grouping_files.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "control/records/packed_grouping_entry.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/font_paths.h"
#include "control/recordstreams/printer_font_styles.h"
#include "control/recordstreams/stream_of_kind.h"
#include "control/styles/font_table.h"
#include "control/styles/grouping_file_table.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

// Names are stored and resolved against the folder of this path, C:\docs.
constexpr char16_t kGroupingDocument[] = u"C:\\docs\\report.kls";

// A stream that cannot be opened counts as absent.
bool HasStreamKind(plat::IStorage* storage, uint16_t kind) {
    return static_cast<bool>(OpenRecordStream(storage, RecordStreamId::OfKind(kind)));
}

class GroupingFilesTest : public ::testing::Test {
protected:
    GroupingFilesTest() : table(CGroupingFileTable::Create(&document.control)) {
        files.SetDocumentPath(kGroupingDocument);
        EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    }

    // The checks here are EXPECT because ASSERT needs a function returning void. If the file is
    // not added, the id may stay 0 and the caller's own check fails next.
    uint16_t AddToDocument(const std::u16string& path) {
        uint16_t id = 0;
        EXPECT_EQ(table->AddFile(path, CGroupingFileTable::kRootId, id, true), 1);
        return id;
    }
    // A successful write also empties files, so a second call has nothing left to store.
    int32_t Write() {
        return WriteStreamOfKind(storage.Get(), record_stream_kind::kGroupingFiles,
                                 [&](plat::IStream* stream) { return files.WriteGroupingFiles(stream); });
    }
    // Reading goes into an object chosen by the caller, which shows that the names come from the
    // stream and not from the writer's memory.
    int32_t Read(CGroupingFiles& into) {
        return ReadStreamOfKind(storage.Get(), record_stream_kind::kGroupingFiles,
                                [&](plat::IStream* stream) { return into.ReadGroupingFiles(stream); });
    }
    // The body of the kind 0x01 stream, after its length word.
    void ReadBody(CRecordFields& fields, plat::GrowableBuffer& buffer) {
        plat::ComPtr<plat::IStream> stream =
            OpenRecordStream(storage.Get(), RecordStreamId::OfKind(record_stream_kind::kGroupingFiles));
        ASSERT_TRUE(stream);
        std::array<uint8_t, 4> length{};
        ASSERT_EQ(ReadRecordBytes(stream.Get(), length), 1);
        ASSERT_EQ(fields.Attach(&buffer, false), 1);
        int32_t result = 0;
        // The length word counts its own four bytes, so a stored 100 means a body of 96.
        const uint32_t bodyLength = plat::LoadLittle<uint32_t>(length.data()) - 4;
        ASSERT_EQ(fields.ReadBody(stream.Get(), bodyLength, &result), bodyLength);
    }

    // The table is created from document.control, so the document must be declared before it; the
    // table is then also destroyed first.
    test::TestDocument document;
    std::unique_ptr<CGroupingFileTable> table;
    CGroupingFiles files;
    plat::ComPtr<plat::IStorage> storage;
};

TEST_F(GroupingFilesTest, OneGroupedFileWritesTheHeaderAndItsEntry) {
    const uint16_t id = AddToDocument(u"C:\\docs\\part.kls");
    uint16_t number = 0;
    ASSERT_TRUE(files.NumberGroupingFile(*table, id, &number));
    EXPECT_EQ(number, 1);
    ASSERT_EQ(Write(), 1);
    EXPECT_EQ(files.Count(), 0u);

    auto buffer = plat::GrowableBuffer::Create();
    CRecordFields fields;
    ReadBody(fields, *buffer);
    ASSERT_EQ(fields.FieldCount(), 2);
    // Field 0 holds a header entry with one 16-bit word behind it, hence the 2 extra bytes. The
    // file's own entry is in field 1.
    std::array<uint8_t, kGroupingEntrySize + 2> field0{};
    ASSERT_EQ(fields.UnitCount(0), field0.size());
    ASSERT_EQ(fields.GetField(0, 0, field0.size(), field0), field0.size());
    const GroupingEntry header = ReadGroupingEntry(std::span(field0).first<kGroupingEntrySize>());
    EXPECT_EQ(header.type, 2);
    EXPECT_EQ(header.reference, 0xFFFF);
    EXPECT_EQ(header.counts[0], 1);
    EXPECT_EQ(header.flag, 1);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(field0.data() + kGroupingEntrySize), 1);
    std::array<uint8_t, kGroupingEntrySize> field1{};
    ASSERT_EQ(fields.GetField(1, 0, field1.size(), field1), field1.size());
    // Stored relative to the document's folder.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ReadGroupingEntry(field1).path.data())), "part.kls");

    CGroupingFiles loaded;
    // The document is loaded under another folder, so the stored part.kls must resolve to
    // D:\moved\part.kls and not to its old place.
    loaded.SetDocumentPath(u"D:\\moved\\report.kls");
    ASSERT_EQ(Read(loaded), 1);
    // PathOf gives null for a number without a file, so this check has to come before the pointer
    // is read.
    ASSERT_NE(loaded.PathOf(1), nullptr);
    EXPECT_EQ(*loaded.PathOf(1), u"D:\\moved\\part.kls");

    test::TestDocument second;
    auto target = CGroupingFileTable::Create(&second.control);
    uint16_t targetId = 0;
    // Registering moves the file into the target table: afterwards number 1 no longer has a path
    // in loaded.
    ASSERT_TRUE(loaded.RegisterGroupingFile(1, *target, CGroupingFileTable::kRootId, &targetId));
    std::u16string path;
    ASSERT_TRUE(target->GetPathText(targetId, path));
    EXPECT_EQ(path, u"D:\\moved\\part.kls");
    EXPECT_EQ(loaded.PathOf(1), nullptr);
}

TEST_F(GroupingFilesTest, AnEmptyTableDeletesTheStream) {
    uint16_t number = 0;
    ASSERT_TRUE(files.NumberGroupingFile(*table, AddToDocument(u"C:\\elsewhere\\a.kls"), &number));
    ASSERT_EQ(Write(), 1);
    ASSERT_TRUE(HasStreamKind(storage.Get(), record_stream_kind::kGroupingFiles));
    // The first write emptied files, so this one finds no names and removes the stream instead of
    // leaving the old names in it.
    ASSERT_EQ(Write(), 1);
    EXPECT_FALSE(HasStreamKind(storage.Get(), record_stream_kind::kGroupingFiles));
}

TEST_F(GroupingFilesTest, TheHundredAndFirstFileIsRefusedAndCounted) {
    uint16_t number = 0;
    for (int i = 0; i < 100; ++i) {
        // The two letters make 100 different names: i = 0 gives Aa, 26 gives Ab and 99 gives Vd. A
        // repeated name could get its earlier number back and the limit would not be reached.
        ASSERT_TRUE(files.NumberGroupingFile(
            *table, AddToDocument(u"C:\\f\\" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26)),
            &number));
    }
    EXPECT_EQ(number, 100);
    const uint16_t last = AddToDocument(u"C:\\f\\last");
    // A refusal leaves the count at 100 and adds one to a separate counter, which lets a caller
    // learn how many files were left out.
    EXPECT_FALSE(files.NumberGroupingFile(*table, last, &number));
    EXPECT_EQ(files.RefusedFiles(), 1u);
    EXPECT_EQ(files.Count(), 100u);
    // A file numbered already keeps its number.
    ASSERT_TRUE(files.NumberGroupingFile(*table, 1, &number));
    EXPECT_EQ(number, 1);
}

TEST_F(GroupingFilesTest, DamagedStreamsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A length of 3 is less than the word that holds it, and 3 - 4 would wrap to a huge unsigned
    // body size. A length of 200 asks for 196 body bytes where 2 follow.
    const Case cases[] = {
        {"length cut short", {9, 0}},
        {"length below its own size", {3, 0, 0, 0}},
        {"body past the stream", {200, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_test::StreamFixture fixture(c.bytes);
        CGroupingFiles loaded;
        EXPECT_EQ(loaded.ReadGroupingFiles(fixture.Stream()), -2);
        EXPECT_EQ(loaded.Count(), 0u);
    }
}

// A path that was never set has a null text, and a string must not be built from a null pointer,
// so null becomes an empty string.
std::u16string FontPathText(const CWString& text) {
    return text.GetText() == nullptr ? std::u16string()
                                     : std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

// The stream is two blocks of 256 bytes, padded with zeros. A name must stay under 256 bytes: a
// longer first name would run into the second block, and a longer second one past the end of the
// vector.
std::vector<uint8_t> FontPathBlocks(const std::string& first, const std::string& second) {
    std::vector<uint8_t> bytes(512);
    std::copy(first.begin(), first.end(), bytes.begin());
    std::copy(second.begin(), second.end(), bytes.begin() + 256);
    return bytes;
}

TEST(FontPaths, BlocksNameTheExternalCharacterFonts) {
    CFontTable fonts(nullptr);
    {
        record_test::StreamFixture fixture(FontPathBlocks("", "gaiji\\half.fnt"));
        // An empty block stays an empty path and is not turned into the document's folder, while
        // the relative name is joined to it.
        ASSERT_EQ(ReadFontPaths(fixture.Stream(), &fonts, u"C:\\docs\\a.kls"), 1);
        EXPECT_EQ(FontPathText(fonts.GetExtCharFontPath()), u"");
        EXPECT_EQ(FontPathText(fonts.GetExtCharFontPath2()), u"C:\\docs\\gaiji\\half.fnt");
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        CFontTable* table;
        int32_t expected;
    };
    std::vector<uint8_t> shortStream = FontPathBlocks("C:\\full.fnt", "");
    // 300 bytes hold the first block whole and 44 bytes of the second.
    shortStream.resize(300);
    // In code page 932 the byte 0x81 opens a two-byte character, and the zero after it cannot
    // complete one.
    const Case cases[] = {
        {"second block cut short", shortStream, &fonts, -2},
        {"not code page 932", FontPathBlocks("C:\\full.fnt", "\x81"), &fonts, -18},
        {"no font table", FontPathBlocks("C:\\full.fnt", ""), nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_test::StreamFixture fixture(c.bytes);
        EXPECT_EQ(ReadFontPaths(fixture.Stream(), c.table, u""), c.expected);
        // The first block is readable in each case, yet the table keeps its empty path, so a
        // failure in the second block must not leave the first one applied.
        EXPECT_EQ(FontPathText(fonts.GetExtCharFontPath()), u"");
    }
}

// The empty class gives these tests a suite name of their own while they use the style sheet of
// the base.
class PrinterFontStylesTest : public style_test::StyleSheetTest {};

TEST_F(PrinterFontStylesTest, AStyleIsMadeOnceAndNumbered) {
    CPrinterFontStyles styles;
    // The 0 means that the style is not a printer font. This call also does the pass's one lookup,
    // before style 3 exists, which is why the number of that style is still 0 further down.
    EXPECT_EQ(styles.PrinterFontNumber(Sheet(), 1), 0);
    uint16_t id = 0;
    ASSERT_TRUE(styles.PrinterFontStyle(Sheet(), 3, &id));
    uint16_t found = 0;
    ASSERT_NE(Sheet().GetTextStyleByName(u"ﾌﾟﾘﾝﾀﾌｫﾝﾄ3", &found, nullptr), 0);
    EXPECT_EQ(found, id);
    // The count is taken after the style was made, so an equal count later proves that the second
    // request added nothing.
    const size_t count = Sheet().GetTextStyleCount();
    uint16_t again = 0;
    ASSERT_TRUE(styles.PrinterFontStyle(Sheet(), 3, &again));
    EXPECT_EQ(again, id);
    EXPECT_EQ(Sheet().GetTextStyleCount(), count);
    EXPECT_FALSE(styles.PrinterFontStyle(Sheet(), 5, &again));

    // The styles that exist are looked up once a pass.
    EXPECT_EQ(styles.PrinterFontNumber(Sheet(), id), 0);
    // Clear starts a new pass, and the next call looks the styles up again and finds number 3.
    styles.Clear();
    EXPECT_EQ(styles.PrinterFontNumber(Sheet(), id), 3);
}

}  // namespace
}  // namespace vlk
