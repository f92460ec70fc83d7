// The index entries, their items and the index table setup by member name, over the page index
// of a document engine: items by name and position, what an item reads once its entry went, the
// page numbers, items that follow the list, the index file as the second list, the sort, and the
// setup's values.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/index_entries.h"
#include "control/automation/formats/index_table_setup.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_document_site.h"
#include "control/links/page_index_manager.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace index_entries_test {

// Drives the index entry collection, its items and its table setup by member name and checks them
// against the page index underneath. The fixture hangs an IndexSite on the edit root, and through
// it the collection finds the document's page index; tests change that index directly with Index()
// and then ask the collection again. Call turns what a member returns into an Answer, whose object
// can be the target of the next call. The engine, the site and the collection depend on each
// other, so they are set up in that order and taken down in reverse.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

// The document side the objects reach the page index through.
class IndexSite final : public IEditDocumentSite {
public:
    explicit IndexSite(CVireonControl& control) : control_(control) {}
    // Without a document model the answer is null. The make flag is passed on as 1 or 0 and
    // decides whether a page index may be created by the question.
    CPageIndexManager* PageIndexEntries(bool make) override {
        CDocumentModel* model = GetDocumentModel(control_);
        return model != nullptr ? model->GetPageIndexLinks(make ? 1 : 0) : nullptr;
    }

private:
    CVireonControl& control_;
};

// What a member answered, read out of its value.
struct Answer {
    // The fields that do not fit the value keep these defaults: an object or an array leaves text
    // blank and number 0, and a string leaves number 0 as well. A test therefore has to read the
    // field that suits the member.
    bool empty = true;
    int32_t number = 0;
    std::u16string text;
    plat::ComPtr<kelto::CDispatchPart> object;
    std::vector<int32_t> numbers;  // an array's elements in order
};

// Sorts the result by its type: objects and arrays have fields of their own, and any other value
// that is not Empty is also turned into text. That lets one table compare numbers, truth values
// and strings alike, so that a put of 0xFF00FF reads as "16711935".
Answer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
            std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
    const auto frame = test::MakeFrame(arguments);
    kelto::CMacroValue value;
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, value);
    Answer answer;
    answer.empty = kelto::IsEmptyValue(value);
    if (value.GetType() == kelto::macro_type::kObject) {
        answer.object = plat::ComPtr<kelto::CDispatchPart>(dynamic_cast<kelto::CDispatchPart*>(value.GetObject()));
    } else if (value.GetType() == kelto::macro_type::kArray) {
        value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& e) { answer.numbers.push_back(e.ToLong()); });
    } else if (!answer.empty) {
        if (value.GetType() != kelto::macro_type::kString) answer.number = value.ToLong();
        kelto::CMacroString text;
        value.ToString(text);
        answer.text = text.View();
    }
    return answer;
}

kelto::CMacroArgSpec Text(const char16_t* text) { return kelto::CMacroArgSpec().SetWide(text); }
kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }

// The level follows from the parent: 0 means a main entry at level 1, and another number names the
// parent entry and gives level 2.
PageIndexEntry Entry(int32_t number, std::u16string word, std::u16string reading = {}, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.reading = std::move(reading);
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

class IndexEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        GetEditRoot(engine_.Control())->SetDocumentSite(&site_);
        entries_ = kelto::AdoptDispatch(new CIndexEntries(engine_.Control()));
        // A typed pointer to the object entries_ holds, for calls made on the class itself. It
        // owns nothing, so it is of use just while entries_ is set.
        collection_ = dynamic_cast<CIndexEntries*>(kelto::GetOuterObject(*entries_));
    }
    // The collection goes first, then the site is unhooked, because the edit root was given a
    // plain pointer to a fixture member. Both need to happen before DestroyEngine, since
    // GetEditRoot asks the engine's control for the root.
    void TearDown() override {
        entries_ = nullptr;
        GetEditRoot(engine_.Control())->SetDocumentSite(nullptr);
        engine_.Control().DestroyEngine();
    }

    // Asks with make set, so a test may add entries without creating the index first. The result
    // is dereferenced unchecked and needs a document model.
    CPageIndexManager& Index() { return *site_.PageIndexEntries(true); }
    void AddEntries(std::initializer_list<PageIndexEntry> entries) {
        for (const PageIndexEntry& entry : entries) ASSERT_EQ(Index().AddEntry(entry), 1);
    }
    Answer Entries(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return Call(*entries_, name, flags, arguments);
    }
    // The item the collection's Item gives for the argument; null for Empty.
    plat::ComPtr<kelto::CDispatchPart> Item(const kelto::CMacroArgSpec& index) {
        return Entries(u"ITEM", kMethod, {index}).object;
    }
    std::vector<std::u16string> Words() {
        std::vector<std::u16string> words;
        // Positions run from 1 to Count. Both Count and Item go through the collection on each
        // turn, so the words show the list as a macro sees it, not the page index itself.
        for (int32_t i = 1; i <= Entries(u"COUNT", kGet).number; ++i) words.push_back(Call(*Item(Long(i)), u"STRING", kGet).text);
        return words;
    }
    // The object is parked in setup_ because the Answer that brought it is gone at the end of the
    // statement, while the caller goes on using the reference.
    kelto::CDispatchPart& TableSetup() {
        setup_ = Entries(u"INDEXTABLESETUP", kGet).object;
        return *setup_;
    }

    testing::FixedEngine engine_;
    // Declared after engine_, since its initializer takes the engine's control and members are
    // built in the order of their declaration.
    IndexSite site_{engine_.Control()};
    plat::ComPtr<kelto::CDispatchPart> entries_;
    CIndexEntries* collection_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> setup_;
};

