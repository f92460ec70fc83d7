// A ruled-line cell's attributes: patterns as dialog values and back, the set and cancel of the
// cell-attribute dialog, and the copy from a pointed cell with and without the copy dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/keisenmode/keisen_cell_attributes.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "tests/library/keisenmode/keisen_mode_host.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Checks the ruled-line cell attributes on their way between cells and the attribute dialog.
// PatternDialogValue and CellPattern convert patterns one way and the other; the set and cancel
// procedures turn a dialog array into one call on a numbered cell. The copy procedure reads a
// pointed source cell, stores its attributes as dialog values and then puts them on the target,
// cancelling what is mixed. Scripted cells answer the reads, and the order of the puts is part of
// what is checked.
TEST(KeisenCellAttributesTest, PatternsAndDialogValues) {
    // Tens up to 100 map to pattern / 10 + 8, so 30 gives 11 and 100 gives 18. From 101 the value
    // is pattern - 99, so 105 gives 6. 0 has its own value, 19, and patterns outside the set, such
    // as 15 and 110, give 1.
    const std::pair<int32_t, int32_t> patterns[] = {{30, 11}, {105, 6}, {110, 1}, {15, 1},
                                                    {0, 19},  {10, 9},  {100, 18}, {101, 2}};
    for (const auto& [pattern, value] : patterns) EXPECT_EQ(PatternDialogValue(pattern), value) << pattern;
    // The way back yields -1 for 1, the "no pattern" value, and for values outside the dialog's
    // range such as 20 and -3. -1 cannot be mistaken for pattern 0, which comes from 19.
    const std::pair<int32_t, int32_t> values[] = {{11, 30}, {6, 105}, {19, 0}, {1, -1}, {20, -1}, {-3, -1}};
    for (const auto& [value, pattern] : values) EXPECT_EQ(CellPattern(value), pattern) << value;
}

// Fills just the items listed, all under first key 2; an item left out stays unset, which is how
// the set case leaves out the decoration colour.
void DialogArray(CMacroValue& data, const std::vector<std::pair<int32_t, int32_t>>& items) {
    data.MakeArray();
    for (const auto& [item, value] : items) DialogDataSlot(data, 2, item).SetLong(value);
}

TEST(KeisenCellAttributesTest, SetLeavesUnchangedValuesEmptyAndCancelPairsPatternWithColour) {
    KeisenModeHost host;
    CMacroValue set;
    // Item 1 is the pattern, 11 becoming 30. Item 2 is missing and item 5 is 1, so decoration
    // colour and bold go out as blanks. Alignment 4 becomes 2.
    DialogArray(set, {{1, 11}, {3, 255}, {4, 2}, {5, 1}, {6, 4}});
    RunKeisenProcedure(SetKeisenCellAttributesProcedure, CMacroArgSpec().SetValueRef(&set), CMacroArgSpec().SetLong(2));
    // Pattern, decoration colour, character colour, italic, bold, alignment.
    EXPECT_EQ(LoggedWith("cell2.SETATTRIBUTE"), (Lines{"cell2.SETATTRIBUTE(30,,255,1,,2)"}));

    CMacroValue clear;
    DialogArray(clear, {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}});
    RunKeisenProcedure(CancelKeisenCellAttributesProcedure, CMacroArgSpec().SetValueRef(&clear), CMacroArgSpec().SetLong(1));
    EXPECT_EQ(LoggedWith("cell1.CANCELATTRIBUTE"), (Lines{"cell1.CANCELATTRIBUTE(1,1,0,0,1,0)"}));
}

// The source cell: uniform pattern 30 and bold on; mixed colours, italic and alignment.
void ScriptSource(KeisenModeHost& host) {
    // The first argument is the mode: 2 asks whether the attribute is mixed over the cell, other
    // modes ask for its value. A mixed attribute still answers a value, 0, so the copy must ask
    // mode 2 to know whether that value counts.
    auto answer = [](int32_t uniform, bool mixed) {
        return [uniform, mixed](CMacroArgs& args, CMacroValue& result) {
            const int32_t mode = kelto::Dereferenced(*args.GetItem(0)).ToLong();
            if (mode == 2) {
                result.SetBool(mixed ? 1 : 0);
            } else {
                result.SetLong(uniform);
            }
        };
    };
    CScriptedPart& source = host.Object("source");
    source.behaviours[u"PATTERN"] = answer(30, false);
    source.behaviours[u"BOLD"] = answer(1, false);
    for (const char16_t* mixed : {u"DECOCOLOR", u"CHARCOLOR", u"ITALIC", u"ALIGNMENT"}) source.behaviours[mixed] = answer(0, true);
}

