// The one-click attribute toggle: the direction from the ranges' own settings, the input style
// without a range, the greyed command, the refused range, the helpers' argument positions, the
// records and the W button's icon part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "library/format/char_attribute_toggle.h"
#include "library/format/char_style_helpers.h"
#include "tests/library/format/toggle_host_fixture.h"

namespace klib::test {
namespace {

using Lines = std::vector<std::string>;

// The calls of one object, in order.
Lines CallsOf(const std::string& label) { return LoggedWith(label + "."); }

// The given arguments of a logged call: "position=value" for each non-empty one.
std::string Given(const std::string& line) {
    // Counts positions from 0 and advances at each comma, so empty arguments are skipped but still
    // counted: "f(,5,0)" gives "1=5 2=0". The closing parenthesis ends the last argument.
    const size_t open = line.find('(');
    std::string given;
    size_t position = 0;
    size_t start = open + 1;
    for (size_t k = start; k <= line.size() - 1; ++k) {
        if (line[k] != ',' && line[k] != ')') continue;
        if (k > start) given += (given.empty() ? "" : " ") + std::to_string(position) + "=" + line.substr(start, k - start);
        ++position;
        start = k + 1;
    }
    return given;
}

TEST(CharAttributeToggleTest, OneRangeWithoutTheAttributeSetsItOnEveryRange) {
    ToggleHost host(2);
    host.SetAttribute(host.Style(1), u"UnderLine", 3);
    host.SaveDialogValues(u"UnderLine", {5, 255});
    ToggleCharAttribute(588);
    EXPECT_EQ(host.Attribute(host.Style(1), u"UnderLine"), 3);  // SetCharAttribute is logged, not kept
    const Lines first = CallsOf("style1");
    // Two calls per style: first the read that decides the direction, then the write.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "style1.UNDERLINE(100)");
    EXPECT_EQ(Given(first[1]), "12=5 18=255 28=0");
    EXPECT_EQ(Given(CallsOf("style2").back()), "12=5 18=255 28=0");
    EXPECT_EQ(LoggedWith("ranges.LUMP"), (Lines{"ranges.LUMP=1", "ranges.LUMP=0"}));
    EXPECT_EQ(LoggedWith("window.AUTOREDRAW"), (Lines{"window.AUTOREDRAW=0", "window.AUTOREDRAW=1"}));
    // The order matters. The history is shown first and hidden last, and the range is ended after
    // the display has been refreshed. Recording is asked about but is off here, so no record
    // appears between the calls.
    EXPECT_EQ(host.ProcedureCalls(),
              (Lines{"DISPLAYCOMHISTORY(name588)", "GETDIALOGDATA([UnderLine])", "PLURALRANGEQ(1,[1,2,3,4,5],0,,,,263,,,,1,0)",
                     "EXIST_ENPTYRANGEQ(1)", "DISPLAYWAITGUIDANCE(1)", "CREATECURSOR(11,2)", "ISRECORDING()",
                     "HIDEWAITGUIDANCE()", "DISPLAYINFORMATION_CMBBX(0,0,1,1,0,1,1,1,1,1,1,1,1,1,1,1)",
                     "PLURALRANGEEND(1)", "HIDECOMHISTORY()"}));
}

// Cancelling needs the attribute on both ranges; the record then carries 0 in place of a line
// code.
TEST(CharAttributeToggleTest, EveryRangeWithTheAttributeCancelsItEverywhere) {
    ToggleHost host(2);
    for (int32_t i : {1, 2}) host.SetAttribute(host.Style(i), u"UnderLine", 3);
    host.recording = true;
    ToggleCharAttribute(588);
    EXPECT_FALSE(host.Attribute(host.Style(1), u"UnderLine"));
    EXPECT_FALSE(host.Attribute(host.Style(2), u"UnderLine"));
    EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{"RECORDMACRO(828,[0])"}));
}

