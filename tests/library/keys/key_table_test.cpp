// Key-assignment tables: key names, the add-or-replace order, lookups, deleted assignments and
// the key-table file read with every length checked.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/keys/key_assign.h"
#include "library/keys/key_assigns.h"
#include "library/keys/key_name.h"
#include "library/keys/key_table_file.h"

namespace klib::test {
namespace {

namespace fs = std::filesystem;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The prefixes ^, ~ and # add Ctrl, Shift and the third state, and exactly one key must follow
// them. Braces hold a named key or a single character.
TEST(KeyTableTest, KeyNamesParseIntoCodeAndShiftState) {
    struct Case {
        const char* name;
        bool parses;
        uint16_t keyCode;
        uint16_t shift;
    };
    // Function keys count up from 112, so {F12} is 123 and {F24} is 135, the last one accepted. In
    // ^{}} the inner brace is the key and brings Shift by itself, and in {^} the caret is a key
    // and no prefix. The refused names are a repeated prefix, two keys in a row, F numbers outside
    // 1 to 24 or with a leading zero, and names without a key.
    const Case kCases[] = {
        {"^~A", true, 65, key_shift::kCtrl | key_shift::kShift},
        {"{F12}", true, 123, 0},
        {"{f1}", true, 112, 0},
        {"#{F24}", true, 135, key_shift::kThird},
        {"{zove}", true, 36, key_shift::kShift},
        {"^{}}", true, 221, key_shift::kCtrl | key_shift::kShift},
        {"~;", true, 187, key_shift::kShift},
        {"{^}", true, 222, 0},
        {"7", true, '7', 0},
        {"~~A", false, 0, 0},
        {"A1", false, 0, 0},
        {"{F25}", false, 0, 0},
        {"{F0}", false, 0, 0},
        {"{F012}", false, 0, 0},
        {"^", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& entry : kCases) {
        const std::optional<KeyOfName> key = ParseKeyName(entry.name);
        // A wrong parse result ends the test here. The next line then compares keys only for the
        // names that parse.
        ASSERT_EQ(key.has_value(), entry.parses) << entry.name;
        if (key) EXPECT_EQ(*key, (KeyOfName{entry.keyCode, entry.shift})) << entry.name;
    }
}

// Holds one table and a folder of its own for each test. Keys are added through the C++ class,
// while the mode, loading and saving go through the names a macro would use, so both ways in are
// covered.
class KeyAssignsTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = new CKeyAssigns;
        // The part takes over the new table's reference and owns it from here on. The plain
        // pointer beside it is only for direct access and is not released separately.
        part_ = kelto::AdoptDispatch(table_);
        // The process number keeps test runs going on at the same time out of each other's files.
        folder_ = fs::temp_directory_path() / ("kelto_key_table_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    CKeyAssign* AddIn(uint16_t mode, const char* name, const char16_t* script = u"Macro") {
        // Add has no mode argument and takes the table's current mode, so the mode must be set
        // first. It stays set afterwards for the calls that follow.
        PutMode(mode);
        return table_->Add(name, script, 1);
    }
    // The ASSERT macros only work in functions that return nothing, which is why this is a
    // function apart from AddIn. A failure here leaves this function alone, and AddIn goes on.
    void PutMode(uint16_t mode) { ASSERT_TRUE(PutPropertyByName(*part_, u"Mode", CMacroArgSpec().SetShort(mode))); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t index = 0; index < table_->Count(); ++index) names.push_back(table_->At(index).Record().name);
        return names;
    }
    std::u16string PathOf(const char* name) const { return (folder_ / name).u16string(); }
    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the test loads the file.
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadBack(const char* name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int32_t LoadMember(const char* name) {
        CMacroValue status;
        // This function returns a value, so it can only use EXPECT. If the call fails, the status
        // is read from a value that was left empty.
        EXPECT_TRUE(CallMethodByName(*part_, u"Load", &status, CMacroArgSpec().SetWide(PathOf(name).c_str())));
        return status.ToLong();
    }

    // Valid only while part_ holds the table. A test that lets part_ go must not use this pointer
    // afterwards.
    CKeyAssigns* table_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> part_;
    fs::path folder_;
};

TEST_F(KeyAssignsTest, AddReplacesTheSameKeyAndKeepsEachModeTogether) {
    ASSERT_TRUE(AddIn(1, "^A"));
    ASSERT_TRUE(AddIn(2, "^B"));
    ASSERT_TRUE(AddIn(1, "^C"));
    // A new key goes before the first assignment of its mode, so ^C lands in front of ^A, and ^B
    // of mode 2 stays behind both.
    EXPECT_EQ(Names(), (std::vector<std::string>{"^C", "^A", "^B"}));
    // A second ^A in mode 2 goes before the first mode-2 assignment; a third replaces it there.
    ASSERT_TRUE(AddIn(2, "^A", u"First"));
    // ^a and ^A are the same key, so this replaces the assignment at position 2 and the count does
    // not grow. The stored name is the text as last written.
    ASSERT_TRUE(AddIn(2, "^a", u"Second"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"^C", "^A", "^a", "^B"}));
    EXPECT_EQ(table_->At(2).Record().script, u"Second");
    // Names that do not parse and empty scripts add nothing.
    EXPECT_EQ(AddIn(2, "~~A"), nullptr);
    EXPECT_EQ(AddIn(2, "^D", u""), nullptr);
    CMacroValue result;
    // The name holds a character that is no key name. Called by name, Add reports this with an
    // empty value where the C++ call returns null.
    ASSERT_TRUE(CallMethodByName(*part_, u"Add", &result, CMacroArgSpec().SetWide(u"^\u3042"),
                                 CMacroArgSpec().SetWide(u"Macro"), CMacroArgSpec().SetShort(1)));
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    EXPECT_EQ(table_->Count(), 4u);
}

// The table holds {F1} of mode 1 at position 0 and {HELP} of mode 2 at position 1. Item takes a
// key name or a whole number, and what it cannot find gives the empty value and no error.
TEST_F(KeyAssignsTest, LookupsWorkInTheCurrentMode) {
    ASSERT_TRUE(AddIn(1, "{F1}"));
    ASSERT_TRUE(AddIn(2, "{HELP}"));
    struct Lookup {
        uint16_t mode;
        CMacroArgSpec key;
        int found;  // position in the table, -1 for the empty value
    };
    // {F1} is found in mode 1 but not in mode 2. {END} finds the assignment added as {HELP}, since
    // the lookup compares keys and not the stored text. Numbers count from 0, so with two
    // assignments 2 is already past the end, and a double is not taken as a number at all.
    const Lookup kLookups[] = {
        {2, CMacroArgSpec().SetWide(u"{f1}"), -1}, {1, CMacroArgSpec().SetWide(u"{F1}"), 0},
        {2, CMacroArgSpec().SetWide(u"{END}"), 1},  {1, CMacroArgSpec().SetShort(0), 0},
        {1, CMacroArgSpec().SetLong(-1), -1},       {1, CMacroArgSpec().SetLong(2), -1},
        {1, CMacroArgSpec().SetWide(u"~~A"), -1},   {1, CMacroArgSpec().SetDouble(0), -1},
    };
    for (const Lookup& lookup : kLookups) {
        PutMode(lookup.mode);
        CMacroValue result;
        ASSERT_TRUE(CallMethodByName(*part_, u"Item", &result, lookup.key));
        if (lookup.found < 0) {
            EXPECT_TRUE(kelto::IsEmptyValue(result));
        } else {
            ASSERT_EQ(result.GetType(), kelto::macro_type::kObject);
            // The comparison is of addresses: the caller gets the assignment itself and not a
            // copy, so changes made through it reach the table.
            EXPECT_EQ(result.GetObject(), &table_->At(static_cast<size_t>(lookup.found)).DispatchPart());
        }
    }
    PutMode(2);
    CMacroValue found;
    ASSERT_TRUE(CallMethodByName(*part_, u"GetKey", &found, CMacroArgSpec().SetShort(47), CMacroArgSpec().SetShort(0)));
    EXPECT_EQ(found.GetObject(), &table_->At(1).DispatchPart());
    try {
        // The index has to fit a signed 16-bit number, which ends at 32767. A larger one raises
        // the overflow error, whereas 2 above was merely not found.
        ASSERT_TRUE(CallMethodByName(*part_, u"Item", &found, CMacroArgSpec().SetLong(40000)));
        ADD_FAILURE() << "no overflow";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kOverflow);
        // The error state is global and would stay set for the tests that run later.
        kelto::ResetMacroError();
    }
}