TEST(KeisenCellAttributesTest, CopyCancelsMixedAttributesUnlessTheDialogKeptThem) {
    for (const bool byDialog : {false, true}) {
        KeisenModeHost host;
        ScriptSource(host);
        Lines puts;
        for (const char16_t* member : {u"PATTERN", u"DECOCOLOR", u"CHARCOLOR", u"BOLD", u"ITALIC", u"ALIGNMENT"}) {
            // Puts are noted as "MEMBER(mode)=value" in one list across all six members, which
            // lets the check below compare their order too.
            host.Object("cell1").putBehaviours[member] = [&puts, member](CMacroArgs& args, CMacroValue&) {
                const std::u16string name(member);
                puts.push_back(std::string(name.begin(), name.end()) + "(" + LogText(*args.GetItem(0)) + ")=" +
                               LogText(*args.GetItem(1)));
            };
        }
        if (byDialog) {
            // With the dialog, the copy dialog procedure runs from inside this scripted call,
            // while the copy itself is still under way.
            host.Object("procs").behaviours[u"SETKEYTABLEASSIGNEX"] = [](CMacroArgs&, CMacroValue&) {
                RunKeisenProcedure(OpenCellAttributeCopyDialogProcedure);
            };
        }
        RunKeisenProcedure(KeisenCellAttributeCopyProcedure, CMacroArgSpec().SetWide(u"枠属性コピー"));
        // Dialog values of the source: pattern 30 is stored as 11 and bold on as 2, while the
        // mixed italic and alignment are stored as 1, meaning unchanged.
        EXPECT_EQ(host.DialogItem("枠設定01", 2, 1), 11);
        EXPECT_EQ(host.DialogItem("枠設定01", 2, 4), 1);
        EXPECT_EQ(host.DialogItem("枠設定01", 2, 5), 2);
        EXPECT_EQ(host.DialogItem("枠設定01", 2, 6), 1);
        // Through the dialog the four mixed attributes, standing at "unchanged", are left alone.
        // Without it all six are cancelled first.
        const Lines cancels = byDialog ? Lines{"PATTERN(2)=1", "BOLD(2)=1"}
                                       : Lines{"PATTERN(2)=1", "DECOCOLOR(2)=1", "CHARCOLOR(2)=1",
                                               "BOLD(2)=1",    "ITALIC(2)=1",    "ALIGNMENT(2)=1"};
        Lines expected = cancels;
        // The uniform attributes follow the cancels: the cancel mark under mode 2 is taken back
        // with 0 before the value goes in under mode 1.
        expected.insert(expected.end(), {"PATTERN(2)=0", "PATTERN(1)=30", "BOLD(2)=0", "BOLD(1)=1"});
        EXPECT_EQ(puts, expected) << byDialog;
        EXPECT_EQ(LoggedWith("PLURALRANGEEND"), (Lines{"PLURALRANGEEND(1)"}));
        EXPECT_EQ(LoggedWith("HIDECOMHISTORY"), (Lines{"HIDECOMHISTORY()"}));
    }
}

TEST(KeisenCellAttributesTest, CancelledPointingCopiesNothing) {
    KeisenModeHost host;
    host.pointAnswer = 0;
    RunKeisenProcedure(KeisenCellAttributeCopyProcedure, CMacroArgSpec().SetWide(u"枠属性コピー"));
    EXPECT_TRUE(LoggedWith("PLURALRANGEQ").empty());
    EXPECT_TRUE(LoggedWith("PLURALRANGEEND").empty());
    EXPECT_TRUE(LoggedWith("source.").empty());
    // Changes to the document are forbidden while pointing; a cancelled pointing has to lift that
    // again, so the 1 must be followed by a 0.
    EXPECT_EQ(LoggedWith("FORBIDCHANGEDOCUMENT"), (Lines{"FORBIDCHANGEDOCUMENT(1)", "FORBIDCHANGEDOCUMENT(0)"}));
}

}  // namespace
}  // namespace klib::test