TEST(CharAttributeToggleTest, WithoutARangeTheInputStyleSwitches) {
    ToggleHost host(0);
    // Shadow saves a single value, its colour, where underline saves a code and a colour.
    host.SaveDialogValues(u"影文字", {255});
    host.recording = true;
    ToggleCharAttribute(598);
    EXPECT_EQ(host.Attribute(host.Input(), u"Shadow"), 1);
    EXPECT_EQ(host.Attribute(host.Input(), u"ShadowColor"), 255);
    ToggleCharAttribute(598);
    EXPECT_FALSE(host.Attribute(host.Input(), u"Shadow"));
    // Colours are recorded by their parts with red in the lowest byte, so 255 becomes R255G0B0.
    // The cancelling record falls back to R0G0B0.
    EXPECT_EQ(LoggedWith("RECORDMACRO"),
              (Lines{"RECORDMACRO(1713,[1,R255G0B0])", "RECORDMACRO(1713,[0,R0G0B0])"}));
    EXPECT_TRUE(LoggedWith("PLURALRANGE").empty());

    // Rotation records its angle; bold switches the value it reads.
    host.SaveDialogValues(u"回転角", {90, 0});
    ToggleCharAttribute(596);
    EXPECT_EQ(host.Attribute(host.Input(), u"RotateAngle"), 90);
    EXPECT_EQ(LoggedWith("RECORDMACRO").back(), "RECORDMACRO(1713,[R0G0B0,90])");
    // Bold has no saved dialog values. It is switched by negating what is read, so three calls
    // give 1, 0 and 1.
    ToggleCharAttribute(219);
    EXPECT_EQ(host.Attribute(host.Input(), u"Bold"), 1);
    ToggleCharAttribute(219);
    EXPECT_EQ(host.Attribute(host.Input(), u"Bold"), 0);
    ToggleCharAttribute(219);
    EXPECT_EQ(host.Attribute(host.Input(), u"Bold"), 1);
}

// A greyed command stops after the status query, before the history or the ranges are touched. An
// empty range is found later, so the range has been opened by then and must be ended.
TEST(CharAttributeToggleTest, AGreyedCommandOrARefusedRangeChangesNothing) {
    ToggleHost host(1);
    host.greyed = {588};
    ToggleCharAttribute(588);
    EXPECT_EQ(ScriptLog(), (Lines{"status.GETGRAYOUTSTATUS(588,3)"}));

    host.greyed.clear();
    host.emptyRange = true;
    // Drops the calls of the greyed attempt, so the checks below see the second attempt alone.
    ScriptLog().clear();
    ToggleCharAttribute(588);
    EXPECT_TRUE(CallsOf("style1").empty());
    EXPECT_EQ(LoggedWith("PLURALRANGEEND"), (Lines{"PLURALRANGEEND(1)"}));
}