// Twelve entries give names with two digits, and the last letter of a word tells its number: entry
// 12 ends in 'a' + 12, which is "m". The refused arguments include a double and a zero-padded
// name, so neither a near type nor a near spelling counts as a match.
TEST_F(IndexEntriesTest, ItemTakesANameOrAPositionFromOneToCount) {
    for (int32_t number = 1; number <= 12; ++number) {
        AddEntries({Entry(number, u"語" + std::u16string(1, static_cast<char16_t>(u'a' + number)))});
    }
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 12);
    const plat::ComPtr<kelto::CDispatchPart> twelfth = Item(Text(u"IndexEntry12"));
    ASSERT_NE(twelfth.Get(), nullptr);
    EXPECT_EQ(Call(*twelfth, u"NAME", kGet).text, u"IndexEntry12");
    EXPECT_EQ(Call(*twelfth, u"STRING", kGet).text, u"語m");
    EXPECT_EQ(Item(Long(12)).Get(), twelfth.Get()) << "the same item by its position";
    // Names and macro positions count from 1 but GetItemAt counts from 0, so IndexEntry3 is the
    // item at 2.
    EXPECT_EQ(collection_->FindByName(u"IndexEntry3"), collection_->GetItemAt(2));
    struct Case {
        const char* what;
        kelto::CMacroArgSpec index;
    };
    for (const Case& c : {Case{"position 0", Long(0)}, Case{"Count + 1", Long(13)}, Case{"a double", kelto::CMacroArgSpec().SetDouble(1)},
                          Case{"a name with a leading zero", Text(u"IndexEntry012")}, Case{"no such name", Text(u"IndexEntry13")},
                          Case{"missing", kelto::CMacroArgSpec()}}) {
        EXPECT_EQ(Item(c.index).Get(), nullptr) << c.what;
    }
}

TEST_F(IndexEntriesTest, AnItemReadsItsEntryAfreshAndKeepsWhatItReadOnceTheEntryWent) {
    AddEntries({Entry(1, u"漢字", u"かんじ"), Entry(2, u"表", u"ひょう", 1)});
    const plat::ComPtr<kelto::CDispatchPart> sub = Item(Long(2));
    ASSERT_NE(sub.Get(), nullptr);
    EXPECT_EQ(Call(*sub, u"LEVEL", kGet).number, 2);
    EXPECT_EQ(Call(*sub, u"PARENTNAME", kGet).text, u"IndexEntry1");
    Call(*sub, u"PARENTNAME", kPut, {Text(u"IndexEntry7")});
    EXPECT_EQ(Call(*sub, u"PARENTNAME", kGet).text, u"IndexEntry1") << "a ParentName put changes nothing";
    Call(*sub, u"READING", kPut, {Text(u"べつ")});
    EXPECT_EQ(Call(*sub, u"READING", kGet).text, u"ひょう") << "the entry keeps its reading";
    EXPECT_EQ(Call(*Item(Long(1)), u"PARENTNAME", kGet).text, u"") << "a main entry has no parent";
    EXPECT_FALSE(Call(*sub, u"ENABLED", kGet).number != 0);
    Call(*sub, u"ENABLED", kPut, {Long(5)});
    // Compared with 0 and not with 5, since the put value is kept as a truth value.
    EXPECT_TRUE(Call(*sub, u"ENABLED", kGet).number != 0);

    // This is the object sub refers to, by its position from 0. Because sub keeps it alive, the
    // pointer can still be used after the entry is removed.
    auto* item = collection_->GetItemAt(1);
    EXPECT_EQ(item->GetKeyChar(), u'ひ');
    ASSERT_EQ(Index().RemoveEntry(2), 1);
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 1);
    // No earlier step asked for STRING by name, so the item must have kept the word from another
    // look at its entry.
    EXPECT_EQ(Call(*sub, u"STRING", kGet).text, u"表") << "the last word read";
    EXPECT_EQ(Call(*sub, u"LEVEL", kGet).number, 2) << "the last level read";
    // The class's own GetLevel answers -1 for an entry that went, while the LEVEL member a macro
    // reads still gives 2.
    EXPECT_EQ(item->GetLevel(), -1);
    EXPECT_EQ(Item(Long(2)).Get(), nullptr) << "the item left the list";
}

