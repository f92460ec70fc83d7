// Merge-data files read as print merge reads them: what kind of merge file each is, its field
// names and its records, for documents of versions 4 to 6 (plain, edited and merge tables), text
// files, address books and calculation tables, and the refusals of damaged or unusable ones.

#include "control/mergedata/merge_source_reads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/mergedata/merge_field_splitter.h"
#include "control/mergedata/merge_source.h"
#include "control/records/record_stream_name.h"
#include "control/textstore/segment_stream.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/mergedata/merge_source_fixture.h"

namespace vlk {
namespace {

namespace rsk = record_stream_kind;
using test_support::LengthPrefixed;
using test_support::MergeDocumentSpec;

// A string rather than a single unit, so that it can be joined to a field with +.
const std::u16string kSep(1, kFieldSeparator);

// Fields joined by the field separator, each record ended by one.
std::u16string Fields(std::initializer_list<std::u16string_view> fields) {
    std::u16string out;
    for (const std::u16string_view field : fields) out += std::u16string(field) + kSep;
    return out;
}

// Keys are taken to run from 0 without gaps: the loop ends at the first key for which the store
// has nothing.
std::vector<std::u16string> Records(const CMergeRecordStore& store) {
    std::vector<std::u16string> records;
    for (int32_t key = 0; store.Record(key); ++key) records.emplace_back(*store.Record(key));
    return records;
}

// Old-format text of fields each ended by a paragraph end (0xFE 0x41).
std::vector<uint8_t> OldText(std::initializer_list<std::string_view> fields) {
    std::vector<uint8_t> bytes;
    // OldText({"x", "y"}) gives the six bytes 78 FE 41 79 FE 41, so a field of one letter makes a
    // piece of 3 bytes, the length used in the piece tables below.
    for (const std::string_view field : fields) {
        bytes.insert(bytes.end(), field.begin(), field.end());
        bytes.push_back(0xFE);
        bytes.push_back(0x41);
    }
    return bytes;
}

MergeDocumentSpec Document(uint16_t version, std::vector<uint8_t> text) {
    MergeDocumentSpec spec;
    spec.version = version;
    spec.streams[rsk::kStoredTextBytes] = LengthPrefixed(text);
    return spec;
}

class MergeSourceReadsTest : public ::testing::Test {
protected:
    // Opens the path anew and reads it into store_, where a test finds the records. The count goes
    // both ways: it brings in the fields per record, and a source that knows its own number
    // replaces it.
    int32_t ReadRecords(const std::u16string& path, bool commaMode, uint32_t& count, MergeConvertedPair pair = {},
                        const MergeTableOptions& options = {}) {
        const int32_t result = ReadMergeRecords(files_.Open(path), commaMode, count, store_, pair, options, classes_);
        // The pair is this function's own copy, so handles that the read puts in it can be
        // released only here.
        pair.Release();
        return result;
    }

