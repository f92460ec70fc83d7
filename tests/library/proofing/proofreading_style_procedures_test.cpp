// The proofreading style procedures over a registry of the test's own: a fresh store, adding,
// deleting, the current style, each style's items, the snapshot, and stored keys of the wrong
// form.
#include <string>
#include <vector>

#include "library/proofing/proofreading_style_defaults.h"
#include "tests/library/proofing/proofing_registry_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Holds the current style's name and one mark for each built-in style. The list and the items are
// kept in keys below it.
constexpr std::u16string_view kStateKey = u"\\Common\\Pelmo\\PelmoStyle";
constexpr std::u16string_view kListKey = u"\\Common\\Pelmo\\PelmoStyle\\Styles";

// For New1 this gives \Common\Pelmo\PelmoStyle\New1\Current.
std::u16string ItemsKey(std::u16string_view name) { return std::u16string(kStateKey) + u"\\" + std::u16string(name) + u"\\Current"; }

// Adds the list, the items and a raw way of storing a list to the registry fixture. StoreList goes
// past the procedures, so it can set up lists that adding would not produce.
class StyleProceduresTest : public ProofingRegistryTest {
protected:
    void List(CMacroValue& list) { Call(u"GETPELMOSTYLES", list); }
    // Reads the list for its effect alone, so that a test starts adding from a list already
    // loaded.
    void LoadList() {
        CMacroValue list;
        List(list);
    }
    std::vector<std::u16string> Names() {
        CMacroValue list;
        List(list);
        std::vector<std::u16string> names;
        // All seven slots are taken, free ones as empty strings, so a comparison also notices a
        // slot that is missing or out of order.
        for (int32_t slot = 1; slot <= 7; ++slot) names.push_back(Slot(list, slot));
        return names;
    }
    void StoreList(const std::vector<std::u16string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            // Value names are single digits: index 0 becomes "1" and index 6 becomes "7". More
            // than nine names would run past the digits.
            Store(kListKey, std::u16string(1, static_cast<char16_t>(u'1' + i)), plat::RegistryValue::String(names[i]));
        }
    }
    void Items(const char16_t* name, CMacroValue& items) { Call(u"GETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(name)); }
};

// One read of the current style on an empty registry is enough to create the list and the items of
// the built-in styles, which are then read straight from their keys.
TEST_F(StyleProceduresTest, AFreshStoreGetsTheDefaultListCurrentStyleAndItems) {
    EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"論文・報告書");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"論文・報告書", u"公用文", u"手紙", u"全部", u"", u"", u""}));
    CMacroValue items;
    Stored(ItemsKey(u"全部"), items);
    EXPECT_EQ(items.GetArray()->Count(), kPelmoCheckItemCount);
    EXPECT_EQ(LongAt(items, u"LimitSentence"), 140);
    Stored(ItemsKey(u"公用文"), items);
    EXPECT_EQ(LongAt(items, u"PunctuationMark"), 3);
}

// The answers are 0 for added, -1 for a name already there or empty, -2 for a full list and -4 for
// a name that cannot be a key here.
TEST_F(StyleProceduresTest, AddingFillsTheFreeSlotsAndRefusesListedAndUnstorableNames) {
    LoadList();
    struct Case {
        const char16_t* name;
        int32_t answer;
    };
    // The order matters, since each row works on the list left by the rows before. Four slots are
    // taken at the start, New1 to New3 fill slots 5 to 7, and New4 finds none free. The name
    // styles is refused although the list's key is spelt Styles, so letter case does not get round
    // the reserved names.
    const Case cases[] = {
        {u"手紙", -1}, {u"New1", 0}, {u"New1", -1}, {u"", -1},          {u"a\\b", -4},
        {u"styles", -4}, {u"PelmoStyle", -4}, {u"blank_styles", -4}, {u"New2", 0}, {u"New3", 0}, {u"New4", -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongOf(u"SETPELMOSTYLES", c.name), c.answer) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    // A name of 256 characters is too long. The temporary string lives until the call has
    // returned, so its pointer stays valid.
    EXPECT_EQ(LongOf(u"SETPELMOSTYLES", std::u16string(256, u'x').c_str()), -4);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"論文・報告書", u"公用文", u"手紙", u"全部", u"New1", u"New2", u"New3"}));
    // A new style's key holds the zero defaults of a made-up name.
    CMacroValue items;
    Stored(ItemsKey(u"New1"), items);
    EXPECT_EQ(items.GetArray()->Count(), kPelmoCheckItemCount);
    EXPECT_EQ(LongAt(items, u"MissCheck"), 0);
}