// Of the four pages put, two remain: the second 3 is a twin, and 0x10003 cut to 16 bits is 3 as
// well.
TEST_F(IndexEntriesTest, PageNumbersKeepTheirOrderWithoutTwinsAndFormatAsTheWidthAsks) {
    AddEntries({Entry(1, u"語")});
    const plat::ComPtr<kelto::CDispatchPart> item = Item(Long(1));
    for (const int32_t page : {3, 5, 3, 0x10003}) Call(*item, u"ADDPAGENUMBER", kMethod, {Long(page)});
    EXPECT_EQ(Call(*item, u"PAGENUMBERS", kGet).numbers, (std::vector<int32_t>{3, 5})) << "a number is kept in 16 bits";
    Call(*item, u"CLEARPAGENUMBER", kMethod);
    EXPECT_TRUE(Call(*item, u"PAGENUMBERS", kGet).numbers.empty());

    struct Case {
        std::vector<int32_t> pages;
        int32_t width;
        std::u16string text;
    };
    // Width 1 writes plain digits and commas, width 2 the full-width forms of both. Page 0 is
    // written out, but -4 leaves its place blank and keeps the comma, so 7, -4, 30 becomes
    // "7,,30".
    for (const Case& c : {Case{{1, 12, 0}, 1, u"1,12,0"}, Case{{1, 12, 0}, 2, u"１，１２，０"}, Case{{7, -4, 30}, 1, u"7,,30"},
                          Case{{}, 1, u""}}) {
        CIndexEntry* entry = collection_->GetItemAt(0);
        // The cases share one item, so the numbers of the case before have to go first.
        entry->ClearPageNumbers();
        for (const int32_t page : c.pages) entry->AddPageNumber(page);
        EXPECT_EQ(entry->FormatPageNumbers(c.width), c.text);
    }
}

// Page numbers belong to the item and not to the entry. While the list changes around it, the
// first item stays the same object and keeps page 4; ADDALL makes a new item for the same entry,
// and that one starts without pages.
TEST_F(IndexEntriesTest, ItemsFollowTheListAndAddAllMakesThemAnew) {
    AddEntries({Entry(1, u"甲"), Entry(2, u"乙")});
    const plat::ComPtr<kelto::CDispatchPart> first = Item(Long(1));
    Call(*first, u"ADDPAGENUMBER", kMethod, {Long(4)});
    AddEntries({Entry(3, u"丙")});
    ASSERT_EQ(Index().RemoveEntry(2), 1);
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"甲", u"丙"}));
    EXPECT_EQ(Item(Long(1)).Get(), first.Get()) << "the item of an entry still there stays";
    EXPECT_EQ(Call(*first, u"PAGENUMBERS", kGet).numbers, (std::vector<int32_t>{4}));

    Entries(u"ADDALL", kMethod);
    const plat::ComPtr<kelto::CDispatchPart> made = Item(Long(1));
    EXPECT_NE(made.Get(), first.Get());
    EXPECT_TRUE(Call(*made, u"PAGENUMBERS", kGet).numbers.empty());
    EXPECT_EQ(Call(*first, u"STRING", kGet).text, u"甲") << "an item from before keeps its entry";

    // An emptied document leaves no items.
    Index().Reset();
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 0);
    EXPECT_EQ(Item(Long(1)).Get(), nullptr);
}