    test::MergeFiles files_;
    // The conversion library's real answers, so the class in each written file decides how it is
    // read.
    IMergeFileClasses& classes_ = ConversionLibraryFileClasses();
    CMergeRecordStore store_;
};

TEST_F(MergeSourceReadsTest, EachKindOfFileHasItsMergeFileAnswer) {
    // Stream 0x1F makes a document a merge table: without it the answer falls from kTable to
    // kDocument, whereas a table that lacks only its stored text still counts as a table.
    MergeDocumentSpec noTable = test_support::SampleMergeTableDocument();
    noTable.streams.erase(0x1F);
    MergeDocumentSpec textless = test_support::SampleMergeTableDocument();
    textless.streams.erase(rsk::kStoredTextBytes);
    // Copied after 0x1F was erased, so it differs from the kDocument case in its version alone.
    MergeDocumentSpec version9 = noTable;
    version9.version = 9;
    const struct {
        std::u16string path;
        int32_t answer;
    } cases[] = {
        {files_.WriteBytes("plain.txt", "A,B\r\n"), merge_file_check::kText},
        {files_.WriteBytes("page.rtf", "{\\rtf1 x}"), merge_file_check::kUnusable},
        {files_.WriteDocument("table.qbw", test_support::SampleMergeTableDocument()), merge_file_check::kTable},
        {files_.WriteDocument("textless.qbw", textless), merge_file_check::kTable},
        {files_.WriteDocument("plain.qbw", noTable), merge_file_check::kDocument},
        {files_.WriteDocument("five.qaw", Document(5, OldText({"x"}))), merge_file_check::kDocument},
        {files_.WriteDocument("nine.qbw", version9), merge_file_check::kUnusable},
        {files_.WriteTable("book.adr", plat::kAddressBookClass, "N\r\n"), merge_file_check::kTable},
        {files_.WriteTable("sheet.clc", plat::kCalcTableClass, "N\r\n"), merge_file_check::kCalcTable},
        {files_.Path("missing.txt"), merge_file_check::kUnusable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckMergeFile(c.path, classes_), c.answer) << std::string(c.path.begin(), c.path.end());
    }
}

TEST_F(MergeSourceReadsTest, AMergeTableSplitsItsTextByItsFieldCount) {
    const std::u16string path = files_.WriteDocument("table.qbw", test_support::SampleMergeTableDocument());
    uint32_t count = 7;  // the table's count replaces the caller's
    ASSERT_EQ(ReadRecords(path, false, count), 1);
    EXPECT_EQ(count, 3u);
    // The six values are cut after every third. Had the caller's 7 been used, they could not have
    // formed two full records.
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"1", u"2", u"3"}), Fields({u"4", u"5", u"6"})}));

    std::u16string names;
    uint32_t named = 0;
    MergeConvertedPair none;
    ASSERT_EQ(ReadMergeFieldNames(&names, files_.Open(path), named, none, {}, classes_), 1);
    EXPECT_EQ(named, 3u);
    EXPECT_EQ(names, Fields({u"A", u"B", u"C"}));

    uint32_t info = 0;
    EXPECT_EQ(GetMergeSourceInfo(files_.Open(path), info, none, {}, classes_), merge_file_check::kTable);
    // The number of fields, not of records, of which this table has two.
    EXPECT_EQ(info, 3u);
}

TEST_F(MergeSourceReadsTest, DocumentsOfVersions5And6AreReadPlainOrThroughTheirEdits) {
    // Without an edit list the text is read from offset 4 of its stream; without a record length
    // it is one record.
    uint32_t count = 0;
    ASSERT_EQ(ReadRecords(files_.WriteDocument("five.qaw", Document(5, OldText({"x", "y"}))), false, count), 1);
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"x", u"y"})}));

    // The edited form: main pieces "a FE41" and "b FE41", the second replaced by the appended
    // piece "c FE41".
    MergeDocumentSpec edited = Document(6, OldText({"a", "b"}));
    // A 16-bit piece count, then for each piece its 16-bit length and a zero word. {3, 3} gives 02
    // 00, 03 00 00 00, 03 00 00 00, with the length prefix put before it.
    const auto pieceTable = [](std::vector<uint16_t> lengths) {
        std::vector<uint8_t> content;
        plat::LittleEndianAppender out(content);
        out.Append(static_cast<uint16_t>(lengths.size()));
        for (const uint16_t length : lengths) {
            out.Append(length);
            out.Append(uint16_t{0});
        }
        return LengthPrefixed(content);
    };
    edited.streams[rsk::kMainSegments] = pieceTable({3, 3});
    edited.streams[rsk::kAddedSegments] = pieceTable({3});
    // Four little-endian 16-bit words: main piece 1, one piece replaced, first added piece 0, one
    // piece added. Reading order is then main piece 0, "a", followed by added piece 0, "c".
    edited.streams[rsk::kEditList] = LengthPrefixed({1, 0, 1, 0, 0, 0, 1, 0});
    edited.streams[rsk::kAddedTextBytes] = LengthPrefixed(OldText({"c"}));
    // Two fields to a record, so both pieces land in the same one.
    count = 2;
    ASSERT_EQ(ReadRecords(files_.WriteDocument("edited.qbw", edited), false, count), 1);
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"a", u"c"})}));

    // A text that ends inside an item is bad data; what came before it is kept.
    std::vector<uint8_t> cut = OldText({"x", "y"});
    // The item gives its length as 0x0010, 16 bytes, but the text stops after these 4.
    for (const uint8_t byte : {0x1F, 0x00, 0x10, 0x00}) cut.push_back(byte);
    count = 0;
    EXPECT_EQ(ReadRecords(files_.WriteDocument("cut.qaw", Document(5, cut)), false, count), -2);
    // The failure does not empty the store, so a caller has to go by the result and not by the
    // records it finds.
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"x", u"y"})}));

    // An edit list without its piece tables cannot be indexed.
    MergeDocumentSpec broken = Document(5, OldText({"a"}));
    // The presence of the list is enough to choose the edited form, even though it names no edits,
    // and that form needs both piece tables.
    broken.streams[rsk::kEditList] = LengthPrefixed({});
    EXPECT_EQ(ReadRecords(files_.WriteDocument("broken.qaw", broken), false, count), kMergePieceIndexFailed);
}

