// The paragraph attribute dialog's data turned into SetParaAttribute's arguments: unchanged
// choices and flags leave their arguments empty, codes and amounts go to their positions, the unit
// picks the absolute or relative argument, and a missing element is an error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_start.h"
#include "library/format/para_dialog_conversion.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using Path = std::vector<MacroArray::Key>;

// Names a string key. Numbered positions are written as MacroArray::Key{k} instead, since the text
// "1" and the number 1 are different keys.
MacroArray::Key N(const char16_t* text) { return MacroArray::Key{std::u16string(text)}; }

// Follows path from root and stores value at its end. A step that is not yet an array is turned
// into one, while an existing array is kept, so the defaults beside the changed element survive.
// The keys {Indent, 1, REL} with 2 change one element of the indent data and nothing else in it.
void Put(CMacroValue& root, const Path& path, double value) {
    CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray) at->MakeArray();
        at = &at->GetArray()->Slot(key);
    }
    at->SetDouble(value);
}

// Handles one level of nesting only: the elements of an array go straight to TextOf. The tab
// positions 4, 8, 0 and 12 give {4,8,0,12}, with the zero kept as an element.
std::u16string Shown(const CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kArray) return TextOf(value);
    std::u16string text = u"{";
    value.GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& element) {
        // The text starts as the brace alone, one character long, so a comma is added only once
        // something follows the brace.
        text += (text.size() > 1 ? u"," : u"") + TextOf(element);
    });
    return text + u"}";
}

// "position=value" for every element that is not empty, in position order; every position from
// 1 to 25 must be there.
std::u16string Arguments(const CMacroValue& result) {
    std::u16string text;
    // EXPECT rather than ASSERT, so that a missing position is reported by its number and the
    // remaining ones are still checked.
    for (int32_t k = 1; k <= 25; ++k) EXPECT_NE(result.GetArray()->Find(MacroArray::Key{k}), nullptr) << k;
    result.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        if (kelto::IsEmptyValue(element)) return;
        // Relies on the result having integer keys only. The decimal digits are ASCII, so widening
        // them one character at a time is enough.
        const std::string position = std::to_string(std::get<int32_t>(key));
        text += (text.empty() ? u"" : u" ") + std::u16string(position.begin(), position.end()) + u"=" + Shown(element);
    });
    return text;
}