// The entries go in as い, あ, う, so the unsorted list differs from both sorted ones. Sort order 2
// gives the falling order, even with the odd category 9 stored beside it.
TEST_F(IndexEntriesTest, SortFollowsTheSetupAndItemsFromBeforeStillAnswer) {
    AddEntries({Entry(1, u"い", u"い"), Entry(2, u"あ", u"あ"), Entry(3, u"う", u"う")});
    const plat::ComPtr<kelto::CDispatchPart> before = Item(Long(1));
    Entries(u"SORT", kMethod);
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"あ", u"い", u"う"}));
    EXPECT_EQ(Call(*before, u"STRING", kGet).text, u"い");
    EXPECT_NE(Item(Long(2)).Get(), before.Get()) << "the sort makes the items anew";

    Call(TableSetup(), u"SORTORDER", kPut, {Long(2)});
    Call(TableSetup(), u"SORTCATEGORY", kPut, {Long(9)});
    EXPECT_EQ(Call(TableSetup(), u"SORTCATEGORY", kGet).number, 9) << "stored unchecked";
    Entries(u"SORT", kMethod);
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"う", u"い", u"あ"}));

    // One undo step a sort.
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    // The undo takes back the second sort alone: the list returns to the rising order of the first
    // sort, not to the order in which the entries were added.
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"あ", u"い", u"う"}));
}

// ADDFROMFILE just notes the name; the file is read when SOURCE is put. That is why Count stays 0
// until the next put, and why a put of 3, which reads back as 2, is enough to fill the list.
TEST_F(IndexEntriesTest, TheIndexFileIsTheSecondList) {
    AddEntries({Entry(1, u"本文の語")});
    EXPECT_EQ(Entries(u"SOURCE", kGet).number, 1);
    Entries(u"SOURCE", kPut, {Long(2)});
    EXPECT_EQ(Entries(u"SOURCE", kGet).number, 2);
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 0) << "no file named";

    const test_support::TempFolder folder("index-entries-source");
    const std::string local = (folder.Path() / "index.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the collection opens it. Binary mode keeps the line ends as written.
    std::ofstream(local, std::ios::binary) << "\x8c\xea,\x82\xb1\x82\xb0\r\n\t\x8e\x9a\r\n";  // 語,ご / 字 under it
    const std::u16string path(local.begin(), local.end());
    Entries(u"ADDFROMFILE", kMethod, {Text(path.c_str())});
    EXPECT_EQ(Entries(u"FILENAME", kGet).text, path);
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 0) << "the file is read by a Source put";
    Entries(u"SOURCE", kPut, {Long(3)});
    EXPECT_EQ(Entries(u"SOURCE", kGet).number, 2) << "any source but the document's is the file's";
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"語", u"字"}));
    EXPECT_EQ(Call(*Item(Long(2)), u"PARENTNAME", kGet).text, u"IndexEntry1");

    Entries(u"SOURCE", kPut, {Long(1)});
    // Going back to source 1 shows the document's entry untouched by what the file brought in.
    EXPECT_EQ(Words(), (std::vector<std::u16string>{u"本文の語"}));

    Entries(u"ADDFROMFILE", kMethod, {Text((path + u".missing").c_str()), Text(u"secret")});
    // The second list held two words from the first file. This put has to drop them even though
    // the new file cannot be opened.
    Entries(u"SOURCE", kPut, {Long(2)});
    EXPECT_EQ(Entries(u"COUNT", kGet).number, 0) << "a file that cannot be read leaves the list empty";
}

