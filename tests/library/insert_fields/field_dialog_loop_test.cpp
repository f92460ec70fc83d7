// The chain of field dialogs: the parameters of a field taken from a parameter array or from the
// field at the cursor, the loop with its pickups and its bounds, the print-merge flag and the
// kind list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/field_dialog_loop.h"
#include "library/insert/field_kinds.h"
#include "tests/library/insert_fields/field_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Lines = std::vector<std::string>;

// The value must already hold an array, because the key is written straight through GetArray().
void PutKeyed(CMacroValue& array, const char16_t* key, int32_t value) {
    array.GetArray()->Slot(MacroArray::Key{std::u16string(key)}).SetLong(value);
}

// Every case gets the same keys, whatever its kind, so a key that a kind should not read would
// show up in its saved values. An empty type and a type that is not a text fall back to kind 1,
// the character field.
TEST(FieldParametersTest, TheTypeNamePicksTheKindAndItsKeys) {
    struct Case {
        const char16_t* type;  // null: not a text
        int32_t kind;
        const char16_t* dialog;
        int32_t count;
    };
    const Case cases[] = {
        {u"数字型", 2, u"Field03", 14}, {u"日付型", 3, u"Field04", 13}, {u"時間型", 4, u"Field05", 11},
        {u"ﾍﾟｰｼﾞ番号型", 5, u"Field06", 2}, {u"文書情報型", 6, u"Field08", 3}, {u"", 1, u"Field02", 4},
        {u"文字型", 1, u"Field02", 4},      {nullptr, 1, u"Field02", 4},
    };
    for (const Case& c : cases) {
        FieldHost host;
        CMacroValue parameters;
        parameters.MakeArray();
        CMacroValue& type = parameters.GetArray()->Slot(MacroArray::Key{std::u16string(u"型")});
        if (c.type) SetTextValue(type, c.type); else type.SetLong(7);
        // The numbers 2 to 6 all differ, so a saved value tells which key it came from.
        PutKeyed(parameters, u"文字割付", 2);
        PutKeyed(parameters, u"文字位置", 3);
        PutKeyed(parameters, u"差込項目", 4);
        PutKeyed(parameters, u"小数部桁数", 5);
        PutKeyed(parameters, u"入力方法", 6);
        SetTextValue(parameters.GetArray()->Slot(MacroArray::Key{std::u16string(u"項目名")}), u"作成者");
        CMacroValue result;
        RunProcedureInto(&result, GetFieldParameterForRangeProcedure, CMacroArgSpec().SetArray(parameters.GetArray()));
        EXPECT_TRUE(result.ToBool());
        EXPECT_EQ(host.SavedValue(u"Field01", 1), std::to_string(c.kind));
        // The mode that opens a kind's dialog is 10 plus the kind: 数字型 is kind 2, gives mode 12
        // and so leads to Field03.
        EXPECT_EQ(FieldState().executionMode, 10 + c.kind);
        EXPECT_EQ(host.SavedValue(c.dialog, 1), "2");
        EXPECT_EQ(host.SavedValue(c.dialog, 2), "3");
        // Only the kind's own keys are read: the item at 4 for kinds 1-4, the decimals at 14 for
        // numerals, the input way at 13 or 11, the item name at 3 for document information.
        EXPECT_EQ(host.SavedValue(c.dialog, 4), c.kind <= 4 ? "4" : "");
        EXPECT_EQ(host.SavedValue(c.dialog, 14), c.kind == 2 ? "5" : "");
        // The input way sits at 13 for a date and at 11 for a time. Other kinds are looked up at
        // 11 and must have nothing there.
        EXPECT_EQ(host.SavedValue(c.dialog, c.kind == 3 ? 13 : 11), c.kind == 3 || c.kind == 4 ? "6" : "");
        EXPECT_EQ(host.SavedValue(c.dialog, 3), c.kind == 6 ? "作成者" : "");
        // An upper bound and not an exact count, since the parameters do not hold every key of the
        // kind.
        EXPECT_LE(host.SavedCount(c.dialog), c.count);
    }
}

TEST(FieldParametersTest, TheFieldAtTheCursorIsReadByItsKindObject) {
    FieldHost host;
    // With no field at the cursor the procedure answers false and must leave the saved kind
    // unwritten.
    host.PutFieldAtCursor(-1);
    CMacroValue result;
    RunProcedureInto(&result, GetFieldParameterOnCursorProcedure);
    EXPECT_FALSE(result.ToBool());
    EXPECT_EQ(host.SavedCount(u"Field01"), 0);

    // A field without any kind object: kind 0, mode 0, and still true.
    FieldState().executionMode = 13;
    host.PutFieldAtCursor(0);
    RunProcedureInto(&result, GetFieldParameterOnCursorProcedure);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(host.SavedValue(u"Field01", 1), "0");
    EXPECT_EQ(FieldState().executionMode, 0);

    host.PutFieldAtCursor(4);
    // Two properties are enough to check the places: FORMAT is saved as value 5 and MAXDIGIT as
    // value 10 of Field05.
    host.SetLong("time", u"FORMAT", 3);
    host.SetLong("time", u"MAXDIGIT", 2);
    RunProcedureInto(&result, GetFieldParameterOnCursorProcedure);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(host.SavedValue(u"Field01", 1), "4");
    EXPECT_EQ(FieldState().executionMode, 14);
    EXPECT_EQ(host.SavedValue(u"Field05", 5), "3");
    EXPECT_EQ(host.SavedValue(u"Field05", 10), "2");
    EXPECT_EQ(LoggedWith("time.").front(), "time.ASSIGNMENT()");
    EXPECT_EQ(LoggedWith("time.").back(), "time.INPUTWAY()");
    // One read for each of the 11 values of the time kind, from ASSIGNMENT as the first to
    // INPUTWAY as the last.
    EXPECT_EQ(LoggedWith("time.").size(), 11u);
}