// The search for a duplicate and the search for a free slot end at the same place. With A, a hole
// and C stored, comparing stops at slot 2, C in slot 3 is not seen, and the new C goes into slot
// 2. The list then holds C twice.
TEST_F(StyleProceduresTest, OnlySlotsBeforeTheFirstHoleAreCompared) {
    StoreList({u"A", u"", u"C", u"", u"", u"", u""});
    LoadList();
    EXPECT_EQ(LongOf(u"SETPELMOSTYLES", u"C"), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"C", u"C", u"", u"", u"", u""}));
}

// Removing B from A, B, C moves C from slot 3 to slot 2 and leaves an empty slot behind it.
TEST_F(StyleProceduresTest, DeletingMovesTheLaterStylesUpAndRemovesBothKeys) {
    StoreList({u"A", u"B", u"C", u"", u"", u"", u""});
    // Creates the items keys for the stored names, as the next line confirms. Otherwise the later
    // check that B's key is gone would prove nothing.
    TextCall(u"GETPELMOSTYLE");
    ASSERT_TRUE(KeyExists(ItemsKey(u"B")));
    // An unlisted name answers -2 and changes nothing.
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"Z"), -2);
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"B"), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"C", u"", u"", u"", u"", u""}));
    // The style's own key has to go as well as the Current key below it.
    EXPECT_FALSE(KeyExists(std::u16string(kStateKey) + u"\\B"));
    EXPECT_TRUE(KeyExists(ItemsKey(u"C")));
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"A"), 0);
    // The last remaining style cannot be deleted: this answers -3 and C stays in slot 1.
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"C"), -3);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"C", u"", u"", u"", u"", u"", u""}));
}

TEST_F(StyleProceduresTest, SettingTheCurrentStyleTakesOnlyListedNames) {
    TextCall(u"GETPELMOSTYLE");
    EXPECT_EQ(LongOf(u"SETPELMOSTYLE", u"Unknown"), -1);
    // A refused name leaves the previous current style in force.
    EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"論文・報告書");
    EXPECT_EQ(LongOf(u"SETPELMOSTYLE", u"手紙"), 0);
    EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"手紙");
    // The free slots' empty string is in the list.
    EXPECT_EQ(LongOf(u"SETPELMOSTYLE", u""), 0);
    EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"");
    CMacroValue state;
    Stored(kStateKey, state);
    // Changing the current style rewrites neither the marks nor the items, so 全部 is still
    // unmarked.
    EXPECT_EQ(LongAt(state, u"全部"), 0);
}