// A "DocumentText" segment stream: segment 0 in the "Text" form with the units, or in the "QLST"
// form listing further segments, each holding some of the units.
std::vector<uint8_t> DocumentTextStream(std::u16string_view units, bool listed) {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> stream;
    EXPECT_EQ(storage->CreateStream(u"DocumentText", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                    stream.Out()),
              plat::S_OK);
    {
        // The writer lives in its own block and is detached before the finished stream is read
        // back below.
        CSegmentStream segments;
        EXPECT_TRUE(segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode));
        EXPECT_TRUE(segments.CreateSegment(0));
        const auto count = static_cast<uint32_t>(units.size());
        if (!listed) {
            // The form's tag, a version tag and the number of units; the units follow in the same
            // segment.
            const uint32_t head[] = {plat::FourCharTag("Text"), plat::FourCharTag("V.01"), count};
            EXPECT_EQ(segments.WriteU32s(head, 3), 3u);
            EXPECT_EQ(segments.WriteUnits(units.data(), count), count);
        } else {
            const uint32_t half = count / 2;
            // After the tags comes the number of listed segments, then a unit count and a segment
            // id for each: the first half in segment 5, the rest in segment 3. The ids fall while
            // the text goes forward, so a reader must follow the list and not the order of the
            // ids.
            const uint32_t head[] = {plat::FourCharTag("QLST"), plat::FourCharTag("V.01"), 2, half, 5, count - half, 3, 1};
            EXPECT_EQ(segments.WriteU32s(head, 8), 8u);
            // The list segment is ended before the segments it names are created.
            segments.EndSegment();
            for (const auto& [id, part] : {std::pair{5u, units.substr(0, half)}, std::pair{3u, units.substr(half)}}) {
                EXPECT_TRUE(segments.CreateSegment(id));
                EXPECT_EQ(segments.WriteUnits(part.data(), static_cast<uint32_t>(part.size())), part.size());
                segments.EndSegment();
            }
        }
        EXPECT_TRUE(segments.Detach(true));
    }
    plat::StatStg stat;
    EXPECT_EQ(stream->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    // Writing moved the stream's position, so it is set back to the start before the whole stream
    // is copied.
    EXPECT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    return bytes;
}

