// The character attribute dialog's data turned back into SetCharAttribute's attributes: the
// fonts, the spacing of the unit in use, the choices that mean "unchanged", the line, pattern and
// emphasis-dot codes, and a missing element.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/char_attr_replacement.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Walks the path for writing and creates what is missing on the way. A value on the path that is
// not an array is replaced by one, so a path must not run through an element that has to keep its
// plain value.
CMacroValue& Slot(CMacroValue& root, std::initializer_list<const char16_t*> path) {
    CMacroValue* at = &root;
    for (const char16_t* key : path) {
        if (at->GetType() != kelto::macro_type::kArray) at->MakeArray();
        at = &at->GetArray()->Slot(MacroArray::Key{std::u16string(key)});
    }
    return *at;
}

// The reading counterpart of Slot never creates anything. It gives nullptr when a key is missing
// or a parent is not an array, which lets a test tell an absent element from an empty one.
const CMacroValue* Find(const CMacroValue& root, std::initializer_list<const char16_t*> path) {
    const CMacroValue* at = &root;
    for (const char16_t* key : path) {
        if (at->GetType() != kelto::macro_type::kArray) return nullptr;
        at = at->GetArray()->Find(MacroArray::Key{std::u16string(key)});
        if (!at) return nullptr;
    }
    return at;
}

// True needs an element that is present and empty; an absent one gives false.
bool IsEmptyAt(const CMacroValue& root, std::initializer_list<const char16_t*> path) {
    const CMacroValue* at = Find(root, path);
    return at && kelto::IsEmptyValue(*at);
}

// A dialog with every element at "unchanged" but for the fonts and the spacing flags.
class CharAttrReplacementTest : public ::testing::Test {
protected:
    CharAttrReplacementTest() {
        SetTextValue(Slot(dialog_, {u"JapaneseFont", u"Face"}), u"IPAGothic");
        SetTextValue(Slot(dialog_, {u"JapaneseFont", u"Style"}), u"標準");
        SetTextValue(Slot(dialog_, {u"ANSIFont", u"Face"}), u"Times");
        SetTextValue(Slot(dialog_, {u"ANSIFont", u"Style"}), u"Bold");
        Slot(dialog_, {u"CharSize", u"Flag"}).SetBool(0);
        for (const char16_t* group : {u"CharSpace", u"BaseShift"}) {
            // The absolute value, the relative value and the unit are filled together, so a test
            // can see which of them the unit lets through.
            Slot(dialog_, {group, u"Flag"}).SetBool(1);
            Slot(dialog_, {group, u"Value", u"ABS"}).SetDouble(0.3);
            Slot(dialog_, {group, u"Value", u"REL"}).SetLong(10);
            Slot(dialog_, {group, u"Value", u"UNT"}).SetLong(4);
        }
        Slot(dialog_, {u"Ratio", u"Flag"}).SetBool(0);
        // For these checks 2 means "unchanged", whereas the lists further down use 1 for it.
        for (const char16_t* check : {u"Adjustment", u"Shadow", u"Reverse", u"Open"}) Slot(dialog_, {check}).SetLong(2);
        for (const char16_t* colour : {u"CharColor", u"ShadowColor", u"DecoColor"}) {
            // A colour's flag works the other way round from those of CharSize, Ratio and Rotate:
            // false lets the value through, so CharColor comes out as 255, while false there
            // leaves the result empty.
            Slot(dialog_, {colour, u"Flag"}).SetBool(0);
            Slot(dialog_, {colour, u"Value"}).SetLong(255);
        }
        for (const char16_t* line : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder", u"PATTERN", u"AsideDot"}) {
            Slot(dialog_, {line}).SetLong(1);
        }
        Slot(dialog_, {u"Rotate", u"Flag"}).SetBool(0);
        Slot(dialog_, {u"Mode"}).SetBool(0);
    }
    // The error raised by the missing element test would otherwise still be set when the next test
    // starts.
    ~CharAttrReplacementTest() override { kelto::ResetMacroError(); }

    // Converts into the same result_ on each call and returns a reference to it, so a reference
    // kept from an earlier call shows the newest conversion.
    const CMacroValue& Replaced() {
        ReplaceCharAttr(dialog_, result_);
        return result_;
    }

    CMacroValue dialog_;
    CMacroValue result_;
};