// A read answers what is stored and fills gaps in the key afterwards, so a missing item shows up
// on the second read and not on the first.
TEST_F(StyleProceduresTest, ItemsAreReadAsStoredAndCompletedForTheNextRead) {
    TextCall(u"GETPELMOSTYLE");
    // Deletes straight from the registry, which needs the full path with the library's root.
    ASSERT_EQ(registry_.DeleteValue(plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire" + ItemsKey(u"全部"), u"Tani"),
              plat::RegStatus::Success);
    CMacroValue items;
    Items(u"全部", items);
    // The marker shows that the answer lacks the item, although the key is completed by the same
    // call.
    EXPECT_EQ(LongAt(items, u"Tani"), -999);
    Items(u"全部", items);
    // 1 is the built-in value of Tani for 全部, now read from the completed key.
    EXPECT_EQ(LongAt(items, u"Tani"), 1);
    // Not listed: nothing, and nothing written.
    Items(u"Mine", items);
    EXPECT_TRUE(kelto::IsEmptyValue(items));
    EXPECT_FALSE(KeyExists(ItemsKey(u"Mine")));
}

// Setting items merges the given array over the items read last, so a caller can pass just what
// changed.
TEST_F(StyleProceduresTest, StoredItemsMergeOverTheLastReadOnes) {
    TextCall(u"GETPELMOSTYLE");
    CMacroValue items;
    // This read supplies the base for the merge below.
    Items(u"手紙", items);
    CMacroValue change;
    change.MakeArray();
    // Slot creates the element when the key is new, so the change array holds this one item.
    change.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"LimitKanji")}).SetLong(20);
    Call(u"SETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(u"手紙"), CMacroArgSpec().SetArray(change.GetArray()));
    EXPECT_EQ(items.ToLong(), 0);
    Stored(ItemsKey(u"手紙"), items);
    EXPECT_EQ(LongAt(items, u"LimitKanji"), 20);
    // PunctuationMark was not in the change array and keeps the 1 it was read with.
    EXPECT_EQ(LongAt(items, u"PunctuationMark"), 1);
    Call(u"SETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(u"Mine"), CMacroArgSpec().SetArray(change.GetArray()));
    // An unlisted style is answered with -1, whereas an argument that is not an array raises an
    // error.
    EXPECT_EQ(items.ToLong(), -1);
    EXPECT_THROW(Call(u"SETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(u"手紙"), CMacroArgSpec().SetLong(3)),
                 kelto::CMacroException);
    // An item the key cannot hold as a check item: refused, the key as it was.
    change.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Tani")}).MakeArray();
    EXPECT_THROW(Call(u"SETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(u"手紙"), CMacroArgSpec().SetArray(change.GetArray())),
                 kelto::CMacroException);
    Stored(ItemsKey(u"手紙"), items);
    // The pointer is checked before the next line follows it.
    ASSERT_NE(items.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Tani")}), nullptr);
    EXPECT_EQ(items.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Tani")})->GetType(), kelto::macro_type::kLong);
    Items(u"手紙", items);
    // The refused call must not leave its half-merged items behind: the value 20 from the accepted
    // call is still read.
    EXPECT_EQ(LongAt(items, u"LimitKanji"), 20);
}

// ADDPELMOSTYLES differs from SETPELMOSTYLES in giving a built-in name zeros instead of its
// column. The style has to be deleted first, because a listed name is refused with -1, as 全部 is
// here.
TEST_F(StyleProceduresTest, AStyleAddedAsEmptyStartsWithZerosAndABuiltInOneIsMarked) {
    TextCall(u"GETPELMOSTYLE");
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"手紙"), 0);
    EXPECT_EQ(LongOf(u"ADDPELMOSTYLES", u"手紙"), 0);
    EXPECT_EQ(LongOf(u"ADDPELMOSTYLES", u"全部"), -1);
    CMacroValue items;
    Stored(ItemsKey(u"手紙"), items);
    EXPECT_EQ(LongAt(items, u"MissCheck"), 0);
    CMacroValue state;
    Stored(kStateKey, state);
    // The mark is what makes the defaults of 手紙 zeros from now on, as the last check shows.
    EXPECT_EQ(LongAt(state, u"手紙"), 1);
    Call(u"GETPELMOSTYLEDEFAULTDATA", items, CMacroArgSpec().SetWide(u"手紙"));
    EXPECT_EQ(LongAt(items, u"MissCheck"), 0);
}

// Undo before any snapshot must leave the styles alone. After one it has to bring back the list,
// the current style, the items and a deleted style's keys.
TEST_F(StyleProceduresTest, UndoReturnsToTheSnapshotAndDoesNothingBeforeOne) {
    TextCall(u"GETPELMOSTYLE");
    CallProcedure(u"PELMOSTYLEUNDO", nullptr);
    EXPECT_EQ(Names()[0], u"論文・報告書");
    // Takes the snapshot. Everything changed from here to the loop has to be undone.
    CallProcedure(u"PELMOSTYLEKEEP", nullptr);
    EXPECT_EQ(LongOf(u"SETPELMOSTYLES", u"Extra"), 0);
    EXPECT_EQ(LongOf(u"PELMOSTYLESDEL", u"公用文"), 0);
    EXPECT_EQ(LongOf(u"SETPELMOSTYLE", u"Extra"), 0);
    CMacroValue items;
    // Reads 全部 first, since the change below is merged over the items read last.
    Items(u"全部", items);
    CMacroValue change;
    change.MakeArray();
    change.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"LimitSentence")}).SetLong(99);
    Call(u"SETPELMOSTYLEDATA", items, CMacroArgSpec().SetWide(u"全部"), CMacroArgSpec().SetArray(change.GetArray()));

    // The second round shows that undo does not use the snapshot up and that undoing an undone
    // state changes nothing.
    for (int round = 0; round < 2; ++round) {
        CallProcedure(u"PELMOSTYLEUNDO", nullptr);
        EXPECT_EQ(Names(), (std::vector<std::u16string>{u"論文・報告書", u"公用文", u"手紙", u"全部", u"", u"", u""}));
        EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"論文・報告書");
        Stored(ItemsKey(u"全部"), items);
        // The changed 99 is back at the built-in 140.
        EXPECT_EQ(LongAt(items, u"LimitSentence"), 140);
        Stored(ItemsKey(u"公用文"), items);
        EXPECT_EQ(LongAt(items, u"PunctuationMark"), 3);
    }
}