TEST_F(MergeSourceReadsTest, DocumentsOfVersions7And8AreReadFromTheirTextSegments) {
    // Ten units, so the listed form cuts it into "ab\rcd" and "\re\tf\r". The end of the second
    // paragraph thus lies in the other segment, and the record "cd" comes out right only if
    // reading carries on across the cut.
    const std::u16string text = u"ab\rcd\re\tf\r";
    for (const bool listed : {false, true}) {
        MergeDocumentSpec spec;
        spec.version = listed ? 8 : 7;
        spec.namedStreams[u"DocumentText"] = DocumentTextStream(text, listed);
        uint32_t count = 1;  // a paragraph a record
        ASSERT_EQ(ReadRecords(files_.WriteDocument(listed ? "eight.qkd" : "seven.qkd", spec), false, count), 1);
        // The tab stays inside its field, and the last paragraph end adds no empty record after
        // it.
        EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"ab"}), Fields({u"cd"}), Fields({u"e\tf"})}))
            << listed;
    }
}

// An in-text item that the text ends inside, or one longer than the reader's window, is damage:
// the read fails as a damaged element of the byte sources does, in either form of the stream.
TEST_F(MergeSourceReadsTest, ADamagedElementOfTheTextSegmentsIsBadData) {
    std::u16string cut = u"ab\r";
    cut += std::u16string{0x1C, 0, 50, 0};  // an item of 50 units of which 4 are there
    // All of the item is there, 4 head units and 296 more, so only its size against the window can
    // make the read fail.
    std::u16string tooLong = u"ab\r";
    tooLong += std::u16string{0x1C, 0, 300, 0} + std::u16string(296, u'x');  // whole, but 300 units
    // In the listed form the cut text of 7 units is divided after 3, so the damaged item starts
    // the second segment. The long one, 303 units divided after 151, runs across both segments.
    for (const bool listed : {false, true}) {
        for (const std::u16string& text : {cut, tooLong}) {
            MergeDocumentSpec spec;
            spec.version = 8;
            spec.namedStreams[u"DocumentText"] = DocumentTextStream(text, listed);
            uint32_t count = 1;
            EXPECT_EQ(ReadRecords(files_.WriteDocument("damaged.qkd", spec), false, count), -2)
                << listed << " " << text.size();
        }
    }
}

TEST_F(MergeSourceReadsTest, RefusedSourcesChangeNothing) {
    MergeDocumentSpec longSeparator = test_support::SampleMergeTableDocument();
    // A separator of four characters is what gets this table refused with -32; the other tables
    // here keep the sample's own stream.
    longSeparator.streams[0x1F] = test_support::MergeTableStreamBytes({{"A"}, std::nullopt, "||||"});
    MergeDocumentSpec textless = test_support::SampleMergeTableDocument();
    textless.streams.erase(rsk::kStoredTextBytes);
    const struct {
        std::u16string path;
        int32_t result;
    } cases[] = {
        {files_.WriteDocument("four.qgw", Document(4, OldText({"x"}))), -21},
        {files_.WriteDocument("three.qfw", Document(3, OldText({"x"}))), -21},
        {files_.WriteDocument("long.qbw", longSeparator), -32},
        {files_.WriteBytes("page.rtf", "{\\rtf1 x}"), -32},
        {files_.WriteDocument("textless.qbw", textless), 1},
    };
    // The last case is not a refusal: a table without text reads with result 1 and simply has no
    // records, so the empty store is right for it as well.
    for (const auto& c : cases) {
        uint32_t count = 0;
        EXPECT_EQ(ReadRecords(c.path, false, count), c.result) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(store_.Count(), 0u);
    }
    std::u16string names;
    uint32_t count = 0;
    MergeConvertedPair none;
    // There is neither a place for the names nor a file here, and the answer is -34, a code of its
    // own apart from the -1 for a source without names.
    EXPECT_EQ(ReadMergeFieldNames(nullptr, plat::kNoHandle, count, none, {}, classes_), -34);
    EXPECT_EQ(ReadMergeFieldNames(&names, files_.Open(files_.WriteBytes("t.txt", "A\r\n")), count, none, {}, classes_),
              -1)
        << "a text file has no field names";
}

