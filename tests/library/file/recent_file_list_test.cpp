// The recent-file list: entries from load records and paths, the list's order, its capacity and
// untrusted stored values, and the menu text's ampersands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/file/recent_file_list.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

using Paths = std::vector<std::u16string>;

MacroArray::Key Name(const char16_t* text) { return MacroArray::Key{std::u16string(text)}; }

void Entry(const char16_t* path, CMacroValue& entry) { MakeRecentFileEntry(path, nullptr, path, entry); }

// A history of `count` with the given paths as Path1, Path2, ...
void History(const CMacroValue* count, const std::vector<const char16_t*>& paths, CMacroValue& history) {
    history.MakeArray();
    if (count) history.GetArray()->Slot(Name(u"Count")).Copy(*count);
    history.GetArray()->Slot(Name(u"Visible")).SetLong(1);
    int32_t number = 1;
    for (const char16_t* path : paths) {
        const std::string digits = std::to_string(number++);
        Entry(path, history.GetArray()->Slot(MacroArray::Key{u"Path" + std::u16string(digits.begin(), digits.end())}));
    }
}

// The history's new list after inserting `path`, its paths in order.
std::vector<std::u16string> InsertInto(const CMacroValue* count, const std::vector<const char16_t*>& paths,
                                       const char16_t* path);

// The paths of the list in order, and how many entry keys it has.
std::vector<std::u16string> ListedPaths(const CMacroValue& list) {
    std::vector<std::u16string> paths;
    for (int32_t k = 1;; ++k) {
        const std::string digits = std::to_string(k);
        const CMacroValue* entry = list.GetArray()->Find(MacroArray::Key{u"Path" + std::u16string(digits.begin(), digits.end())});
        if (!entry) break;
        paths.push_back(TextOf(*ArrayElement(*entry, 1)));
    }
    return paths;
}

std::vector<std::u16string> Insert(const CMacroValue& history, const char16_t* path) {
    CMacroValue entry;
    Entry(path, entry);
    CMacroValue updated;
    InsertRecentFile(history, path, entry, updated);
    // The history's other values stay.
    if (history.GetType() == kelto::macro_type::kArray) {
        const CMacroValue* visible = updated.GetArray()->Find(Name(u"Visible"));
        EXPECT_TRUE(visible && visible->ToLong() == 1);
    }
    return ListedPaths(updated);
}

std::vector<std::u16string> InsertInto(const CMacroValue* count, const std::vector<const char16_t*>& paths,
                                       const char16_t* path) {
    CMacroValue history;
    History(count, paths, history);
    return Insert(history, path);
}

std::vector<std::u16string> InsertInto(int32_t count, const std::vector<const char16_t*>& paths, const char16_t* path) {
    CMacroValue number;
    number.SetLong(count);
    return InsertInto(&number, paths, path);
}

TEST(RecentFileListTest, AnEntryFromARecordOrAPath) {
    CMacroValue record;
    record.MakeArray();
    const int32_t values[] = {0, 0, 7, 1, 0, 1, 2, 5};  // elements 3 to 7, then 8
    SetTextValue(record.GetArray()->Slot(MacroArray::Key{1}), u"/d/a.qkd");
    SetTextValue(record.GetArray()->Slot(MacroArray::Key{2}), u"secret");
    for (int32_t index = 3; index <= 8; ++index) record.GetArray()->Slot(MacroArray::Key{index}).SetLong(values[index - 1]);
    record.GetArray()->Slot(MacroArray::Key{9}).MakeArray();  // nothing the registry can hold

    CMacroValue entry;
    MakeRecentFileEntry(u"/d/a.qkd", &record, u"a.qkd", entry);
    EXPECT_EQ(TextOf(*ArrayElement(entry, 1)), u"/d/a.qkd");
    EXPECT_EQ(TextOf(*ArrayElement(entry, 2)), u"");  // the password is never stored
    for (int32_t index = 3; index <= 8; ++index) EXPECT_EQ(ArrayElement(entry, index)->ToLong(), values[index - 1]);
    EXPECT_EQ(ArrayElement(entry, 9)->ToLong(), 0);
    EXPECT_EQ(TextOf(*ArrayElement(entry, 10)), u"a.qkd");

    CMacroValue plain;
    Entry(u"/d/b.rtf", plain);
    for (int32_t index = 3; index <= 9; ++index) {
        EXPECT_EQ(ArrayElement(plain, index)->GetType(), kelto::macro_type::kLong);
        EXPECT_EQ(ArrayElement(plain, index)->ToLong(), 0);
    }
    EXPECT_EQ(TextOf(*ArrayElement(plain, 2)), u"");
}