// The modes in the table: 10 opens the kind dialog, 11 to 16 the dialog of kind 1 to 6, and 100 or
// more asks for a pickup on behalf of the dialog at that mode less 90. The chain ends with 1 when
// confirmed and 0 when cancelled, and the procedure returns true for a cancel.
TEST(FieldDialogLoopTest, TheModeTheDialogsSetLeadsTheChain) {
    struct Case {
        const char* what;
        int32_t startMode;
        std::vector<PlayedDialog> dialogs;
        std::vector<int32_t> points, pointed;
        Lines opened;
        bool cancelled;
        int32_t endMode;
    };
    // In the date case mode 103 asks for a point, the point finds kind 4, and the chain goes on
    // with Field05 instead of the date dialog. The unknown mode 55 opens nothing and counts as a
    // cancel.
    const Case cases[] = {
        {"kind chosen, then confirmed", 10, {{0, 12}, {0, 1}}, {}, {}, {"OPENDIALOG(Field01,)", "OPENDIALOG(Field03,)"}, false, 1},
        {"cancelled in the kind dialog", 10, {{0, 16}, {1, 0}}, {}, {}, {"OPENDIALOG(Field01,)", "OPENDIALOG(Field08,)"}, true, 0},
        // Dialogs that set no mode: their answers steer (Field01 holds kind 4 here).
        {"answers alone", 10, {{0, -1}, {0, -1}}, {}, {}, {"OPENDIALOG(Field01,)", "OPENDIALOG(Field05,)"}, false, 1},
        {"answer cancels", 10, {{1, -1}}, {}, {}, {"OPENDIALOG(Field01,)"}, true, 0},
        // A pickup for "Field01" applies at once; one for a kind dialog opens the kind found.
        {"pickup from the kind dialog", 10, {{0, 100}}, {1}, {2}, {"OPENDIALOG(Field01,)"}, false, 1},
        {"pickup from a date dialog finds a time", 13, {{0, 103}, {0, 1}}, {1}, {4},
         {"OPENDIALOG(Field04,)", "OPENDIALOG(Field05,)"}, false, 1},
        // No field at the first point, Esc at the second: the asking dialog again.
        {"pickup escaped", 12, {{0, 102}, {0, 1}}, {1, 0}, {-1, -1}, {"OPENDIALOG(Field03,)", "OPENDIALOG(Field03,)"}, false, 1},
        {"unknown mode", 55, {}, {}, {}, {}, true, 0},
    };
    for (const Case& c : cases) {
        FieldHost host;
        // Kind 4 matters where the dialogs set no mode: after the answer 0 from Field01 the chain
        // has just this saved kind to go by and opens Field05.
        host.SaveValues(u"Field01", {4});
        host.dialogs = c.dialogs;
        host.pointAnswers = c.points;
        host.pointedKinds = c.pointed;
        // Has to follow the construction of the host, whose constructor calls
        // ClearFieldLibraryState.
        FieldState().executionMode = c.startMode;
        CMacroValue result;
        RunProcedureInto(&result, OpenFieldDialogProcedure);
        EXPECT_EQ(host.Dialogs(), c.opened) << c.what;
        EXPECT_EQ(result.ToBool(), c.cancelled) << c.what;
        EXPECT_EQ(FieldState().executionMode, c.endMode) << c.what;
        // Both pairs must be complete however the chain ends, even for the unknown mode that opens
        // no dialog.
        EXPECT_EQ(LoggedWith("window.NEUTRALMODE"), (Lines{"window.NEUTRALMODE=1", "window.NEUTRALMODE=0"})) << c.what;
        EXPECT_EQ(LoggedWith("FORBIDCHANGEDOCUMENT"), (Lines{"FORBIDCHANGEDOCUMENT(1)", "FORBIDCHANGEDOCUMENT(0)"}))
            << c.what;
    }
}