// Each row reads a member's starting value, puts a new one and reads it back. Odd values such as
// sort order -3 come back as put, because the setup stores them without a range check.
TEST_F(IndexEntriesTest, TheSetupStartsFromItsDefaultsAndStoresWhatIsPut) {
    kelto::CDispatchPart& setup = TableSetup();
    EXPECT_EQ(Entries(u"INDEXTABLESETUP", kGet).object.Get(), &setup) << "one setup";
    const Answer firstLetter = Call(setup, u"FIRSTLETTER", kGet);
    const Answer words = Call(setup, u"INDEXWORDS", kGet);
    EXPECT_EQ(Call(*words.object.Get(), u"COUNT", kGet).number, 2);
    // The index words count from 1 to 2, and a text index is refused even when it spells a valid
    // position.
    for (const kelto::CMacroArgSpec& index : {Long(3), Long(0), Text(u"1")}) {
        EXPECT_TRUE(Call(*words.object.Get(), u"ITEM", kMethod, {index}).empty);
    }
    const Answer word = Call(*words.object.Get(), u"ITEM", kMethod, {Long(2)});
    const Answer leader = Call(*word.object.Get(), u"LEADERFORMAT", kGet);
    struct Case {
        // A borrowed pointer: the Answers above and the fixture's setup_ keep these objects alive
        // while the rows run.
        kelto::CDispatchPart* object;
        const char16_t* member;
        std::u16string start;
        kelto::CMacroArgSpec put;
        std::u16string stored;
    };
    for (const Case& c : {
             Case{&setup, u"SORTORDER", u"1", Long(-3), u"-3"},
             Case{&setup, u"PAGE", u"1", Long(40), u"40"},
             Case{firstLetter.object.Get(), u"HASFIRSTLETTER", u"True", Long(0), u"False"},
             Case{firstLetter.object.Get(), u"ARRANGEMENT", u"1", Long(7), u"7"},
             Case{firstLetter.object.Get(), u"KANAFORMAT", u"%あ", Text(u"【%あ】"), u"【%あ】"},
             Case{firstLetter.object.Get(), u"ALPHABETFORMAT", u"%Ａ", Text(u""), u""},
             Case{firstLetter.object.Get(), u"NUMERALFORMAT", u"数字", Text(u"0-9"), u"0-9"},
             Case{firstLetter.object.Get(), u"SYMBOLFORMAT", u"記号", Text(u"#"), u"#"},
             Case{firstLetter.object.Get(), u"OTHERCODEFORMAT", u"その他", Text(u"他"), u"他"},
             Case{firstLetter.object.Get(), u"STYLESHEETNAME", u"", Text(u"見出し"), u"見出し"},
             Case{word.object.Get(), u"PAGENUMBERS", u"2", Long(5), u"5"},
             Case{word.object.Get(), u"PAGENUMBERSIZE", u"1", Long(2), u"2"},
             Case{word.object.Get(), u"LEFTMARGIN", u"0", Long(150), u"150"},
             Case{word.object.Get(), u"STYLESHEETNAME", u"", Text(u"索引2"), u"索引2"},
             Case{leader.object.Get(), u"KIND", u"0", Long(3), u"3"},
             Case{leader.object.Get(), u"COLOR", u"0", Long(0xFF00FF), u"16711935"},
             Case{leader.object.Get(), u"POSITION", u"2", Long(1), u"1"},
             Case{leader.object.Get(), u"OPTIONCODE", u"0", Long(9), u"9"},
         }) {
        // The trace shows the code of the member's first letter, 83 for SORTORDER, as the name
        // itself is wide text.
        EXPECT_EQ(Call(*c.object, c.member, kGet).text, c.start) << static_cast<int>(c.member[0]);
        Call(*c.object, c.member, kPut, {c.put});
        EXPECT_EQ(Call(*c.object, c.member, kGet).text, c.stored);
    }
    EXPECT_TRUE(Call(*leader.object.Get(), u"PARENT", kGet).empty);
    EXPECT_TRUE(Call(*leader.object.Get(), u"APPLICATION", kGet).empty);

    // What the index table reads.
    const IndexTableSettings settings = collection_->GetIndexTableSetup()->Settings();
    EXPECT_EQ(settings.sortOrder, -3);
    EXPECT_FALSE(settings.firstLetter.hasFirstLetter);
    EXPECT_EQ(settings.firstLetter.kanaFormat, u"【%あ】");
    // The puts went to Item(2), which is words[1] here; words[0] still has its default of 2, so
    // the two index words do not share their settings.
    EXPECT_EQ(settings.words[0].pageNumbers, 2);
    EXPECT_EQ(settings.words[1].leftMargin, 150);
    EXPECT_EQ(settings.words[1].leader.color, 0xFF00FF);
}

// Asks for the setup while allocations are made to fail. A run without a failure must give a
// setup, more than 0 failures proves that memory was really asked for, and the same pointer
// afterwards shows that a setup once made is kept.
TEST(IndexEntriesMemory, ASetupThatCannotBeMadeIsEmptyAndTriedAgain) {
    testing::FixedEngine engine;
    ASSERT_EQ(engine.Create(), 1);
    IndexSite site(engine.Control());
    // The page index is created before the failing runs begin, so that its own allocations are not
    // among those made to fail.
    ASSERT_NE(site.PageIndexEntries(true), nullptr);
    GetEditRoot(engine.Control())->SetDocumentSite(&site);
    {
        // The inner block ends the collection's life before the site is unhooked and the engine
        // destroyed, the same order as in the fixture's TearDown.
        CIndexEntries entries(engine.Control());
        CIndexTableSetup* made = nullptr;
        const uint64_t failures = alloc_test::ForEachFailingAllocation([&] { made = entries.GetIndexTableSetup(); },
                                                                       [&](bool failed) { EXPECT_TRUE(failed || made != nullptr); });
        EXPECT_GT(failures, 0u);
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(entries.GetIndexTableSetup(), made);
    }
    GetEditRoot(engine.Control())->SetDocumentSite(nullptr);
    engine.Control().DestroyEngine();
}

}  // namespace index_entries_test
}  // namespace vlk
