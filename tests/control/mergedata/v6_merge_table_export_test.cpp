// Version-6 merge tables checked and written out as comma-separated text, by document handle and
// by path: the lines of names and records, the field count capped at 999, a table without text,
// characters of the old format, passwords, missing files and targets that cannot be written.

#include "control/mergedata/v6_merge_table_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/mergedata/v6_merge_table_file.h"
#include "control/records/record_stream_name.h"
#include "platform/util/file_io.h"
#include "tests/control/mergedata/merge_source_fixture.h"

namespace vlk {
namespace {

namespace rsk = record_stream_kind;
namespace answer = v6_merge_answer;
using test_support::MergeDocumentSpec;

// Converts documents written under files_ through the handle interface and keeps what the writer
// hands out, so that a test can compare whole outputs byte for byte.
class V6MergeTableExportTest : public ::testing::Test {
protected:
    // The comma-separated text of a document: the conversion's result and the bytes.
    int32_t Convert(const MergeDocumentSpec& spec, std::string& csv) {
        // The counter gives each call its own file name, so a test can convert several documents
        // without one being written over another.
        const std::u16string path = files_.WriteDocument("table-" + std::to_string(++made_) + ".qbw", spec);
        // Emptied first, so that text from an earlier call cannot pass for this one's and a
        // refused conversion shows up as an empty string.
        csv.clear();
        return ConvertV6MergeTable(
            files_.Open(path),
            [&csv](std::span<const uint8_t> bytes) {
                // Appending lets the text arrive in any number of pieces; returning true tells the
                // conversion to go on.
                csv.append(bytes.begin(), bytes.end());
                return true;
            },
            classes_);
    }
    std::string FileText(const std::string& name) {
        std::vector<uint8_t> bytes;
        // A failed read gives a text that no expected table equals, so a comparison fails visibly
        // instead of matching an empty file.
        if (plat::ReadWholeFile(files_.LocalPath(name), 1 << 20, false, bytes) != 0) return "<unreadable>";
        return std::string(bytes.begin(), bytes.end());
    }

    test::MergeFiles files_;
    IMergeFileClasses& classes_ = ConversionLibraryFileClasses();
    int made_ = 0;
};

TEST_F(V6MergeTableExportTest, TheNamesLineAndTheRecordsEndWithCrLf) {
    std::string csv;
    ASSERT_EQ(Convert(test_support::SampleMergeTableDocument(), csv), 1);
    EXPECT_EQ(csv, "A,B,C\r\n1,2,3\r\n4,5,6\r\n");

    MergeDocumentSpec textless = test_support::SampleMergeTableDocument();
    // Without the stored text the definition alone still makes a table: the answer stays 1 and
    // only the names line is written.
    textless.streams.erase(rsk::kStoredTextBytes);
    ASSERT_EQ(Convert(textless, csv), 1);
    EXPECT_EQ(csv, "A,B,C\r\n");
}

TEST_F(V6MergeTableExportTest, AFieldCountAbove999BreaksLinesAfter999Fields) {
    MergeDocumentSpec wide;
    std::vector<std::string> names;
    // All 1200 names are really stored and the count says 1200 as well, so the cut to 999 comes
    // from the reader and not from a short stream.
    for (int i = 0; i < 1200; ++i) names.push_back("F" + std::to_string(i));
    wide.streams[0x1F] = test_support::MergeTableStreamBytes({names, uint16_t{1200}});
    std::vector<uint8_t> text;
    // Each value is one letter closed by the bytes FE 41, which end a field. 1000 values fill one
    // line of 999 and leave one over.
    for (int i = 0; i < 1000; ++i) {
        text.push_back('x');
        text.push_back(0xFE);
        text.push_back(0x41);
    }
    wide.streams[rsk::kStoredTextBytes] = test_support::LengthPrefixed(text);
    std::string csv;
    ASSERT_EQ(Convert(wide, csv), 1);
    // The generated names hold neither commas nor line breaks, so the first CR LF ends the names
    // line, and its commas number one less than its fields: 999 - 1 = 998.
    const size_t firstEnd = csv.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.begin() + static_cast<std::ptrdiff_t>(firstEnd), ','), 998);
    EXPECT_TRUE(csv.substr(firstEnd).starts_with("\r\nx,x,")) << "the records follow the 999 names";
    // The thousandth value opens a line that is never filled, so it keeps the comma that follows a
    // field inside a line and gets no CR LF.
    EXPECT_TRUE(csv.ends_with("\r\nx,")) << "999 values and then the thousandth";
}

TEST_F(V6MergeTableExportTest, OldFormatCharactersKeepTheirCodePage932Bytes) {
    MergeDocumentSpec spec;
    spec.streams[0x1F] = test_support::MergeTableStreamBytes({{"N"}});
    // FD84, a kanji, the merge table's in-field separator, a tab, and FE50.
    spec.streams[0x1F] = test_support::MergeTableStreamBytes({{"N"}, std::nullopt, "|"});
    const std::vector<uint8_t> text = {0xFD, 0x84, 0x88, 0x9F, '|', 0x09, 0xFE, 0x50, 0xFE, 0x41};
    spec.streams[rsk::kStoredTextBytes] = test_support::LengthPrefixed(text);
    std::string csv;
    ASSERT_EQ(Convert(spec, csv), 1);
    // Traced through: FD 84 becomes 84 AA, 88 9F stays, the separator | becomes a space, the tab
    // stays and FE 50 becomes 81 A5. The closing FE 41 ends the only field of the table and with
    // it the line, hence CR LF and no comma.
    EXPECT_EQ(csv, "N\r\n\x84\xAA\x88\x9F \t\x81\xA5\r\n");
}