// The script holds more dialogs and points than the loop may use, so the loop's own limits have to
// end it. If the dialogs ran out first, the fixture would answer with a cancel and hide a missing
// limit.
TEST(FieldDialogLoopTest, EndlessPointingAndReopeningAreBounded) {
    FieldHost host;
    // The kind dialog asks for a pickup every time and every point finds no field.
    for (int i = 0; i < 200; ++i) host.dialogs.push_back({0, 100});
    host.pointAnswers.assign(10000, 1);
    // No pointedKinds are given, so pointing leaves the cursor as it is set here and no point ever
    // finds a field.
    host.PutFieldAtCursor(-1);
    FieldState().executionMode = 10;
    CMacroValue result;
    RunProcedureInto(&result, OpenFieldDialogProcedure);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(host.Dialogs().size(), static_cast<size_t>(kMostFieldDialogs));
    // Each round of pointing has its own limit, and the product allows for one round more than
    // there are dialogs.
    EXPECT_LE(LoggedWith("XVLTLPOINTQQ").size(), static_cast<size_t>(kMostFieldPointings * (kMostFieldDialogs + 1)));
    EXPECT_EQ(LoggedWith("XVLTLPOINTQQ").front(), "XVLTLPOINTQQ(取得位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ),1)");
}

// Run directly, the date procedure saves its own kind 3 in Field01 and opens one dialog. Switching
// the window's neutral mode is left to the loop, so the property must not be written here.
TEST(FieldDialogLoopTest, AKindDialogOnItsOwnLeavesTheWindowAlone) {
    FieldHost host;
    host.dialogs = {{0, 1}};
    RunProcedure(OpenDateFieldDialogProcedure);
    EXPECT_EQ(host.SavedValue(u"Field01", 1), "3");
    EXPECT_EQ(host.Dialogs(), (Lines{"OPENDIALOG(Field04,)"}));
    EXPECT_TRUE(LoggedWith("window.NEUTRALMODE").empty());
    EXPECT_TRUE(FieldState().neutralMode);
}

TEST(FieldDialogStateTest, TheInsertionFlagComesFromTheChosenKind) {
    struct Case {
        int32_t kind;
        const char* flag;
    };
    // Kinds 1 to 4 take the third value of their own dialog, so kind 3 gives 23. Kinds 5 and 6
    // give 0 although 25 and 26 are saved for them, and kinds outside 1 to 6 fall back to the
    // third value of Field01, here 9.
    const Case cases[] = {{1, "21"}, {2, "22"}, {3, "23"}, {4, "24"}, {5, "0"}, {6, "0"}, {0, "9"}, {7, "9"}};
    for (const Case& c : cases) {
        FieldHost host;
        host.SaveValues(u"Field01", {c.kind, 0, 9});
        // The pointer is used unchecked, which holds for kinds 1 to 6; the table's 0 and 7 must
        // not be looked up this way.
        for (int32_t kind = 1; kind <= 6; ++kind) host.SaveValues(FieldKindOf(kind)->dialog, {0, 0, 20 + kind});
        CMacroValue result;
        RunProcedureInto(&result, GetInsertionFlagProcedure);
        EXPECT_EQ(std::to_string(result.ToLong()), c.flag) << c.kind;
    }
    FieldHost host;
    // The two setters and getters form plain round trips through the shared state, checked on a
    // host of their own.
    RunProcedure(SetInsertionEnableProcedure, CMacroArgSpec().SetLong(1));
    RunProcedure(SetFieldExecutionModeProcedure, CMacroArgSpec().SetLong(104));
    CMacroValue result;
    RunProcedureInto(&result, GetInsertionEnableProcedure);
    EXPECT_EQ(result.ToLong(), 1);
    RunProcedureInto(&result, GetFieldExecutionModeProcedure);
    EXPECT_EQ(result.ToLong(), 104);
}

// The label passed in is 日付, so the date is missing from both lists. With XVLQAM at 1 the document
// information 文書情報 is left out as well, and the remaining labels keep their order.
TEST(FieldDialogStateTest, TheKindListLeavesOutTheLabelGivenAndInsideAnotherProgramDocumentInformation) {
    struct Case {
        const char16_t* qam;
        Lines added;
    };
    const Case cases[] = {
        {u"0", {"list.ADDTAIL(文字)", "list.ADDTAIL(数字)", "list.ADDTAIL(時間)", "list.ADDTAIL(ﾍﾟｰｼﾞ番号)", "list.ADDTAIL(文書情報)"}},
        {u"1", {"list.ADDTAIL(文字)", "list.ADDTAIL(数字)", "list.ADDTAIL(時間)", "list.ADDTAIL(ﾍﾟｰｼﾞ番号)"}},
    };
    for (const Case& c : cases) {
        FieldHost host;
        host.SetLong("document", u"XVLQAM", c.qam[0] == u'1' ? 1 : 0);
        CMacroValue listValue;
        host.ObjectValue("list", listValue);
        // The list is passed by reference to listValue, which therefore has to live until the call
        // returns.
        RunProcedure(EntryFieldSubDialogProcedure, CMacroArgSpec().SetValueRef(&listValue), CMacroArgSpec().SetWide(u"日付"));
        EXPECT_EQ(LoggedWith("list.ADDTAIL"), c.added);
    }
}

}  // namespace
}  // namespace klib::test