// A colour of -1 leaves its position empty. Open face (594) writes the fixed pair 20 and 16
// whatever the value is. Cancelling 594, 595 or 596 also sets position 12 besides their own, while
// 597, 592 and 593 are cancelled by assigning a property instead.
TEST(CharAttributeToggleTest, HelpersPutEachAttributeAtItsPositions) {
    ToggleHost host(1);
    struct Case {
        int32_t id;
        int32_t value;
        int32_t colour;
        std::string set;
        std::string cancel;
    };
    const Case cases[] = {
        {598, 1, 255, "24=1 25=255 28=0", "CANCELCHARATTRIBUTE 19=1"},
        {595, 1, 7, "17=7 21=1 28=0", "CANCELCHARATTRIBUTE 12=1 16=1"},
        {594, 1, -1, "22=20 23=16 28=0", "CANCELCHARATTRIBUTE 12=1 17=1 18=1"},
        {596, 45, 3, "17=3 19=45 28=0", "CANCELCHARATTRIBUTE 12=1 14=1"},
        {597, -1, 9, "17=9 28=0", "CHARCOLOR=1"},
        {592, 105, -1, "16=105 28=0", "PATTERN=1"},
        {593, 2, -1, "20=2 28=0", "ASIDEDOT=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ScriptLog().clear();
        SetCharAttributeOnRange(host.Style(1), c.id, c.value, c.colour);
        CancelCharAttributeOnRange(host.Style(1), c.id);
        const Lines calls = CallsOf("style1");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(Given(calls[0]), c.set);
        // A cancel is logged either as a call with arguments or as a property assignment. The 7
        // skips the "style1." prefix, and a call is reduced to its name and its given positions.
        const std::string cancel = calls[1].find('(') != std::string::npos
                                       ? calls[1].substr(7, calls[1].find('(') - 7) + " " + Given(calls[1])
                                       : calls[1].substr(7);
        EXPECT_EQ(cancel, c.cancel);
    }
    // The positions agree with those seen in the logged calls, 12 for underline and 19 for
    // rotation. An id without a position, such as 219, comes back unchanged.
    EXPECT_EQ(SetCharAttributeArgIndex(588), 12);
    EXPECT_EQ(SetCharAttributeArgIndex(596), 19);
    EXPECT_EQ(SetCharAttributeArgIndex(219), 219);
}

TEST(CharAttributeToggleTest, InputStyleCancelsTakeTheCharacterColourWithReverseNotShadow) {
    ToggleHost host(0);
    // Everything is set beforehand, so that a cancel has something to remove and a member that
    // should survive can be seen to do so.
    for (const char16_t* member : {u"Reverse", u"CharColor", u"Shadow", u"OpenFacePattern", u"OpenFaceEdge"}) {
        host.SetAttribute(host.Input(), member, 1);
    }
    CancelInputStyleAttribute(host.Input(), 598);
    EXPECT_FALSE(host.Attribute(host.Input(), u"Shadow"));
    EXPECT_TRUE(host.Attribute(host.Input(), u"CharColor"));
    CancelInputStyleAttribute(host.Input(), 595);
    EXPECT_FALSE(host.Attribute(host.Input(), u"Reverse"));
    EXPECT_FALSE(host.Attribute(host.Input(), u"CharColor"));
    CancelInputStyleAttribute(host.Input(), 594);
    EXPECT_FALSE(host.Attribute(host.Input(), u"OpenFacePattern"));
    // The value 1 just switches open face on; the edge and the pattern get the fixed 20 and 16,
    // and the 4 goes to the character colour.
    SetInputStyleAttribute(host.Input(), 594, 1, 4);
    EXPECT_EQ(host.Attribute(host.Input(), u"OpenFaceEdge"), 20);
    EXPECT_EQ(host.Attribute(host.Input(), u"OpenFacePattern"), 16);
    EXPECT_EQ(host.Attribute(host.Input(), u"CharColor"), 4);
    SetInputStyleAttribute(host.Input(), 593, 2, 4);
    EXPECT_EQ(host.Attribute(host.Input(), u"AsideDot"), 2);
}

TEST(CharAttributeToggleTest, RangeRecordsFollowTheKindOfTheAttribute) {
    struct Case {
        int32_t id;
        std::u16string dialog;
        std::vector<int32_t> saved;
        std::string record;
    };
    // A pattern above 100 with a colour is recorded less 100, so 105 becomes 5 followed by its
    // colour. With a colour of -1 the colour is left out of the record. The shadow colour 65280 is
    // 255 times 256, hence G255.
    const Case cases[] = {
        {592, u"塗潰し", {105, 255}, "RECORDMACRO(815,[5,R255G0B0,1])"},
        {592, u"塗潰し", {100, -1}, "RECORDMACRO(815,[100,1,100])"},
        {596, u"回転角", {90, -1}, "RECORDMACRO(821,[100,1,90])"},
        {598, u"影文字", {65280}, "RECORDMACRO(612,[R0G255B0,1])"},
        {590, u"取消Line", {2, -1}, "RECORDMACRO(1721,[2,1])"},
    };
    for (const Case& c : cases) {
        // A new host per row has one range without the attribute, so each toggle sets it and
        // records the set form.
        ToggleHost host(1);
        host.recording = true;
        host.SaveDialogValues(c.dialog, c.saved);
        ToggleCharAttribute(c.id);
        EXPECT_EQ(LoggedWith("RECORDMACRO"), (Lines{c.record})) << c.id;
    }
}

// The button's name is turned into a command id by the status object, and that id is toggled as if
// called directly. There is no range, so the result shows on the input style.
TEST(CharAttributeToggleTest, TheWButtonsIconPartTogglesTheDecorationOfItsId) {
    ToggleHost host(0);
    const auto button = MakeScripted("button");
    Scripted(*button).behaviours[u"NAME"] = AnswerText(u"WUL");
    const auto status = kelto::LookupGlobalObject(u"KeltoStatus");
    Scripted(*status).behaviours[u"GETCOMMANDID"] = Answer(589);
    host.SaveDialogValues(u"UpperLine", {2, -1});
    RunWButtonCharStyle(*button);
    EXPECT_EQ(host.Attribute(host.Input(), u"UpperLine"), 2);
    // The scripted answer is 589 for whatever name is asked, so the logged arguments are what
    // prove that the button's own name was used.
    EXPECT_EQ(LoggedWith("status.GETCOMMANDID"), (Lines{"status.GETCOMMANDID(WUL,2)"}));
}

}  // namespace
}  // namespace klib::test
