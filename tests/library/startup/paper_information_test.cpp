// Papers completed from and listed by the edition's paper information table, and the
// manuscript-paper test of the paper-information object's papers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/paper_information.h"
#include "library/startup/paper_table.h"
#include "tests/library/startup/startup_host_test.h"
#include "tests/support/temp_folder.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Writes paper tables into a temporary folder and compares what the paper procedures return with
// the records put in. Records and given papers are built from one base measure plus each field's
// offset, so equal bases match and others don't. One search completes a given paper from the
// record with the same measures, the other lists the papers of a type in file order. The setup
// folders and the host edition decide which table is read, so they must be set before a load. The
// last test asks for the host's paper type and reads no table.
const PaperField& Field(std::u16string_view key) {
    for (const PaperField& field : PaperFields()) {
        if (key == field.key) return field;
    }
    throw std::logic_error("no such field");
}

// A record of that type and maker whose measures all derive from `measure`.
PaperRecord Record(int16_t type, std::string_view company, double measure) {
    // Starts from zeros, so texts not set here, such as DISPCOMPANY, read back empty.
    PaperRecord record{};
    SetPaperType(record, type);
    SetPaperText(record, Field(u"COMPANY"), company);
    for (const PaperField& field : PaperFields()) {
        // Adding the offset gives each measure its own value, so two mixed-up fields show. HCOUNT,
        // at offset 220, holds 260 for a base of 40.
        if (field.kind == PaperFieldKind::kMeasure) SetPaperMeasure(record, field, measure + field.offset);
    }
    return record;
}

class PaperInformationTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        SetSetupFolder(u"KELTOHWIN1", Wide(folder_.Path() / "home").c_str());
        SetSetupFolder(u"KELTOSCLWIN1", Wide(folder_.Path() / "school").c_str());
        std::filesystem::create_directories(folder_.Path() / "home");
        std::filesystem::create_directories(folder_.Path() / "school");
    }

    // Widens byte by byte, which is right for ASCII paths only.
    static std::u16string Wide(const std::filesystem::path& path) {
        const std::string text = path.string();
        return std::u16string(text.begin(), text.end());
    }

    // The file name picks the folder: KHOMPINF.TBL goes to home, other names to school. The stream
    // is a temporary, so the file is closed before the next statement can load it.
    void WriteTable(const std::string& file, const std::vector<uint8_t>& bytes) {
        const auto sub = file == "KHOMPINF.TBL" ? "home" : "school";
        std::ofstream(folder_.Path() / sub / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteHomeTable(const std::vector<PaperRecord>& records) { WriteTable("KHOMPINF.TBL", MakePaperTable("KHOMPINF", records)); }

    // The given paper with the measures of `measure`, as the host gives it.
    static void MakePaper(CMacroValue& papers, double measure, std::u16string_view company) {
        // A paper list is an array from key 1, and each paper is itself an array keyed by field
        // name.
        papers.MakeArray();
        CMacroValue& paper = papers.GetArray()->Slot(MacroArray::Key{1});
        paper.MakeArray();
        // The measures pass through a record and are read back, so they take the same form as
        // those of the table they are compared with. TYPE and the other texts are left out for the
        // load to fill.
        PaperRecord record = Record(0, "", measure);
        for (const PaperField& field : PaperFields()) {
            if (field.kind != PaperFieldKind::kMeasure) continue;
            paper.GetArray()->Slot(MacroArray::Key{std::u16string(field.key)}).SetDouble(PaperMeasureOf(record, field));
        }
        SetTextValue(paper.GetArray()->Slot(MacroArray::Key{std::u16string(u"COMPANY")}), company);
    }

    static void LoadPaper(const CMacroValue& papers, CMacroValue& result) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->CopyShallow(papers);
        LoadPaperInfoProcedure(args, result);
    }
    static void LoadType(int32_t type, CMacroValue& result) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(type);
        LoadIdPaperInfoProcedure(args, result);
    }

    // Throws on a missing paper or element, so the test fails with a reason instead of reading
    // through a null pointer. Papers count from 1.
    static const CMacroValue& Element(const CMacroValue& papers, int32_t n, const char16_t* key) {
        const CMacroValue* paper = papers.GetArray()->Find(MacroArray::Key{n});
        if (!paper) throw std::logic_error("no such paper");
        const CMacroValue* element = paper->GetArray()->Find(MacroArray::Key{std::u16string(key)});
        if (!element) throw std::logic_error("no such element");
        return *element;
    }
    static std::u16string Company(const CMacroValue& papers, int32_t n) { return TextOf(Element(papers, n, u"COMPANY")); }
    static int32_t Type(const CMacroValue& papers, int32_t n) { return Element(papers, n, u"TYPE").ToLong(); }

    test_support::TempFolder folder_{"paper-table"};
};