TEST_F(KeyAssignsTest, DeletedAssignmentsStopAnsweringAndReplacedOnesRemoveNothing) {
    CKeyAssign* first = AddIn(1, "^A", u"First");
    // This reference keeps the first assignment alive after the second has taken its place in the
    // table, so that Delete can still be called on it.
    const plat::ComPtr<kelto::CDispatchPart> firstHeld = first->GetDispatch();
    CKeyAssign* second = AddIn(1, "^A", u"Second");
    const plat::ComPtr<kelto::CDispatchPart> secondHeld = second->GetDispatch();
    CMacroValue result;
    // A replaced assignment is no longer in the table, so Delete answers false and must not remove
    // the one that now holds the same key.
    ASSERT_TRUE(CallMethodByName(*firstHeld, u"Delete", &result));
    EXPECT_FALSE(result.ToBool());
    EXPECT_EQ(table_->Count(), 1u);
    ASSERT_TRUE(CallMethodByName(*secondHeld, u"Delete", &result));
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(table_->Count(), 0u);
    CMacroValue script;
    // The deleted assignment still answers calls because it is held here, but its properties now
    // read as empty.
    ASSERT_TRUE(GetPropertyByName(*secondHeld, u"Script", script));
    EXPECT_TRUE(kelto::IsEmptyValue(script));
    // DELETEALL marks the assignments still held elsewhere; the table's going leaves them safe.
    const plat::ComPtr<kelto::CDispatchPart> third = AddIn(1, "^B")->GetDispatch();
    // Lets the table go while one of its assignments is still held. From here on table_ points to
    // nothing usable, and only the held assignment may be called.
    part_ = {};
    // The answer is not checked. What counts is that the call works without the table and that the
    // script then reads as empty.
    ASSERT_TRUE(CallMethodByName(*third, u"Delete", &result));
    ASSERT_TRUE(GetPropertyByName(*third, u"Script", script));
    EXPECT_TRUE(kelto::IsEmptyValue(script));
}