TEST(RecentFileListTest, NewestFirstWithoutDuplicatesWithinTheCapacity) {
    // A file already listed moves to the head; the others keep their order.
    EXPECT_EQ(InsertInto(5, {u"a", u"b", u"c"}, u"b"), (Paths{u"b", u"a", u"c"}));
    // A sixth file drops the oldest.
    EXPECT_EQ(InsertInto(5, {u"a", u"b", u"c", u"d", u"e"}, u"f"), (Paths{u"f", u"a", u"b", u"c", u"d"}));
    // Without a "Count" (or with 0) the list holds the new file alone, and a stored list longer
    // than the capacity loses its tail instead of keeping it behind the new end.
    EXPECT_EQ(InsertInto(nullptr, {u"a", u"b"}, u"c"), Paths{u"c"});
    EXPECT_EQ(InsertInto(0, {u"a", u"b"}, u"c"), Paths{u"c"});
    EXPECT_EQ(InsertInto(2, {u"a", u"b", u"c", u"d"}, u"e"), (Paths{u"e", u"a"}));
    // No history at all.
    EXPECT_EQ(Insert(CMacroValue(), u"x"), Paths{u"x"});
}

TEST(RecentFileListTest, UntrustedStoredValues) {
    // A capacity beyond 50 keeps 50; a negative one, or one that is no number, keeps none.
    std::vector<std::u16string> names;
    names.reserve(60);
    std::vector<const char16_t*> many;
    for (int32_t i = 0; i < 60; ++i) {
        const std::string digits = std::to_string(i);
        names.emplace_back(digits.begin(), digits.end());
        many.push_back(names.back().c_str());
    }
    EXPECT_EQ(InsertInto(1000000, many, u"new").size(), 50u);
    EXPECT_EQ(InsertInto(-3, many, u"new").size(), 1u);
    CMacroValue notANumber;
    notANumber.MakeArray();
    EXPECT_EQ(InsertInto(&notANumber, many, u"new").size(), 1u);
    SetTextValue(notANumber, u"many");
    EXPECT_EQ(InsertInto(&notANumber, many, u"new").size(), 1u);

    // Entries that are no array with a path are skipped; the ones behind them close up.
    CMacroValue count;
    count.SetLong(4);
    CMacroValue history;
    History(&count, {u"a", u"b", u"c"}, history);
    history.GetArray()->Slot(Name(u"Path2")).Clear();
    history.GetArray()->Slot(Name(u"Path2")).SetLong(7);
    history.GetArray()->Slot(Name(u"Path3")).Clear();
    history.GetArray()->Slot(Name(u"Path3")).MakeArray();
    Entry(u"d", history.GetArray()->Slot(Name(u"Path4")));
    EXPECT_EQ(Insert(history, u"e"), (Paths{u"e", u"a", u"d"}));
}

// The list after taking out `positions`: its paths in order, free places as "".
std::vector<std::u16string> RemoveFrom(int32_t count, const std::vector<const char16_t*>& paths,
                                       const std::vector<int32_t>& positions) {
    CMacroValue number;
    number.SetLong(count);
    CMacroValue history;
    History(&number, paths, history);
    CMacroValue updated;
    RemoveRecentFiles(history, positions, updated);
    const CMacroValue* visible = updated.GetArray()->Find(Name(u"Visible"));
    EXPECT_TRUE(visible && visible->ToLong() == 1);
    return ListedPaths(updated);
}

TEST(RecentFileListTest, PlacesTakenOutCloseUp) {
    struct Case {
        int32_t count;
        std::vector<const char16_t*> paths;
        std::vector<int32_t> positions;
        Paths left;
    };
    const Case cases[] = {
        {5, {u"a", u"b", u"c", u"d"}, {2}, {u"a", u"c", u"d", u"", u""}},
        {4, {u"a", u"b", u"c", u"d"}, {1, 4}, {u"b", u"c", u"", u""}},
        // Positions outside the list, or beyond its capacity, change nothing.
        {3, {u"a", u"b", u"c"}, {0, -1, 51, 77}, {u"a", u"b", u"c"}},
        // Entries beyond the capacity are dropped, not kept behind the end.
        {2, {u"a", u"b", u"c"}, {}, {u"a", u"b"}},
        {0, {u"a"}, {1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveFrom(c.count, c.paths, c.positions), c.left) << c.count;

    // A free place is the empty entry: empty path and password, elements 3 to 7 the long 0.
    CMacroValue number;
    number.SetLong(2);
    CMacroValue history;
    History(&number, {u"a"}, history);
    CMacroValue updated;
    RemoveRecentFiles(history, std::vector<int32_t>{1}, updated);
    const CMacroValue* free = updated.GetArray()->Find(Name(u"Path2"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(TextOf(*ArrayElement(*free, 2)), u"");
    for (int32_t index = 3; index <= 7; ++index) EXPECT_EQ(ArrayElement(*free, index)->GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(ArrayElement(*free, 8), nullptr);
}

TEST(RecentFileListTest, MenuTextShowsEveryAmpersand) {
    EXPECT_EQ(EscapeMenuAmpersands(u"R&D.qkd"), u"R&&D.qkd");
    EXPECT_EQ(EscapeMenuAmpersands(u"a&&b"), u"a&&&&b");
    EXPECT_EQ(EscapeMenuAmpersands(u"plain"), u"plain");
}

}  // namespace
}  // namespace klib::test
