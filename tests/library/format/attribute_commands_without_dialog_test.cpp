// BOLITAIN's switch over one range, several and the input style, and the two removal commands'
// lists and records over marked ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "library/format/attribute_removal_commands.h"
#include "library/format/bold_italic_toggle.h"
#include "tests/library/format/toggle_host_fixture.h"

namespace klib::test {
namespace {

using Lines = std::vector<std::string>;

// Ranges 1 and 3 start bold and range 2 does not, so the first call writes 1 to the three of them.
// The second call then finds the three bold and writes 0.
TEST(BoldItalicToggleTest, SeveralRangesTurnBoldWhenOneIsNotAndPlainWhenAllAre) {
    ToggleHost host(3);
    host.recording = true;
    host.SetAttribute(host.Style(1), u"Bold", 1);
    host.SetAttribute(host.Style(3), u"Bold", 1);
    ToggleBoldOrItalic(u"太字", 1);
    for (int32_t i : {1, 2, 3}) EXPECT_EQ(host.Attribute(host.Style(i), u"Bold"), 1) << i;
    ToggleBoldOrItalic(u"太字", 1);
    for (int32_t i : {1, 2, 3}) EXPECT_EQ(host.Attribute(host.Style(i), u"Bold"), 0) << i;
    // The recorded argument is the state just written, not the one found, so the two calls record
    // 1 and then 0.
    EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{"RECORDMACRO(792,[1])", "RECORDMACRO(792,[0])"}));
    // Each call on several ranges sets LUMP to 2 before its writes and back to 0 afterwards, which
    // gives two pairs here.
    EXPECT_EQ(LoggedWith("ranges.LUMP"), (Lines{"ranges.LUMP=2", "ranges.LUMP=0", "ranges.LUMP=2", "ranges.LUMP=0"}));
    EXPECT_EQ(LoggedWith("DISPLAYINFORMATION_CMBBX").size(), 2u);
    // While ranges are marked, the input style must stay as it was.
    EXPECT_FALSE(host.Attribute(host.Input(), u"Bold"));
}

// One range is decided by its own value: italic 1 becomes 0, and the ranges are not lumped.
// Without a range the same command works on the input style and records under other numbers, 649
// and 651 in place of 792 and 823.
TEST(BoldItalicToggleTest, OneRangeIsNegatedAndNoRangeSwitchesTheInputStyle) {
    {
        ToggleHost one(1);
        one.recording = true;
        one.SetAttribute(one.Style(1), u"Italic", 1);
        ToggleBoldOrItalic(u"斜体", 2);
        EXPECT_EQ(one.Attribute(one.Style(1), u"Italic"), 0);
        EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{"RECORDMACRO(823,[0])"}));
        EXPECT_TRUE(LoggedWith("ranges.LUMP").empty());
    }

    ToggleHost none(0);
    none.recording = true;
    ToggleBoldOrItalic(u"太字", 1);
    ToggleBoldOrItalic(u"斜体", 2);
    EXPECT_EQ(none.Attribute(none.Input(), u"Bold"), 1);
    EXPECT_EQ(none.Attribute(none.Input(), u"Italic"), 1);
    EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{"RECORDMACRO(649,[1])", "RECORDMACRO(651,[1])"}));
    // No range was opened, so there is none to end either.
    EXPECT_TRUE(LoggedWith("PLURALRANGE").empty());
    EXPECT_TRUE(LoggedWith("DISPLAYINFORMATION_CMBBX").empty());
}