TEST_F(KeyAssignsTest, SavedTableReadsBackWithAndWithoutCaptions) {
    CKeyAssign* captioned = AddIn(3, "^{F3}", u"Bold");
    ASSERT_TRUE(PutPropertyByName(captioned->DispatchPart(), u"Caption", CMacroArgSpec().SetWide(u"太字")));
    // Added later in the same mode, this one stands before the captioned one in the table, and so
    // also in the saved file.
    CKeyAssign* bare = AddIn(3, "~{F3}", u"台本");
    ASSERT_TRUE(PutPropertyByName(bare->DispatchPart(), u"Caption", CMacroArgSpec().SetWide(u"x")));
    // Setting the caption to an empty text takes it away again, so it must be saved and read back
    // like one that was never set.
    ASSERT_TRUE(PutPropertyByName(bare->DispatchPart(), u"Caption", CMacroArgSpec().SetWide(u"")));
    CMacroValue status;
    ASSERT_TRUE(CallMethodByName(*part_, u"Save", &status, CMacroArgSpec().SetWide(PathOf("a.key").c_str())));
    ASSERT_EQ(status.ToLong(), key_table_status::kDone);

    std::vector<uint8_t> bytes = WriteKeyTable(std::vector<KeyRecord>{bare->Record()});
    // Header, then the fixed fields and the caption length 0 with no caption bytes.
    EXPECT_EQ(bytes.size(), kKeyTableHeaderBytes + 20 + 6 + 2 * 3);
    EXPECT_EQ(bytes[kKeyTableHeaderBytes + 16], 0);

    const plat::ComPtr<kelto::CDispatchPart> other = kelto::AdoptDispatch(new CKeyAssigns);
    ASSERT_TRUE(CallMethodByName(*other, u"Load", &status, CMacroArgSpec().SetWide(PathOf("a.key").c_str())));
    ASSERT_EQ(status.ToLong(), key_table_status::kDone);
    // The cast holds because this part was made from a CKeyAssigns just above.
    auto& loaded = *static_cast<CKeyAssigns*>(other->GetOuterObject());
    ASSERT_EQ(loaded.Count(), 2u);
    // Each record goes before the first of its mode, so a mode's order turns round on reading.
    EXPECT_EQ(loaded.At(0).Record().script, u"Bold");
    EXPECT_EQ(loaded.At(0).Record().caption, std::optional<std::u16string>(u"太字"));
    CMacroValue caption;
    ASSERT_TRUE(GetPropertyByName(loaded.At(1).DispatchPart(), u"Caption", caption));
    EXPECT_TRUE(kelto::IsEmptyValue(caption));
    CMacroValue version;
    ASSERT_TRUE(GetPropertyByName(*other, u"Version", version));
    EXPECT_EQ(version.ToLong(), 2);
}

