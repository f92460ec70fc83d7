// A reading of paragraph attributes turned into the paragraph dialog's values: the choice codes,
// the flags from the reference flags, the relative or absolute amounts with the dialog's unit, the
// line-spacing types, and the errors of a missing attribute value.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/para_attr_to_dialog.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using Path = std::vector<MacroArray::Key>;

MacroArray::Key K(const char16_t* text) { return MacroArray::Key{std::u16string(text)}; }

// Creates what is missing along the path and replaces a scalar met on the way by an array. The
// last element is returned as it is, empty if new; an empty path gives the root itself.
CMacroValue& At(CMacroValue& root, const Path& path) {
    CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray) at->MakeArray();
        at = &at->GetArray()->Slot(key);
    }
    return *at;
}

// The element at `path` as text ("absent" when missing), numbers as the runtime writes them.
std::u16string Read(const CMacroValue& root, const Path& path) {
    const CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray || !at->GetArray()) return u"absent";
        // Find adds nothing, unlike Slot, so checking for an absent element does not create it.
        at = at->GetArray()->Find(key);
        if (!at) return u"absent";
    }
    return TextOf(*at);
}

// A full reading: every attribute present, relative units, all determined when `determined`.
struct Reading {
    CMacroValue values;
    // An attribute counts as determined when its key is present here with 0; an empty array leaves
    // all of them undetermined.
    CMacroValue references;
    CMacroValue dialog;

    explicit Reading(bool determined) {
        const std::pair<Path, double> numbers[] = {
            {{K(u"Alignment")}, 0},           {{K(u"LineEndType")}, 1},         {{K(u"BasePosition")}, 2},
            {{K(u"Indent"), K(u"unit")}, 0},  {{K(u"Indent"), K(u"head")}, 1},  {{K(u"Indent"), K(u"end")}, 2},
            {{K(u"Indent"), K(u"headshift")}, 0.5}, {{K(u"Indent"), K(u"endshift")}, 0},
            {{K(u"LineSpacing"), K(u"TYPE")}, 2},  {{K(u"LineSpacing"), K(u"Value")}, 1.5},
            {{K(u"ParaTop"), K(u"unit")}, 0}, {{K(u"ParaTop"), K(u"Value")}, 0.25}, {{K(u"ParaBottom"), K(u"Value")}, 0.75},
            {{K(u"ContentLine")}, 3},         {{K(u"ChainedLine")}, 1},         {{K(u"CommentLine")}, 0},
            {{K(u"LineLength")}, 40},         {{K(u"CharSize")}, 3.5},          {{K(u"Tab"), K(u"unit")}, 0},
            {{K(u"Tab"), K(u"Value")}, 4},
        };
        // Codes and units are stored as doubles too, so the conversion has to accept whole numbers
        // in that form.
        for (const auto& [path, number] : numbers) At(values, path).SetDouble(number);
        // Made an array in both cases, so the undetermined reading differs only in its missing
        // keys.
        references.MakeArray();
        if (determined) {
            for (const char16_t* key : {u"Alignment", u"LineEndType", u"BasePosition", u"Indent", u"LineSpacing", u"ParaTop",
                                        u"ContentLine", u"ChainedLine", u"CommentLine", u"LineLength", u"CharSize", u"Tab"}) {
                At(references, {K(key)}).SetLong(0);
            }
        }
        dialog.MakeArray();
        // Values the dialog holds beforehand: unit 4 is what relative amounts are expected to
        // show, and Keep must come through the conversion unchanged.
        At(dialog, {K(u"Indent"), K(u"UNT")}).SetLong(4);
        At(dialog, {K(u"Keep")}).SetLong(77);
    }

    // Changes `dialog` in place; `values` and `references` must be set up before the call.
    void Convert() { CnvParaAttrApToDlg(dialog, values, references); }
};