TEST_F(V6MergeTableExportTest, DocumentsWithoutAMergeTableAreRefused) {
    MergeDocumentSpec noTable = test_support::SampleMergeTableDocument();
    noTable.streams.erase(0x1F);
    MergeDocumentSpec five = test_support::SampleMergeTableDocument();
    five.version = 5;
    MergeDocumentSpec noDefinition = test_support::SampleMergeTableDocument();
    // A four-byte length and sixteen zero bytes: the stream exists, unlike in noTable, but the one
    // entry it has room for is of type 0 and not a definition.
    noDefinition.streams[0x1F] = std::vector<uint8_t>(4 + 16, 0);
    std::string csv;
    for (const MergeDocumentSpec& spec : {noTable, five, noDefinition}) {
        EXPECT_EQ(Convert(spec, csv), -21);
        // The refusal has to come before the first byte is handed out, because a caller could not
        // take back a names line already written.
        EXPECT_TRUE(csv.empty());
    }
    // The check gives the same answers as the conversion, 1 and -21, without needing anywhere to
    // write.
    EXPECT_EQ(CheckV6MergeTable(files_.Open(files_.WriteDocument("t.qbw", test_support::SampleMergeTableDocument())),
                                classes_),
              1);
    EXPECT_EQ(CheckV6MergeTable(files_.Open(files_.WriteDocument("n.qbw", noTable)), classes_), -21);
    // A file that is no document at all gets the same answer as a document without a merge table.
    EXPECT_EQ(CheckV6MergeTable(files_.Open(files_.WriteBytes("n.txt", "1,2\r\n")), classes_), -21);
}

TEST_F(V6MergeTableExportTest, FilesByPathAnswerPasswordsMissingFilesAndTargets) {
    MergeDocumentSpec locked = test_support::SampleMergeTableDocument();
    locked.password = u"secret";
    MergeDocumentSpec noTable = test_support::SampleMergeTableDocument();
    noTable.streams.erase(0x1F);
    const std::u16string table = files_.WriteDocument("table.qbw", test_support::SampleMergeTableDocument());
    const std::u16string lockedPath = files_.WriteDocument("locked.qbw", locked);
    const std::u16string plain = files_.WriteDocument("plain.qbw", noTable);
    const std::u16string missing = files_.Path("missing.qbw");

    EXPECT_EQ(CheckV6MergeFilePassword(lockedPath), 1);
    EXPECT_EQ(CheckV6MergeFilePassword(table), 0);
    // A missing file answers 0 just as an unlocked one does, so 0 does not prove that the file
    // exists; CheckV6MergeFile tells the two apart with kNotFound.
    EXPECT_EQ(CheckV6MergeFilePassword(missing), 0);
    EXPECT_EQ(CheckV6MergeFilePassword(u""), answer::kArgumentRefused);

    const struct {
        std::u16string path;
        std::u16string password;
        int32_t answer;
    } checks[] = {
        {table, u"", answer::kDone},
        {lockedPath, u"wrong", answer::kWrongPassword},
        {lockedPath, u"secret", answer::kDone},
        {plain, u"", answer::kNotMergeTable},
        {missing, u"", answer::kNotFound},
        {table, std::u16string(kMaxMergePasswordUnits + 1, u'x'), answer::kArgumentRefused},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(CheckV6MergeFile(c.path, c.password, classes_), c.answer) << c.answer;
    }

    // The locked document yields the same text as the unlocked sample, and the file written here
    // is the one the failing calls below must leave alone.
    EXPECT_EQ(ConvertV6MergeFileToCsv(lockedPath, u"secret", files_.Path("out.csv"), classes_), answer::kDone);
    EXPECT_EQ(FileText("out.csv"), "A,B,C\r\n1,2,3\r\n4,5,6\r\n");
    // A failed conversion leaves the target as it was.
    EXPECT_EQ(ConvertV6MergeFileToCsv(plain, u"", files_.Path("out.csv"), classes_), answer::kNotMergeTable);
    EXPECT_EQ(ConvertV6MergeFileToCsv(lockedPath, u"wrong", files_.Path("out.csv"), classes_), answer::kWrongPassword);
    EXPECT_EQ(FileText("out.csv"), "A,B,C\r\n1,2,3\r\n4,5,6\r\n");
    EXPECT_EQ(ConvertV6MergeFileToCsv(missing, u"", files_.Path("other.csv"), classes_), answer::kNotFound);
    // A source that cannot be found must not leave an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(files_.LocalPath("other.csv")));

    std::filesystem::create_directory(files_.LocalPath("folder"));
    // The source is readable in these three calls, so the answers differ by target alone: an
    // existing folder is refused, a path whose folder is missing fails, and an empty path counts
    // as a bad argument.
    EXPECT_EQ(ConvertV6MergeFileToCsv(table, u"", files_.Path("folder"), classes_), answer::kTargetRefused);
    EXPECT_EQ(ConvertV6MergeFileToCsv(table, u"", files_.Path("no-folder/out.csv"), classes_), answer::kTargetFailed);
    EXPECT_EQ(ConvertV6MergeFileToCsv(table, u"", u"", classes_), answer::kArgumentRefused);
}

}  // namespace
}  // namespace vlk
