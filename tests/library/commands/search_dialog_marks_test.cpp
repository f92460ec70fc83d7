// The search dialogs' lists and marks over a stand-in dialog: the lists filled afresh, a mark put
// in at the caret from a shortcut or the mark list (and nothing for a key without a mark, a mark
// above the dialog's level or another event), and the command buttons switched off outside
// plain editing with the second button's state kept from before the first switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/search_command_checks.h"
#include "library/commands/search_dialog_marks.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/commands/search_dialog_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using World = CSearchDialogFixture::World;

class SearchDialogMarksTest : public ::testing::Test {
protected:
    SearchDialogMarksTest() {
        CSearchDialogFixture& dialogs = CSearchDialogFixture::Named(world_, u"Dialogs");
        kelto::RegisterGlobalObject(u"Dialogs", dialogs.GetDispatch());
        for (const char16_t* name : {u"Window", u"Cursor", u"Panes", u"Document"}) kelto::RegisterGlobalObject(name, dialogs.GetDispatch());
        kelto::RegisterProcedureLibrary(dialogs.GetDispatch());
    }
    ~SearchDialogMarksTest() override {
        world_.objects.clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Runs a procedure with texts and longs as its arguments.
    template <class Procedure>
    bool Run(Procedure procedure, std::vector<std::u16string> texts, std::vector<int32_t> longs) {
        kelto::CMacroArgs args(static_cast<uint16_t>(texts.size() + longs.size()));
        uint32_t k = 0;
        for (const std::u16string& text : texts) SetTextValue(*args.GetItemAt(k++), text);
        for (const int32_t value : longs) args.GetItemAt(k++)->SetLong(value);
        kelto::CMacroValue result;
        procedure(args, result);
        return kelto::Dereferenced(result).ToBool();
    }

    CSearchDialogFixture& Object(const char16_t* name) { return CSearchDialogFixture::Named(world_, name); }

    World world_;
};

TEST_F(SearchDialogMarksTest, ListsAreFilledAfresh) {
    CSearchDialogFixture& list = Object(u"List1");
    list.list = {u"old"};
    Run(EntryMarkProcedure, {u"検索01", u"List1"}, {2});
    EXPECT_EQ(list.list, (Log{u"\uFA7B  任意の1文字", u"\uFA7A  ﾀﾌﾞ", u"\uFA77  OR"}));
    Run(EntryMarkProcedure, {u"検索01", u"List1"}, {5});
    EXPECT_EQ(list.list.size(), 7U);
    Run(EntryDirectionProcedure, {u"検索01", u"List1"}, {});
    EXPECT_EQ(list.list, (Log{u"文書末", u"文書頭", u"全文書"}));
    Run(EntryStyleProcedure, {u"検索01", u"List1"}, {});
    ASSERT_EQ(list.list.size(), 20U);
    EXPECT_EQ(list.list.front(), u"ｱﾝﾀﾞｰﾗｲﾝ");
    EXPECT_EQ(list.list.back(), u"ﾍﾞｰｽ位置ｼﾌﾄ");

    // A dialog that is not open: nothing happens.
    world_.closed.insert(u"検索11");
    Run(EntryDirectionProcedure, {u"検索11", u"List1"}, {});
    EXPECT_EQ(list.list.size(), 20U);
}

TEST_F(SearchDialogMarksTest, MarksGoInAtTheCaret) {
    CSearchDialogFixture& combo = Object(u"UnicodeCombo1");
    const struct {
        const char* what;
        bool select;
        std::vector<int32_t> longs;
        std::u16string expected;
        Log log;
    } cases[] = {
        {"Ctrl+T at level 2", false, {84, 2, 2}, u"ab\uFA7Acd", {u"UnicodeCombo1: TEXT ab\uFA7Acd", u"UnicodeCombo1: CARET 0 3"}},
        {"Ctrl+R at level 2", false, {82, 2, 2}, u"abcd", {}},
        {"no mark on the key", false, {65, 2, 4}, u"abcd", {}},
        {"Shift+Ctrl+T", false, {84, 3, 4}, u"abcd", {}},
        {"list type 3", true, {3, 1}, u"ab\uFA77cd",
         {u"UnicodeCombo1: TEXT ab\uFA77cd", u"UnicodeCombo1: FOCUS", u"UnicodeCombo1: SELLENGTH 0", u"UnicodeCombo1: CARET 0 3"}},
        {"another event", true, {3, 2}, u"abcd", {}},
        {"no such type", true, {8, 1}, u"abcd", {}},
    };
    for (const auto& c : cases) {
        combo.text = u"abcd";
        combo.caret = 2;
        world_.log.clear();
        Run(c.select ? SelectMarkProcedure : ShortcutMarkProcedure, {u"検索01", u"UnicodeCombo1"}, c.longs);
        EXPECT_EQ(combo.text, c.expected) << c.what;
        EXPECT_EQ(world_.log, c.log) << c.what;
    }
}

TEST_F(SearchDialogMarksTest, ButtonsAreSwitchedByTheFunctionMode) {
    CSearchDialogFixture& dialog = Object(u"検索01");
    CSearchDialogFixture& first = Object(u"CommandButton1");
    CSearchDialogFixture& second = Object(u"CommandButton2");
    CSearchDialogFixture& third = Object(u"CommandButton3");
    second.enabled = false;

    // Plain editing with the buttons on: nothing changes.
    EXPECT_FALSE(Run(ButtonsEnabledProcedure, {u"検索01"}, {1, 2, 3}));
    EXPECT_TRUE(first.enabled && third.enabled);

    // Another mode twice: all off, the second button's state from before the first call kept.
    world_.functionMode = 4;
    EXPECT_TRUE(Run(ButtonsEnabledProcedure, {u"検索01"}, {1, 2, 3}));
    EXPECT_TRUE(Run(ButtonsEnabledProcedure, {u"検索01"}, {1, 2, 3}));
    EXPECT_FALSE(first.enabled || second.enabled || third.enabled);
    EXPECT_FALSE(dialog.savedEnabled);

    // Back in editing: the first and third on, the second as it was.
    world_.functionMode = 1;
    EXPECT_FALSE(Run(ButtonsEnabledProcedure, {u"検索01"}, {1, 2, 3}));
    EXPECT_TRUE(first.enabled && third.enabled);
    EXPECT_FALSE(second.enabled);

    // An error dialog open: nothing changes, and the answer is false.
    world_.errorDialogOpen = true;
    world_.functionMode = 4;
    EXPECT_FALSE(Run(ButtonsEnabledProcedure, {u"検索01"}, {1, 2, 3}));
    EXPECT_TRUE(first.enabled);
}

TEST_F(SearchDialogMarksTest, SearchCommandsAreAllowedByTextKindScreenAndModes) {
    const struct {
        const char* what;
        int32_t textKind, screenType, selectList, functionMode;
        bool field, correction;
        bool expected[3];  // command types 1, 2, 3
    } cases[] = {
        {"plain editing", 1, 1, 0, 1, false, false, {true, true, true}},
        {"outside the body text", 20, 1, 0, 1, false, false, {true, true, false}},
        {"outside the body, list screen with a list", 20, 3, 2, 4, false, false, {true, true, false}},
        {"list screen with a list, another mode", 1, 3, 2, 4, true, true, {true, true, true}},
        {"list screen without a list", 1, 3, 0, 4, false, false, {false, false, false}},
        {"field mode", 1, 1, 0, 1, true, false, {false, true, false}},
        {"correction mode", 1, 1, 0, 1, false, true, {false, true, true}},
        {"another function mode", 1, 1, 0, 6, false, false, {false, false, false}},
    };
    for (const auto& c : cases) {
        world_.textKind = c.textKind;
        world_.screenType = c.screenType;
        world_.selectListCount = c.selectList;
        world_.functionMode = c.functionMode;
        world_.fieldMode = c.field;
        world_.correctionMode = c.correction;
        for (int32_t type = 1; type <= 3; ++type) EXPECT_EQ(SearchCommandEnabled(type), c.expected[type - 1]) << c.what << " " << type;
    }
}

TEST_F(SearchDialogMarksTest, APieceEditedInASubDialogGoesBackIntoTheString) {
    CSearchDialogFixture& parent = Object(u"検索01");
    CSearchDialogFixture& combo = Object(u"UnicodeCombo1");
    const struct {
        const char* what;
        const char16_t* sub;
        std::u16string selected;
        bool confirmed;
        std::u16string expected;
        int32_t caret;
    } cases[] = {
        // The selection "cd" (from 2, two long) replaced; the sub-dialog starts with it cut at
        // its first mark.
        {"selection replaced", u"検索05", u"c\uFA7Bd", true, u"abXYZef", 5},
        {"inserted at the caret", u"検索05", u"", true, u"abcXYZdef", 6},
        {"another sub-dialog inserts", u"検索03", u"cd", true, u"abcXYZdef", 6},
        {"cancelled", u"検索05", u"cd", false, u"abcdef", 3},
    };
    for (const auto& c : cases) {
        combo.text = u"abcdef";
        combo.caret = 3;
        combo.selStart = 2;
        parent.selLength = 2;
        parent.selText = c.selected;
        world_.modalAnswer = c.confirmed;
        world_.modalText = u"XYZ";
        world_.log.clear();
        Run(OpenPieceDialogProcedure, {u"検索01", c.sub}, {});
        EXPECT_EQ(combo.text, c.expected) << c.what;
        EXPECT_EQ(combo.caret, c.caret) << c.what;
        EXPECT_EQ(Object(c.sub).parentName, u"検索01") << c.what;
    }
    // The sub-dialog of a selection started with the selection up to its first mark.
    world_.modalAnswer = false;
    world_.log.clear();
    parent.selText = u"c\uFA7Bd";
    Run(OpenPieceDialogProcedure, {u"検索01", u"検索05"}, {});
    EXPECT_EQ(world_.log, (Log{u"EditText1: EDIT c", u"検索05: MODAL"}));
}

}  // namespace
}  // namespace klib::test