TEST(ParaAttrToDialogTest, UndeterminedAttributesShowTheirUnchangedStateAndKeepTheirValues) {
    Reading reading(false);
    reading.Convert();
    // Undetermined choices show 1, the two line switches show 2, and the flags show 0. Element 3
    // of Indent is the head shift of 0.5, and the line length of 40 is written times ten as 400.
    const std::pair<Path, const char16_t*> expected[] = {
        {{K(u"Alignment")}, u"1"}, {{K(u"LineEndType")}, u"1"}, {{K(u"BasePosition")}, u"1"}, {{K(u"Content")}, u"1"},
        {{K(u"ChainedLine")}, u"2"}, {{K(u"CommentLine")}, u"2"}, {{K(u"Indent"), K(u"Flag")}, u"0"},
        {{K(u"LineSpacing"), K(u"Flag")}, u"0"}, {{K(u"ParaSpacing"), K(u"Flag")}, u"0"},
        {{K(u"LineLength"), K(u"Flag")}, u"0"}, {{K(u"CharSize"), K(u"Flag")}, u"0"}, {{K(u"Tab"), K(u"Flag")}, u"0"},
        // The values are written whatever the flags say; elements of other attributes stay.
        {{K(u"Indent"), MacroArray::Key{3}, K(u"REL")}, u"0.5"}, {{K(u"LineLength"), K(u"Value")}, u"400"},
        {{K(u"Keep")}, u"77"},
    };
    for (const auto& [path, text] : expected) EXPECT_EQ(Read(reading.dialog, path), text);
}

TEST(ParaAttrToDialogTest, DeterminedAttributesGiveTheirDialogCodesAndAmounts) {
    struct Case {
        std::vector<std::pair<Path, double>> changes;  // of the values; a negative unit sets the dialog's
        Path read;
        const char16_t* shown;
    };
    // Alignment and base position show the reading plus two: 0 gives 2, 3 gives 5. That keeps them
    // apart from the 1 of an undetermined attribute. Indent unit 1 moves the amount from REL to
    // ABS, and the dialog's relative unit 4 becomes 0. Line-spacing types go through a mapping of
    // their own, such as 6 to 8 and 0 to 6; type 9 writes no amount, 7 an absolute one and 8 a
    // relative one.
    const Case cases[] = {
        {{}, {K(u"Alignment")}, u"2"},
        {{{{K(u"Alignment")}, 3}}, {K(u"Alignment")}, u"5"},
        {{}, {K(u"BasePosition")}, u"4"},
        {{{{K(u"ContentLine")}, 0}}, {K(u"Content")}, u"8"},
        {{{{K(u"ContentLine")}, 1}}, {K(u"Content")}, u"2"},
        {{}, {K(u"ChainedLine")}, u"1"},
        {{}, {K(u"Indent"), K(u"Flag")}, u"1"},
        {{}, {K(u"Indent"), K(u"UNT")}, u"4"},
        {{}, {K(u"Indent"), MacroArray::Key{2}, K(u"REL")}, u"2"},
        {{{{K(u"Indent"), K(u"unit")}, 1}}, {K(u"Indent"), K(u"UNT")}, u"0"},
        {{{{K(u"Indent"), K(u"unit")}, 1}}, {K(u"Indent"), MacroArray::Key{1}, K(u"ABS")}, u"1"},
        {{{{K(u"Indent"), K(u"unit")}, 1}}, {K(u"Indent"), MacroArray::Key{1}, K(u"REL")}, u"absent"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 6}}, {K(u"LineSpacing"), K(u"Value"), K(u"TYPE")}, u"8"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 0}}, {K(u"LineSpacing"), K(u"Value"), K(u"TYPE")}, u"6"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 5}}, {K(u"LineSpacing"), K(u"Value"), K(u"TYPE")}, u"1"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 9}}, {K(u"LineSpacing"), K(u"Value"), K(u"TYPE")}, u"7"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 9}}, {K(u"LineSpacing"), K(u"Value"), K(u"ABS")}, u"absent"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 9}}, {K(u"LineSpacing"), K(u"Value"), K(u"REL")}, u"absent"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 7}}, {K(u"LineSpacing"), K(u"Value"), K(u"ABS")}, u"1.5"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 7}}, {K(u"LineSpacing"), K(u"Value"), K(u"UNT")}, u"0"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 8}}, {K(u"LineSpacing"), K(u"Value"), K(u"REL")}, u"1.5"},
        {{{{K(u"LineSpacing"), K(u"TYPE")}, 8}}, {K(u"LineSpacing"), K(u"Value"), K(u"UNT")}, u"4"},
        {{}, {K(u"ParaSpacing"), K(u"UNT")}, u"4"},
        {{}, {K(u"ParaSpacing"), MacroArray::Key{2}, K(u"REL")}, u"0.75"},
        {{{{K(u"ParaTop"), K(u"unit")}, 1}}, {K(u"ParaSpacing"), MacroArray::Key{1}, K(u"ABS")}, u"0.25"},
        {{{{K(u"LineLength")}, 12.5}}, {K(u"LineLength"), K(u"Value")}, u"125"},
        {{}, {K(u"CharSize"), K(u"Value"), K(u"ABS")}, u"3.5"},
        {{}, {K(u"Tab"), K(u"List"), K(u"REL")}, u"4"},
        {{{{K(u"Tab"), K(u"unit")}, 1}}, {K(u"Tab"), K(u"List"), K(u"ABS")}, u"4"},
        {{{{K(u"Tab"), K(u"unit")}, 1}}, {K(u"Tab"), K(u"Value"), K(u"UNT")}, u"0"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Rows count from 1 in table order, so a failure message points to its entry.
        ++row;
        // A fresh reading for each row keeps one row's changes out of the next; the changes have
        // to be in place before Convert.
        Reading reading(true);
        for (const auto& [path, number] : c.changes) At(reading.values, path).SetDouble(number);
        reading.Convert();
        EXPECT_EQ(Read(reading.dialog, c.read), c.shown) << "row " << row;
    }
}