TEST(BoldItalicToggleTest, AnEmptyRangeOrAnotherKindChangesNothing) {
    ToggleHost host(2);
    host.emptyRange = true;
    ToggleBoldOrItalic(u"太字", 1);
    EXPECT_FALSE(host.Attribute(host.Style(1), u"Bold"));
    // The range had been opened before it proved empty, so it still has to be ended.
    EXPECT_EQ(LoggedWith("PLURALRANGEEND"), (Lines{"PLURALRANGEEND(1)"}));
    ScriptLog().clear();
    // Kind 3 is neither bold (1) nor italic (2) and must throw before the host is touched. The log
    // is cleared first so that the emptiness check covers this call alone.
    EXPECT_THROW(ToggleBoldOrItalic(u"太字", 3), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_TRUE(ScriptLog().empty());
}

// Range 1 is written and range 2 raises an error. The command keeps the first write, restores LUMP
// and AUTOREDRAW, hides the wait guidance, shows one message and leaves no pending error for its
// caller.
TEST(BoldItalicToggleTest, AControlErrorIsShownAfterTheLumpAndRedrawArePutBack) {
    ToggleHost host(2);
    // The second range's style refuses the write.
    host.Style(2).putBehaviours[u"BOLD"] = [](kelto::CMacroArgs&, kelto::CMacroValue&) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    };
    ToggleBoldOrItalic(u"太字", 1);
    EXPECT_EQ(host.Attribute(host.Style(1), u"Bold"), 1);
    EXPECT_EQ(LoggedWith("ranges.LUMP").back(), "ranges.LUMP=0");
    EXPECT_EQ(LoggedWith("window.AUTOREDRAW").back(), "window.AUTOREDRAW=1");
    EXPECT_EQ(LoggedWith("HIDEWAITGUIDANCE").size(), 1u);
    EXPECT_EQ(LoggedWith("ERRORMSGBOXEXCEPTION").size(), 1u);
    EXPECT_TRUE(LoggedWith("HIDECOMHISTORY").empty());
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST(AttributeRemovalTest, DecorationsAndFontsGoWithTheirOwnLists) {
    struct Case {
        void (*command)(std::u16string_view);
        std::string cancel;
        std::string record;
    };
    // The flags are positional. Decorations sets one unbroken block, while fonts sets the flag
    // just before that block and the last two, so neither command cancels what the other does.
    const std::string decorations = "0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0,0";
    const std::string fonts = "0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1";
    const Case cases[] = {
        {&RemoveDecorations, decorations, "RECORDMACRO(675,[0,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0,0])"},
        {&RemoveFonts, fonts, "RECORDMACRO(847,[])"},
    };
    for (const Case& c : cases) {
        // A new host serves each command, because the checks below compare whole lists of logged
        // calls and anything left from the previous command would break them.
        ToggleHost host(2);
        host.recording = true;
        c.command(u"削除");
        EXPECT_EQ(LoggedWith("style1."), (Lines{"style1.CANCELCHARATTRIBUTE(" + c.cancel + ")"}));
        EXPECT_EQ(LoggedWith("style2."), (Lines{"style2.CANCELCHARATTRIBUTE(" + c.cancel + ")"}));
        EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{c.record}));
        EXPECT_EQ(LoggedWith("ranges.ISEXECUTABLE"), (Lines{"ranges.ISEXECUTABLE(258)"}));
        EXPECT_EQ(LoggedWith("PLURALRANGEEND"), (Lines{"PLURALRANGEEND(1)"}));
    }
}

TEST(AttributeRemovalTest, AnEmptyOrRefusedRangeRemovesNothing) {
    {
        ToggleHost empty(1);
        empty.emptyRange = true;
        RemoveDecorations(u"削除");
        EXPECT_TRUE(LoggedWith("style1.").empty());
        EXPECT_EQ(LoggedWith("PLURALRANGEEND"), (Lines{"PLURALRANGEEND(1)"}));
    }

    ToggleHost refused(2);
    // A refusal code in place of a yes must stop the command before any style is touched.
    // 0x01030007 is 16973831 in decimal, the number expected in the message box call below.
    Scripted(*kelto::LookupGlobalObject(u"Ranges")).behaviours[u"ISEXECUTABLE"] = Answer(0x01030007);
    RemoveFonts(u"削除");
    EXPECT_TRUE(LoggedWith("style1.").empty());
    EXPECT_EQ(LoggedWith("ERRORMSGBOXEX("), (Lines{"ERRORMSGBOXEX(16973831,)"}));
    // The command history is hidden on the refusal path too.
    EXPECT_EQ(LoggedWith("HIDECOMHISTORY").size(), 1u);
}

}  // namespace
}  // namespace klib::test
