// The ring of the last ten search strings: a string searched again becomes the newest, empty
// slots close up, an eleventh takes the oldest one's slot; stored values of the wrong type or
// out of range read as an empty history.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/search_history.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Gives "sa" for 0 up to "sj" for 9, so the ten strings differ and an expected slot can be named
// by the index it was filled from.
std::u16string Name(int32_t i) { return u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i)); }

// Fills the slots in order, so slots[0] holds the oldest string. `newest` counts from one: 10
// means that slots[9] is the newest and the next new string wraps round to slots[0].
StringHistory Full() {
    StringHistory history;
    for (int32_t i = 0; i < kHistorySlots; ++i) history.slots[i] = Name(i);
    history.newest = kHistorySlots;
    return history;
}

TEST(SearchHistoryTest, AddingKeepsTenStringsNewestLast) {
    StringHistory history;
    AddToHistory(history, u"one");
    EXPECT_EQ(history.newest, 1);
    EXPECT_EQ(history.slots[0], u"one");

    // An eleventh string overwrites the oldest; the slot after it holds the oldest left.
    history = Full();
    AddToHistory(history, u"new");
    EXPECT_EQ(history.newest, 1);
    EXPECT_EQ(history.slots[0], u"new");
    EXPECT_EQ(history.slots[1], Name(1));
    EXPECT_EQ(history.slots[9], Name(9));
    // With `newest` at 1 the reading starts at slots[1], so "sb" to "sj" and then "new" are laid
    // out again from slot 0. The ring is still full, and "newer" takes slot 0 from "sb", which is
    // why `newest` is 1 again and not 2.
    AddToHistory(history, u"newer");
    EXPECT_EQ(history.newest, 1);
    EXPECT_EQ(history.slots[0], u"newer");
    EXPECT_EQ(history.slots[8], Name(9));
    EXPECT_EQ(history.slots[9], u"new");

    // A string searched again moves to the newest place; the count stays.
    history = Full();
    AddToHistory(history, Name(3));
    EXPECT_EQ(history.newest, 10);
    EXPECT_EQ(history.slots[2], Name(2));
    EXPECT_EQ(history.slots[3], Name(4));
    EXPECT_EQ(history.slots[9], Name(3));
}

TEST(SearchHistoryTest, TheRingIsReadFromTheSlotAfterTheNewestAndGapsClose) {
    StringHistory history;
    history.slots[1] = u"newest";
    history.slots[4] = u"oldest";
    history.slots[7] = u"middle";
    // With `newest` at 2 the order is slots 2 to 9, then 0 and 1, which meets "oldest" at 4,
    // "middle" at 7 and "newest" at 1. These close up into slots 0 to 2 and "x" follows, so the
    // count becomes 4.
    history.newest = 2;
    AddToHistory(history, u"x");
    EXPECT_EQ(history.newest, 4);
    EXPECT_EQ(history.slots[0], u"oldest");
    EXPECT_EQ(history.slots[1], u"middle");
    EXPECT_EQ(history.slots[2], u"newest");
    EXPECT_EQ(history.slots[3], u"x");
    for (int32_t i = 4; i < kHistorySlots; ++i) EXPECT_EQ(history.slots[i], u"");
}

// Makes `data` an array whose entry under key 2 is an array too, the place where the histories are
// kept. The reference points into `data`, so `data` must outlive it.
CMacroValue& Saved(CMacroValue& data) {
    data.MakeArray();
    CMacroValue& saved = data.GetArray()->Slot(MacroArray::Key{2});
    saved.MakeArray();
    return saved;
}

TEST(SearchHistoryTest, StoredValuesAreCheckedForTypeAndRange) {
    const struct {
        const char* what;
        int32_t storedNum;
        bool numAsText;
        int32_t expectedNewest;
    } cases[] = {
        {"in range", 3, false, 3},
        {"zero", 0, false, 0},
        {"past ten", 11, false, 0},
        {"negative", -2, false, 0},
        {"a text", 3, true, 0},
    };
    for (const auto& c : cases) {
        CMacroValue data;
        MacroArray& saved = *Saved(data).GetArray();
        if (c.numAsText) {
            SetTextValue(saved.Slot(MacroArray::Key{std::u16string(u"SearchStringHistoryNum")}), u"3");
        } else {
            saved.Slot(MacroArray::Key{std::u16string(u"SearchStringHistoryNum")}).SetLong(c.storedNum);
        }
        // The keys count from one, so key 3 lands in slots[2]. The text is expected in each case:
        // a bad number sets `newest` to 0 but leaves the stored texts readable.
        SetTextValue(saved.Slot(MacroArray::Key{std::u16string(u"SearchStringHistory3")}), u"kept");
        saved.Slot(MacroArray::Key{std::u16string(u"SearchStringHistory4")}).SetLong(7);
        saved.Slot(MacroArray::Key{std::u16string(u"SearchStringHistory5")}).MakeArray();
        const StringHistory history = ReadHistory(data, u"Search");
        EXPECT_EQ(history.newest, c.expectedNewest) << c.what;
        EXPECT_EQ(history.slots[2], u"kept");
        EXPECT_EQ(history.slots[3], u"") << "a number is no string";
        EXPECT_EQ(history.slots[4], u"") << "an array is no string";
    }

    // Saved values that are not an array: an empty history, and nothing written.
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{2}), u"junk");
    EXPECT_EQ(ReadHistory(data, u"Replace").newest, 0);
    WriteHistory(data, u"Replace", Full());
    EXPECT_EQ(TextOf(*data.GetArray()->Find(MacroArray::Key{2})), u"junk");
}

TEST(SearchHistoryTest, WrittenHistoryReadsBackTheSame) {
    CMacroValue data;
    Saved(data);
    StringHistory history = Full();
    // The eleventh string makes `newest` 1, so the round trip covers a ring whose newest string is
    // not in the last slot.
    AddToHistory(history, u"置換");
    WriteHistory(data, u"Replace", history);
    const StringHistory back = ReadHistory(data, u"Replace");
    EXPECT_EQ(back.newest, history.newest);
    EXPECT_EQ(back.slots, history.slots);
    // Both histories live in the same saved array and are told apart by the prefix of their keys.
    EXPECT_EQ(ReadHistory(data, u"Search").newest, 0);
    EXPECT_EQ(SavedSearchLong(data, u"ReplaceStringHistoryNum"), 1);
}

}  // namespace
}  // namespace klib::test