TEST_F(PaperInformationTest, APaperIsCompletedFromTheRecordOfTheSameMeasures) {
    WriteHomeTable({Record(1, "first", 10), Record(2, "second", 20), Record(3, "third", 30)});
    CMacroValue papers, result;

    MakePaper(papers, 30, u"given");
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"third");
    EXPECT_EQ(Type(result, 1), 3);
    // The given paper held just the measures and COMPANY; the completed one has an element for
    // each known field.
    EXPECT_EQ(result.GetArray()->Find(MacroArray::Key{1})->GetArray()->Count(), PaperFields().size());

    // Base 40 matches no record, so the given values come back, with type 0 for the element that
    // was missing.
    result.Clear();
    MakePaper(papers, 40, u"given");
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"given");
    EXPECT_EQ(Type(result, 1), 0);
    EXPECT_EQ(Element(result, 1, u"HCOUNT").ToDouble(), 40.0 + 220);
}

// Each case changes one header byte of a good table. The given paper has the measures of its
// record, so it would be found if the check let the table through. Failure empties the maker and
// the measures instead of keeping the given ones, unlike a table that is missing or has no match.
TEST_F(PaperInformationTest, ATableThatFailsItsHeaderCheckGivesAnEmptyPaper) {
    const std::vector<uint8_t> good = MakePaperTable("KHOMPINF", std::vector<PaperRecord>{Record(1, "first", 10)});
    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    const Damage damages[] = {
        {"signature", 2, 'X'}, {"name", 15, 'X'}, {"version", 19, 1}, {"mark 1", 20, 0},
        {"mark 0x99", 21, 0x98}, {"mark 2", 22, 0}, {"mark 0x12", 23, 0x13},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::vector<uint8_t> bytes = good;
        bytes[damage.offset] = damage.value;
        WriteTable("KHOMPINF.TBL", bytes);
        CMacroValue papers, result;
        MakePaper(papers, 10, u"given");
        LoadPaper(papers, result);
        EXPECT_EQ(Company(result, 1), u"");
        EXPECT_EQ(Type(result, 1), 0);
        EXPECT_EQ(Element(result, 1, u"HCOUNT").ToDouble(), 0.0);
    }
    // A table cut to its first 100 bytes ends the same way as one with a wrong byte.
    WriteTable("KHOMPINF.TBL", std::vector<uint8_t>(good.begin(), good.begin() + 100));
    CMacroValue papers, result;
    MakePaper(papers, 10, u"given");
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"");
}

TEST_F(PaperInformationTest, AMissingTableChangesNothing) {
    CMacroValue papers, result;
    MakePaper(papers, 10, u"given");
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"given");

    result.Clear();
    LoadType(3, result);
    // The list by type still has one paper, holding nothing but the TYPE asked for, so a caller
    // can read element 1 without a count of 0 to handle.
    EXPECT_EQ(result.GetArray()->Count(), 1u);
    EXPECT_EQ(result.GetArray()->Find(MacroArray::Key{1})->GetArray()->Count(), 1u);
    EXPECT_EQ(Type(result, 1), 3);
}

TEST_F(PaperInformationTest, PapersOfOneTypeComeInFileOrder) {
    WriteHomeTable({Record(1, "a", 10), Record(3, "b", 20), Record(2, "c", 30), Record(3, "d", 40)});
    CMacroValue result;
    LoadType(3, result);
    // The two type 3 records are the second and fourth in the file; they get keys 1 and 2 in that
    // order, and the others leave no gaps.
    ASSERT_EQ(result.GetArray()->Count(), 2u);
    EXPECT_EQ(Company(result, 1), u"b");
    EXPECT_EQ(Company(result, 2), u"d");
    EXPECT_EQ(Type(result, 2), 3);
    EXPECT_EQ(Element(result, 2, u"BOTTOMMARGIN").ToDouble(), 40.0 + 276);

    result.Clear();
    LoadType(5, result);
    // A type with no record gives one paper bearing that type, as a missing table does.
    EXPECT_EQ(result.GetArray()->Count(), 1u);
    EXPECT_EQ(Type(result, 1), 5);
}