TEST_F(MergeSourceReadsTest, TextFilesAreReadAsCommaSeparatedRecords) {
    // The text file is read with two fields to a record, the number that CountTextFields finds for
    // the same file below.
    uint32_t count = 2;
    ASSERT_EQ(ReadRecords(files_.WriteBytes("data.csv", "A,B\r\nC,D\r\n"), true, count), 1);
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"A", u"B"}), Fields({u"C", u"D"})}));
    uint32_t fields = 0;
    EXPECT_EQ(CountTextFields(files_.Open(files_.Path("data.csv")), fields, classes_), 1);
    EXPECT_EQ(fields, 2u);
    EXPECT_EQ(CountTextFields(files_.Open(files_.WriteDocument("t.qbw", test_support::SampleMergeTableDocument())),
                              fields, classes_),
              -32);
    // A refusal sets the count to 0 and does not leave the 2 of the call before.
    EXPECT_EQ(fields, 0u);
}

TEST_F(MergeSourceReadsTest, AddressBooksAndCalculationTablesAreReadThroughTheirConvertedPair) {
    // The first row holds the field names, so the records start with Ann.
    const std::u16string book = files_.WriteTable("book.adr", plat::kAddressBookClass, "Name,Tel\r\nAnn,1\r\nBob,2\r\n");
    uint32_t count = 0;
    ASSERT_EQ(ReadRecords(book, false, count), 1);
    // The 0 passed in was replaced by the number of columns, Name and Tel.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"Ann", u"1"}), Fields({u"Bob", u"2"})}));

    std::u16string names;
    // Empty at first. The names read fills it, the records read then takes the same pair, and it
    // is released only after both.
    MergeConvertedPair pair;
    ASSERT_EQ(ReadMergeFieldNames(&names, files_.Open(book), count, pair, {}, classes_), 1);
    EXPECT_EQ(names, Fields({u"Name", u"Tel"}));
    // The pair made stays with the caller for the next read.
    ASSERT_NE(pair.names, plat::kNoHandle);
    ASSERT_EQ(ReadMergeRecords(files_.Open(book), false, count, store_, pair, {}, classes_), 1);
    EXPECT_EQ(store_.Count(), 2u);
    pair.Release();

    // Half a pair is refused.
    MergeConvertedPair half{12345, plat::kNoHandle};
    // One handle set and the other missing. The two reads refuse this with different codes, -1 for
    // the names and -32 for the records.
    EXPECT_EQ(ReadMergeFieldNames(&names, files_.Open(book), count, half, {}, classes_), -1);
    EXPECT_EQ(ReadMergeRecords(files_.Open(book), false, count, store_, half, {}, classes_), -32);

    const std::u16string sheet = files_.WriteTable("sheet.clc", plat::kCalcTableClass, "x\r\nK,V\r\na,1\r\nb,2\r\nc,3\r\n");
    // Rows 2 to 4, the first of them a title row: "K,V" gives the names, "a,1" and "b,2" are the
    // records, and "x" and "c,3" fall outside the range.
    const MergeTableOptions range{u"2:4", true};
    ASSERT_EQ(ReadRecords(sheet, false, count, {}, range), 1);
    EXPECT_EQ(Records(store_), (std::vector<std::u16string>{Fields({u"a", u"1"}), Fields({u"b", u"2"})}));
    uint32_t info = 0;
    MergeConvertedPair none;
    // CheckMergeFile, which takes no options, answers kCalcTable for this class; here the missing
    // range makes the sheet unusable.
    EXPECT_EQ(GetMergeSourceInfo(files_.Open(sheet), info, none, {}, classes_), merge_file_check::kUnusable)
        << "no range";
    EXPECT_EQ(GetMergeSourceInfo(files_.Open(sheet), info, none, range, classes_), merge_file_check::kCalcTable);
    // The two columns K and V.
    EXPECT_EQ(info, 2u);
    // The pair was made for a range with a title row, so it is given up before the next read,
    // whose options say there is none.
    none.Release();
    EXPECT_EQ(ReadMergeFieldNames(&names, files_.Open(sheet), count, none, {u"2:4", false}, classes_), -1)
        << "without a title row there are no names";
}

}  // namespace
}  // namespace vlk
