// The built-in defaults of the proofreading styles and the two repairs of the style keys.
#include <string>
#include <vector>

#include "library/proofing/proofreading_style_defaults.h"
#include "tests/library/proofing/proofing_registry_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The component before Current names the style these items belong to.
constexpr std::u16string_view kLetterItems = u"\\Common\\Pelmo\\PelmoStyle\\手紙\\Current";

// Adds short forms for reading a style's defaults and for running either repair procedure on a key
// path relative to the library's root.
class StyleDefaultsTest : public ProofingRegistryTest {
protected:
    void Defaults(const char16_t* name, CMacroValue& items) {
        Call(u"GETPELMOSTYLEDEFAULTDATA", items, CMacroArgSpec().SetWide(name));
    }
    static bool AllZero(const CMacroValue& items) {
        // The count is checked first, because an empty array would otherwise pass as all zeros.
        if (items.GetType() != kelto::macro_type::kArray || items.GetArray()->Count() != kPelmoCheckItemCount) return false;
        bool zero = true;
        items.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& item) { zero = zero && item.ToLong() == 0; });
        return zero;
    }
    void Repair(const char16_t* procedure, std::u16string_view key) {
        const std::u16string path(key);
        // The repair is called without a result. What it did is read back from the registry.
        CallProcedure(procedure, nullptr, CMacroArgSpec().SetWide(path.c_str()));
    }
};

// Each row picks one item out of a style's column, and the count check shows that the whole set
// came back and not just the named item.
TEST_F(StyleDefaultsTest, EachBuiltInNameSelectsItsColumnAndEveryOtherNameTheZeros) {
    struct Case {
        const char16_t* style;
        const char16_t* item;
        int32_t value;
    };
    // The rows pair styles that differ in the same item. Style is 1 for 手紙 and 2 for 論文・報告書, and
    // Syohyo is 0 and 1, so a lookup in the wrong column fails.
    const Case cases[] = {
        {u"全部", u"LimitSentence", 140},       {u"全部", u"LimitSentenceEnabled", 1}, {u"全部", u"CharMark", 2},
        {u"公用文", u"PunctuationMark", 3},     {u"公用文", u"OkuriGana", 2},          {u"手紙", u"Style", 1},
        {u"手紙", u"Syohyo", 0},                {u"論文・報告書", u"Style", 2},        {u"論文・報告書", u"Syohyo", 1},
        {u"論文・報告書", u"LimitPunctuation", 60},
    };
    for (const Case& c : cases) {
        CMacroValue items;
        Defaults(c.style, items);
        ASSERT_EQ(items.GetType(), kelto::macro_type::kArray);
        EXPECT_EQ(items.GetArray()->Count(), kPelmoCheckItemCount);
        EXPECT_EQ(LongAt(items, c.item), c.value) << std::string(c.item, c.item + std::char_traits<char16_t>::length(c.item));
    }
    // Names match exactly: 全部 with a trailing space is already a made-up name and gets zeros.
    for (const char16_t* other : {u"", u"その他", u"Default", u"Mine", u"全部 "}) {
        CMacroValue items;
        Defaults(other, items);
        EXPECT_TRUE(AllZero(items));
    }
}

// One procedure writes three kinds of content. A path ending in Styles gets the name list, one
// ending in PelmoStyle the current style and the marks, and one ending in Current the check items
// of the style named before it.
TEST_F(StyleDefaultsTest, RepairWritesTheSetOfTheKeysLastComponent) {
    Repair(u"RepairPelmoRegKey", u"\\Common\\Pelmo\\PelmoStyle\\Styles");
    CMacroValue list;
    Stored(u"\\Common\\Pelmo\\PelmoStyle\\Styles", list);
    const std::vector<std::u16string> expected = {u"論文・報告書", u"公用文", u"手紙", u"全部", u"", u"", u""};
    // Slots count from 1 and the vector from 0. A missing slot would read as <absent>, so the
    // three empty names must really be stored.
    for (int32_t slot = 1; slot <= 7; ++slot) EXPECT_EQ(Slot(list, slot), expected[slot - 1]);

    Repair(u"RepairPelmoRegKey", u"\\Common\\Pelmo\\PelmoStyle");
    CMacroValue state;
    Stored(u"\\Common\\Pelmo\\PelmoStyle", state);
    EXPECT_EQ(Named(state, u"Style"), u"論文・報告書");
    // A mark of 0 means that the built-in style still has its own defaults.
    EXPECT_EQ(LongAt(state, u"手紙"), 0);

    Repair(u"RepairPelmoRegKey", kLetterItems);
    CMacroValue items;
    Stored(kLetterItems, items);
    EXPECT_EQ(items.GetArray()->Count(), kPelmoCheckItemCount);
    EXPECT_EQ(LongAt(items, u"PunctuationMark"), 1);
    EXPECT_EQ(LongAt(items, u"CharKatakana"), 2);
}

// The zero repair does two things for a built-in style: it writes zeros as the items and sets the
// style's mark in the state key. From then on the mark decides what the defaults are.
TEST_F(StyleDefaultsTest, ZeroRepairMarksABuiltInStyleWhoseDefaultsThenAreZeros) {
    // This first read fills the empty store, so the state key already holds a current style before
    // the repair touches it.
    EXPECT_EQ(TextCall(u"GETPELMOSTYLE"), u"論文・報告書");
    Repair(u"RepairPelmoRegKey2", kLetterItems);
    CMacroValue state;
    Stored(u"\\Common\\Pelmo\\PelmoStyle", state);
    EXPECT_EQ(LongAt(state, u"手紙"), 1);
    // Setting the mark must leave the other values of the state key as they were.
    EXPECT_EQ(Named(state, u"Style"), u"論文・報告書");
    CMacroValue items;
    Stored(kLetterItems, items);
    EXPECT_TRUE(AllZero(items));
    Defaults(u"手紙", items);
    EXPECT_TRUE(AllZero(items));
    Defaults(u"公用文", items);
    // The mark belongs to one style, so 公用文 keeps its built-in values.
    EXPECT_EQ(LongAt(items, u"PunctuationMark"), 3);
    // The repair of the key reads the mark too: zeros for the marked style.
    Repair(u"RepairPelmoRegKey", kLetterItems);
    Stored(kLetterItems, items);
    EXPECT_TRUE(AllZero(items));
}

TEST_F(StyleDefaultsTest, ZeroRepairOfAMadeUpNameLeavesTheCurrentStyleKeyAlone) {
    Repair(u"RepairPelmoRegKey2", u"\\Common\\Pelmo\\PelmoStyle\\Mine\\Current");
    CMacroValue items;
    Stored(u"\\Common\\Pelmo\\PelmoStyle\\Mine\\Current", items);
    EXPECT_TRUE(AllZero(items));
    CMacroValue state;
    Stored(u"\\Common\\Pelmo\\PelmoStyle", state);
    // The state key is the parent of the style's key but holds no values: a made-up name gets no
    // mark, and nothing else is written there.
    EXPECT_EQ(state.GetArray()->Count(), 0u);
    // A key that names no style's items is not written.
    Repair(u"RepairPelmoRegKey2", u"\\Common\\Pelmo\\Flags");
    EXPECT_FALSE(KeyExists(u"\\Common\\Pelmo\\Flags"));
}

}  // namespace
}  // namespace klib::test