// Each row damages one value of a complete store, and every row must end in the same default
// styles, as if the key could not be read at all.
TEST_F(StyleProceduresTest, StoredKeysOfTheWrongFormAreRepairedLikeUnreadableOnes) {
    struct Case {
        std::u16string key;
        std::u16string name;
        // True stores a text and false the number 7, so the wrong type can be chosen for each
        // value.
        bool text;
    };
    // Each damages one key of a fresh store.
    const Case cases[] = {
        {std::u16string(kListKey), u"1", false},       // a number where a name belongs
        {std::u16string(kListKey), u"9", true},        // a slot past the seventh
        {std::u16string(kListKey), u"2", true},        // set below to a name with a backslash
        {std::u16string(kStateKey), u"Style", false},  // the current style a number
        {ItemsKey(u"全部"), u"Tani", true},             // a check item a text
    };
    for (const Case& c : cases) {
        // Forgets the styles of the previous row before the registry is emptied, so that the next
        // read builds the store anew.
        ResetPelmoStyleState();
        // The result is ignored because the first row finds no tree to delete.
        static_cast<void>(registry_.DeleteTree(plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire\\Common"));
        // Reading the list creates the default store that the next line damages.
        EXPECT_EQ(Names()[1], u"公用文");
        // Value 2 gets a text with a backslash, which is of the right type but cannot be a style
        // name. The other texts are a plain x.
        Store(c.key, c.name, c.text ? plat::RegistryValue::String(c.name == u"2" ? u"..\\Styles" : u"x") : plat::RegistryValue::Dword(7));
        // Without this second reset the calls below could answer from memory and never meet the
        // damaged value.
        ResetPelmoStyleState();
        EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"論文・報告書");
        EXPECT_EQ(Names(), (std::vector<std::u16string>{u"論文・報告書", u"公用文", u"手紙", u"全部", u"", u"", u""}));
        CMacroValue items;
        Items(u"全部", items);
        EXPECT_EQ(LongAt(items, u"Tani"), 1);
    }
}

}  // namespace
}  // namespace klib::test