TEST_F(CharAttrReplacementTest, FontsSpacingAndUnchangedChoices) {
    const CMacroValue& result = Replaced();
    EXPECT_EQ(TextOf(*Find(result, {u"JapaneseFont"})), u"IPAGothic,標準");
    EXPECT_EQ(TextOf(*Find(result, {u"ANSIFont"})), u"Times,Bold");
    // Points (unit 4): only the relative field reaches the caller.
    EXPECT_TRUE(IsEmptyAt(result, {u"CharSpace", u"ABS"}));
    EXPECT_EQ(Find(result, {u"CharSpace", u"REL"})->ToLong(), 10);
    EXPECT_EQ(Find(result, {u"CharSpace", u"UNT"})->ToLong(), 4);
    for (const char16_t* unchanged : {u"CharSize", u"CharVRatio", u"Adjustment", u"Shadow", u"ShadowColor", u"UnderLine",
                                      u"PATTERN", u"RotateAngle", u"AsideDot", u"OpenFaceEdge", u"OpenFacePat"}) {
        EXPECT_TRUE(IsEmptyAt(result, {unchanged}));
    }
    EXPECT_EQ(Find(result, {u"CharColor"})->ToLong(), 255);
    EXPECT_EQ(Find(result, {u"Mode"})->ToLong(), 0);

    // The Latin face "same as the Japanese", another unit, the spacing flag off.
    SetTextValue(Slot(dialog_, {u"ANSIFont", u"Face"}), u"和文ﾌｫﾝﾄ");
    // Unit 2 reverses the outcome of unit 4: the absolute 0.3 gets through and the relative field
    // is emptied.
    Slot(dialog_, {u"CharSpace", u"Value", u"UNT"}).SetLong(2);
    Slot(dialog_, {u"BaseShift", u"Flag"}).SetBool(0);
    Replaced();
    // The Latin font takes over the Japanese face and style together, although its own style
    // element still says Bold.
    EXPECT_EQ(TextOf(*Find(result, {u"ANSIFont"})), u"IPAGothic,標準");
    EXPECT_EQ(Find(result, {u"CharSpace", u"ABS"})->ToDouble(), 0.3);
    EXPECT_TRUE(IsEmptyAt(result, {u"CharSpace", u"REL"}));
    EXPECT_TRUE(IsEmptyAt(result, {u"BaseShift", u"ABS"}));
    // With the flag off the unit is not written at all, whereas ABS is present but empty.
    EXPECT_EQ(Find(result, {u"BaseShift", u"UNT"}), nullptr);
}

TEST_F(CharAttrReplacementTest, ChoicesBecomeCodes) {
    struct Case {
        const char16_t* element;
        const char16_t* result;
        int32_t choice;
        int32_t code;
    };
    // Line choices are the code plus one, so 3 gives 2, with 17 standing for code 0. Patterns 2 to
    // 8 add 99, so 8 gives 107, and from 9 to 18 the code is ten times the choice less eight, so 9
    // gives 10 and 18 gives 100. Choice 19 gives 0. The single Open choice feeds both the edge and
    // the pattern.
    const Case cases[] = {
        {u"UnderLine", u"UnderLine", 2, 1},    {u"UnderLine", u"UnderLine", 17, 0},  {u"UnderLine", u"UnderLine", 3, 2},
        {u"PATTERN", u"PATTERN", 2, 101},      {u"PATTERN", u"PATTERN", 8, 107},     {u"PATTERN", u"PATTERN", 9, 10},
        {u"PATTERN", u"PATTERN", 18, 100},     {u"PATTERN", u"PATTERN", 19, 0},      {u"AsideDot", u"AsideDot", 2, 1},
        {u"AsideDot", u"AsideDot", 3, 2},      {u"AsideDot", u"AsideDot", 4, 0},     {u"Open", u"OpenFaceEdge", 1, 20},
        {u"Open", u"OpenFacePat", 0, 0},       {u"Reverse", u"Reverse", 1, 1},
    };
    for (const Case& c : cases) {
        // Choices from earlier rows stay in dialog_, which does no harm because a row checks the
        // result of its own element.
        Slot(dialog_, {c.element}).SetLong(c.choice);
        const CMacroValue* code = Find(Replaced(), {c.result});
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->ToLong(), c.code) << c.choice;
    }
    // A shadow left unchanged empties its colour even when the colour is set.
    Slot(dialog_, {u"Shadow"}).SetLong(2);
    EXPECT_TRUE(IsEmptyAt(Replaced(), {u"ShadowColor"}));
}

// The dialog holds a Japanese face but no style, so the very first group cannot be completed. A
// separate result value is used so that its emptiness can be checked after the throw.
TEST_F(CharAttrReplacementTest, AMissingElementStopsWithTheRuntimesError) {
    CMacroValue fresh;
    fresh.MakeArray();
    SetTextValue(Slot(fresh, {u"JapaneseFont", u"Face"}), u"IPAGothic");
    CMacroValue result;
    EXPECT_THROW(ReplaceCharAttr(fresh, result), kelto::CMacroException);
    // The Japanese style is the first read and is missing: nothing was written.
    EXPECT_EQ(Find(result, {u"JapaneseFont"}), nullptr);
}

}  // namespace
}  // namespace klib::test