TEST(ParaAttrToDialogTest, AnAbsoluteValueKeepsTheDialogsAbsoluteUnit) {
    Reading reading(true);
    At(reading.values, {K(u"Indent"), K(u"unit")}).SetLong(1);
    At(reading.values, {K(u"ParaTop"), K(u"unit")}).SetLong(1);
    // Units 2 and 3 are already absolute, so they stay, whereas the relative unit 4 in the table
    // above is replaced by 0.
    At(reading.dialog, {K(u"Indent"), K(u"UNT")}).SetLong(2);
    At(reading.dialog, {K(u"ParaSpacing"), K(u"UNT")}).SetLong(3);
    reading.Convert();
    EXPECT_EQ(Read(reading.dialog, {K(u"Indent"), K(u"UNT")}), u"2");
    EXPECT_EQ(Read(reading.dialog, {K(u"ParaSpacing"), K(u"UNT")}), u"3");
}

TEST(ParaAttrToDialogTest, AMissingValueStopsWithTheArrayErrorAfterWhatWasWritten) {
    Reading reading(true);
    reading.values.GetArray()->Slot(K(u"LineLength")).Clear();
    CMacroValue rebuilt;
    rebuilt.MakeArray();
    // Clearing the element leaves its key in the array with an empty value. Copying the others
    // into a new array drops the key itself, so the lookup finds no element at all.
    reading.values.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
        if (key != K(u"LineLength")) rebuilt.GetArray()->Slot(key).Copy(value);
    });
    reading.values.Clear();
    reading.values.Copy(rebuilt);
    EXPECT_THROW(reading.Convert(), kelto::CMacroException);
    // Shows where the conversion stopped: CommentLine is written before the line length is looked
    // up, and CharSize, though present in the reading, would come after it. What was written up to
    // the error is not undone.
    EXPECT_EQ(Read(reading.dialog, {K(u"CommentLine")}), u"0");
    EXPECT_EQ(Read(reading.dialog, {K(u"CharSize")}), u"absent");
    // The error state is global, so it is reset after each expected throw and before the next
    // conversion.
    kelto::ResetMacroError();

    // An absolute indent needs the dialog's unit; a dialog that is no array is refused.
    Reading noUnit(true);
    At(noUnit.values, {K(u"Indent"), K(u"unit")}).SetLong(1);
    // Drops the preset Indent unit, so the absolute indent finds no unit in the new, empty dialog.
    noUnit.dialog.Clear();
    noUnit.dialog.MakeArray();
    EXPECT_THROW(noUnit.Convert(), kelto::CMacroException);
    kelto::ResetMacroError();
    noUnit.dialog.Clear();
    // A plain number in place of the array; the reading is the same one as above, so only the
    // dialog's type has changed.
    noUnit.dialog.SetLong(3);
    EXPECT_THROW(noUnit.Convert(), kelto::CMacroException);
    kelto::ResetMacroError();
}

}  // namespace
}  // namespace klib::test