// Two full files merge into more assignments than one file can count: the save is refused and
// the file on disk stays whole.
TEST_F(KeyAssignsTest, ATableTooLargeForOneFileIsNotSaved) {
    std::vector<KeyRecord> records;
    // Both files use the same key codes, so the mode alone keeps them apart. With one mode for
    // both, the second load would replace the assignments of the first and the table would not
    // grow.
    for (uint16_t mode : {1, 2}) {
        records.clear();
        for (size_t n = 0; n < kMaxKeyTableRecords; ++n) {
            // The records share one name and differ in key code, so it is the code and not the
            // name that makes them separate assignments.
            records.push_back({mode, static_cast<uint16_t>(n), 0, 1, "A", u"S", std::nullopt});
        }
        WriteFile(mode == 1 ? "one.key" : "two.key", WriteKeyTable(records));
    }
    ASSERT_EQ(LoadMember("one.key"), key_table_status::kDone);
    CMacroValue status;
    // The table is exactly at the limit here, and saving it without a path still succeeds. Only
    // more than the limit is refused.
    ASSERT_TRUE(CallMethodByName(*part_, u"Save", &status));
    EXPECT_EQ(status.ToLong(), key_table_status::kDone);
    ASSERT_EQ(LoadMember("two.key"), key_table_status::kDone);
    ASSERT_EQ(table_->Count(), 2 * kMaxKeyTableRecords);
    ASSERT_TRUE(CallMethodByName(*part_, u"Save", &status, CMacroArgSpec().SetWide(PathOf("one.key").c_str())));
    EXPECT_EQ(status.ToLong(), key_table_status::kOtherError);
    // The refused save named this file. It still reads back with its full number of records, so
    // the table is checked before the file is touched.
    EXPECT_EQ(ReadKeyTable(ReadBack("one.key")).records.size(), kMaxKeyTableRecords);
}

// Each bad file is a sound two-record table with a single thing changed, so the status can be
// traced to that change.
TEST_F(KeyAssignsTest, BadFilesAnswerTheirStatus) {
    ASSERT_TRUE(AddIn(1, "^A"));
    const std::vector<uint8_t> good = WriteKeyTable(std::vector<KeyRecord>{
        {1, 'X', 2, 1, "^X", u"One", std::nullopt}, {1, 'Y', 2, 1, "^Y", u"Two", std::nullopt}});
    std::vector<uint8_t> version1 = good;
    version1[18] = 1;
    std::vector<uint8_t> unsigned_ = good;
    unsigned_[60] = 0;
    std::vector<uint8_t> threeDeclared = good;
    // The file now declares three records but holds two, so reading runs out of bytes at the
    // third.
    threeDeclared[128] = 3;
    std::vector<uint8_t> hugeName = good;
    // Sets all four bytes of a length in the first record, which then claims 4294967295. The
    // reader has to compare it with the bytes that are left before it takes memory or moves on.
    std::memset(hugeName.data() + kKeyTableHeaderBytes + 8, 0xFF, 4);
    WriteFile("version1.key", version1);
    WriteFile("unsigned.key", unsigned_);
    WriteFile("short.key", std::vector<uint8_t>(good.begin(), good.begin() + 200));
    WriteFile("three.key", threeDeclared);
    WriteFile("huge.key", hugeName);
    struct Case {
        const char* file;
        int32_t status;
        size_t countAfter;
    };
    // The first four files are refused before the table is touched, so its one assignment stays.
    // The last passes those checks and fails among its records, after the old contents are gone,
    // and leaves the table empty. It has to come last for that reason, as the others expect a
    // count of 1.
    const Case kCases[] = {
        {"version1.key", key_table_status::kWrongVersion, 1},
        {"unsigned.key", key_table_status::kNotKeyTable, 1},
        {"short.key", key_table_status::kNotKeyTable, 1},
        {"missing.key", key_table_status::kNoFile, 1},
        {"three.key", key_table_status::kEndedEarly, 0},
    };
    for (const Case& entry : kCases) {
        EXPECT_EQ(LoadMember(entry.file), entry.status) << entry.file;
        EXPECT_EQ(table_->Count(), entry.countAfter) << entry.file;
    }
    EXPECT_EQ(ReadKeyTable(hugeName).status, key_table_status::kEndedEarly);
    // The unchanged table reads completely, which shows that the failures above come from the
    // changes made to it.
    EXPECT_EQ(ReadKeyTable(good).records.size(), 2u);
    CMacroValue status;
    // An empty path gets the same answer as a file that does not exist.
    ASSERT_TRUE(CallMethodByName(*part_, u"Load", &status, CMacroArgSpec().SetWide(u"")));
    EXPECT_EQ(status.ToLong(), key_table_status::kNoFile);
}

}  // namespace
}  // namespace klib::test