// Each case changes a few elements of the initial dialog data and compares all the arguments at
// once, so an argument filled by mistake fails the case as well. The first case changes nothing
// and must give no argument.
TEST(ParaDialogConversionTest, DialogChoicesBecomeTheirArguments) {
    struct Case {
        std::vector<std::pair<Path, double>> changes;
        std::u16string arguments;
    };
    // Codes are mapped, not passed on: Alignment 4 becomes 2 at position 1, and line spacing TYPE
    // 1 becomes 5 at position 11. TYPE 7 leaves 11 empty and gives an amount instead, ABS at 12
    // or, with UNT 4, REL at 13. Indents go to 3 to 6 from ABS and to 7 to 10 from REL. A
    // LineLength of 400 arrives as 40, a tenth of it.
    const Case cases[] = {
        {{}, u""},
        {{{{N(u"Alignment")}, 4}, {{N(u"LineEndType")}, 2}, {{N(u"BasePosition")}, 3}}, u"1=2 2=0 18=1"},
        {{{{N(u"Content")}, 8}, {{N(u"ChainedLine")}, 1}, {{N(u"CommentLine")}, 0}}, u"19=0 20=1 21=0"},
        {{{{N(u"Content")}, 3}}, u"19=2"},
        {{{{N(u"Indent"), N(u"Flag")}, 1}, {{N(u"Indent"), MacroArray::Key{1}, N(u"REL")}, 2},
          {{N(u"Indent"), MacroArray::Key{2}, N(u"REL")}, 0}, {{N(u"Indent"), MacroArray::Key{3}, N(u"REL")}, 1},
          {{N(u"Indent"), MacroArray::Key{4}, N(u"REL")}, 0}},
         u"7=2 8=0 9=1 10=0"},
        {{{{N(u"Indent"), N(u"Flag")}, 1}, {{N(u"Indent"), N(u"UNT")}, 0},
          {{N(u"Indent"), MacroArray::Key{1}, N(u"ABS")}, 5.5}, {{N(u"Indent"), MacroArray::Key{2}, N(u"ABS")}, 0},
          {{N(u"Indent"), MacroArray::Key{3}, N(u"ABS")}, 0}, {{N(u"Indent"), MacroArray::Key{4}, N(u"ABS")}, 1}},
         u"3=5.5 4=0 5=0 6=1"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 1}}, u"11=5"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 6}}, u"11=0"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 8}}, u"11=6"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 0}}, u"11=6"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 7},
          {{N(u"LineSpacing"), N(u"Value"), N(u"ABS")}, 6.5}},
         u"12=6.5"},
        {{{{N(u"LineSpacing"), N(u"Flag")}, 1}, {{N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, 7},
          {{N(u"LineSpacing"), N(u"Value"), N(u"UNT")}, 4}, {{N(u"LineSpacing"), N(u"Value"), N(u"REL")}, 150}},
         u"13=150"},
        {{{{N(u"ParaSpacing"), N(u"Flag")}, 1}, {{N(u"ParaSpacing"), MacroArray::Key{1}, N(u"REL")}, 1},
          {{N(u"ParaSpacing"), MacroArray::Key{2}, N(u"REL")}, 0.5}},
         u"16=1 17=0.5"},
        {{{{N(u"ParaSpacing"), N(u"Flag")}, 1}, {{N(u"ParaSpacing"), N(u"UNT")}, 2},
          {{N(u"ParaSpacing"), MacroArray::Key{1}, N(u"ABS")}, 3}, {{N(u"ParaSpacing"), MacroArray::Key{2}, N(u"ABS")}, 2}},
         u"14=3 15=2"},
        {{{{N(u"LineLength"), N(u"Flag")}, 1}, {{N(u"LineLength"), N(u"Value")}, 400}}, u"22=40"},
        {{{{N(u"CharSize"), N(u"Flag")}, 1}, {{N(u"CharSize"), N(u"Value"), N(u"ABS")}, 5}}, u"25=5"},
        {{{{N(u"Tab"), N(u"Flag")}, 1}, {{N(u"Tab"), N(u"List"), N(u"REL"), MacroArray::Key{1}}, 4},
          {{N(u"Tab"), N(u"List"), N(u"REL"), MacroArray::Key{2}}, 8},
          {{N(u"Tab"), N(u"List"), N(u"REL"), MacroArray::Key{3}}, 0},
          {{N(u"Tab"), N(u"List"), N(u"REL"), MacroArray::Key{4}}, 12}},
         u"24={4,8,0,12}"},
        // A list that is no array leaves both tab arguments empty.
        {{{{N(u"Tab"), N(u"Flag")}, 1}, {{N(u"Tab"), N(u"List"), N(u"ABS")}, 3}}, u""},
        {{{{N(u"Tab"), N(u"Flag")}, 1}, {{N(u"Tab"), N(u"Value"), N(u"UNT")}, 0},
          {{N(u"Tab"), N(u"List"), N(u"ABS"), MacroArray::Key{1}}, 10.5}},
         u"23={10.5}"},
    };
    for (const Case& c : cases) {
        CMacroValue dialog;
        // The initial data comes first, so that a case needs to list only what differs from it.
        InitDlgParaAttr(dialog);
        for (const auto& [path, value] : c.changes) Put(dialog, path, value);
        CMacroValue result;
        ReplaceParaAttrList(dialog, result);
        EXPECT_EQ(Arguments(result), c.arguments);
    }
}

TEST(ParaDialogConversionTest, AMissingElementOrNoArrayIsAnError) {
    CMacroValue dialog;
    // The data holds this one element because InitDlgParaAttr is not called here.
    Put(dialog, {N(u"LineEndType")}, 1);  // no alignment choice
    CMacroValue result;
    EXPECT_THROW(ReplaceParaAttrList(dialog, result), kelto::CMacroException);
    // Clears the error left by the expected exception, so that the next call starts without it.
    kelto::ResetMacroError();
    // An empty value in place of the dialog's array must fail in the same way as an array lacking
    // an element.
    EXPECT_THROW(ReplaceParaAttrList(CMacroValue(), result), kelto::CMacroException);
    kelto::ResetMacroError();
}

}  // namespace
}  // namespace klib::test