TEST_F(PaperInformationTest, AShortLastRecordIsIgnoredInBothSearches) {
    std::vector<uint8_t> bytes = MakePaperTable("KHOMPINF", std::vector<PaperRecord>{Record(3, "whole", 10), Record(3, "cut", 20)});
    // One byte less makes the second record incomplete while the header and the first record stay
    // whole.
    bytes.resize(bytes.size() - 1);
    WriteTable("KHOMPINF.TBL", bytes);

    CMacroValue result;
    LoadType(3, result);
    ASSERT_EQ(result.GetArray()->Count(), 1u);
    EXPECT_EQ(Company(result, 1), u"whole");

    CMacroValue papers, exact;
    MakePaper(papers, 20, u"given");
    LoadPaper(papers, exact);
    // The cut record has the measures given, yet the paper comes back as for no match: a short end
    // doesn't count as a failed table, which would empty COMPANY.
    EXPECT_EQ(Company(exact, 1), u"given");
}

TEST_F(PaperInformationTest, TheSchoolEditionsReadTheirOwnTable) {
    StoreHostEdition(host_edition::kSchoolLower);
    // The table's inner name must fit the edition too, not just the file name.
    WriteTable("KSCLPINF.TBL", MakePaperTable("KHOMPINF", std::vector<PaperRecord>{Record(3, "home", 10)}));
    CMacroValue papers, result;
    MakePaper(papers, 10, u"given");
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"");  // a home-edition table in its place fails the check

    WriteTable("KSCLPINF.TBL", MakePaperTable("KSCLPINF", std::vector<PaperRecord>{Record(3, "school", 10)}));
    result.Clear();
    LoadPaper(papers, result);
    EXPECT_EQ(Company(result, 1), u"school");
}

TEST_F(PaperInformationTest, TextsStayWithinTheirFields) {
    // A maker field filled to its end without a terminator: the text stops at the field's end.
    PaperRecord full = Record(3, "", 10);
    // Fills the field's full size, leaving no zero byte inside it. The 21 letters expected are
    // that size, and the empty DISPCOMPANY shows that they didn't run over into it.
    std::memset(full.data() + Field(u"COMPANY").offset, 'M', Field(u"COMPANY").size);
    WriteHomeTable({full});
    CMacroValue result;
    LoadType(3, result);
    EXPECT_EQ(Company(result, 1), std::u16string(21, u'M'));
    EXPECT_EQ(TextOf(Element(result, 1, u"DISPCOMPANY")), u"");

    // A given text longer than its field is cut to whole characters before the terminator.
    CMacroValue papers, completed;
    // Base 99 matches no record, so the given text itself passes through the field. Of the 21
    // bytes one is for the terminator; the 20 left hold ten two-byte characters, and the eleventh
    // is dropped.
    MakePaper(papers, 99, u"あいうえおかきくけこさ");  // 22 bytes in code page 932
    LoadPaper(papers, completed);
    EXPECT_EQ(Company(completed, 1), u"あいうえおかきくけこ");
}

TEST_F(PaperInformationTest, ManuscriptPaperIsTypeThree) {
    host_->keyCaptions[u"原稿用紙"] = u"";
    // The paper's name stays the same in the three runs and just the host's type changes, so the
    // type decides the answer: 1 for type 3, 0 for types 1 and 2.
    for (const auto& [type, expected] : {std::pair{3, 1}, std::pair{1, 0}, std::pair{2, 0}}) {
        host_->paperType = type;
        kelto::CMacroArgs args(1);
        SetTextValue(*args.GetItemAt(0), u"原稿用紙");
        CMacroValue result;
        IsManuscriptProcedure(args, result);
        EXPECT_EQ(result.ToLong(), expected) << type;
    }
}

}  // namespace
}  // namespace klib::test
