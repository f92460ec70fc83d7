// The style commands over ranges and style formats: the other style settings on every selected
// range, the style detail array set on a style format with its record, and a named style put on
// the selected ranges under the wait message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/style_detail_record.h"
#include "library/format/style_detail_setting.h"
#include "library/format/style_format_copy.h"
#include "library/format/style_on_ranges.h"
#include "library/format/style_settings_other.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/style_settings_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using kelto::CMacroValue;
using kelto::MacroArray;

// Registers one fixture object under four global names, so the commands reach the same fields
// through whichever name they use. The log, the recording switch and the registrations are shared
// by the whole process, which is why the constructor sets a known state and the destructor undoes
// it.
class StyleSettingsTest : public ::testing::Test {
protected:
    StyleSettingsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStyleProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"Document"}) {
            kelto::RegisterGlobalObject(name, part_);
        }
        RecorderLog().clear();
        SetRecording(true);
        SetRangeAnswers({1});
        SetEmptyRange(false);
        SetSavedStyleName(u"");
    }
    ~StyleSettingsTest() override {
        SetRecording(false);
        SetRangeAnswers({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        // Keeps an error raised in one test from being seen by the next.
        kelto::ResetMacroError();
    }

    // Must be declared before part_, whose initialiser reads it. part_ takes over ownership; this
    // plain pointer only gives the tests access to the fixture's fields.
    CStyleSettingsFixture* ranges_ = new CStyleSettingsFixture;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(ranges_);
};

// One marked range, the ranges granted: the change on the range and the statement, between the
// redraw switched off and on, the lump untouched.
TEST_F(StyleSettingsTest, EachSettingChangesTheRangeAndRecordsItsStatement) {
    // changes holds only the lines between "wait 1" and the record; the lines around them are the
    // same for each setting and are added in the loop.
    struct Case {
        int32_t setting;
        std::u16string request;
        Log changes;
        std::u16string record;
    };
    // The request differs by kind: paragraph settings ask with 3, character settings with 1 and an
    // extra 263. Setting 5 is left to the next test, because its outcome depends on the answer of
    // each range.
    const std::u16string para = u"ranges 3 {3} - - - - - - -";
    const std::u16string chars = u"ranges 1 {1} - - - - 263 - -";
    const std::vector<Case> cases = {
        {1, para, {u"1 put ChainedLine 1"}, u"record 568 1=1"},
        {2, para, {u"1 put ChainedLine 2 1"}, u"record 568 1=0"},
        {3, chars, {u"1 put StyleFormatName 2 1"}, u"record 658"},
        {4, para, {u"1 put StyleFormatName 2 1"}, u"record 628"},
        {6, chars, {u"IsExecutable 251", u"1 put Closeness 2 1"}, u"record 691 1=0"},
        {7, chars, {u"1 cancel-char 5=1"}, u"record 1662 1=0"},
        {8, para, {u"1 cancel-para 3=1"}, u"record 722 1=0"},
        {9, para, {u"1 put LineLength 2 1", u"1 put CharSize 2 1"}, u"record 1698 1=0"},
        {10, chars, {u"1 cancel-char 6=1"}, u"record 1663 1=0"},
        {11, para, {u"1 put CommentLine 1"}, u"record 645 1=1"},
        {12, para, {u"1 put CommentLine 2 1"}, u"record 645 1=0"},
        {13, chars, {u"1 put ProhibitDivide 1"}, u"record 668 1=1"},
        {14, chars, {u"1 put ProhibitDivide 2 1"}, u"record 668 1=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Log, answers and fields are set anew on each pass, so no case depends on what the one
        // before it left.
        RecorderLog().clear();
        SetRangeAnswers({1});
        ranges_->selection = true;
        // One range keeps the log short: with two or more, SetStylesOther also asks IsExecutable
        // 258 and brackets the changes with Lump lines, as the tests below show.
        ranges_->count = 1;
        SetStylesOther(u"設定", c.setting);
        Log expected = {u"history 設定", c.request, u"empty?"};
        // Setting 6 asks 251 twice: here, before the redraw goes off, and again just before the
        // put, where the line is part of changes.
        if (c.setting == 6) expected.push_back(u"IsExecutable 251");
        for (const std::u16string& line : {u"AutoRedraw 0", u"wait 1"}) expected.push_back(line);
        expected.insert(expected.end(), c.changes.begin(), c.changes.end());
        // The record is written while the wait message still shows. The closing steps then undo
        // the opening ones in reverse: message, redraw, ranges, history.
        for (const std::u16string& line : {c.record, std::u16string(u"hide wait"), std::u16string(u"AutoRedraw 1"),
                                           std::u16string(u"end ranges 1"), std::u16string(u"hide history")}) {
            expected.push_back(line);
        }
        EXPECT_EQ(RecorderLog(), expected);
    }
}

TEST_F(StyleSettingsTest, ClosenessChangesOnlyTheRangesThatTakeIt) {
    ranges_->count = 3;
    // An answer of 0 takes the setting, so only range 2 does. The first pass asks all three ranges
    // before the window is touched. The second asks each one again right before its change, which
    // is why "2 put Closeness 1" is the only put. One record covers the command, and the error
    // line comes after the window is back.
    ranges_->takes = {7, 0, 7};
    SetStylesOther(u"詰め", 5);
    const Log expected = {
        u"history 詰め", u"ranges 1 {1} - - - - 263 - -", u"empty?", u"IsExecutable 258 1", u"IsExecutable 251",
        u"IsExecutable 251", u"IsExecutable 251", u"AutoRedraw 0", u"Lump 2", u"wait 1", u"IsExecutable 251",
        u"IsExecutable 251", u"2 put Closeness 1", u"IsExecutable 251", u"record 691 1=1", u"hide wait", u"Lump 0",
        u"AutoRedraw 1", u"error 16978126", u"end ranges 1", u"hide history",
    };
    EXPECT_EQ(RecorderLog(), expected);
}

TEST_F(StyleSettingsTest, RefusedRangesStopBeforeAnyChange) {
    struct Case {
        int32_t setting;
        int32_t count;
        int32_t refusal;
        std::vector<int32_t> takes;
        std::u16string error;
    };
    // The first two rows fail through takes, as no range answers 0 to question 251. The last two
    // fail through the answer to 258, and that answer itself becomes the error: 0x1011068 is
    // 16846952 in decimal.
    const std::vector<Case> cases = {
        {5, 1, 0, {7}, u"error 16847412"},          // no range can take closeness
        {5, 2, 0, {7, 7}, u"error 16847412"},
        {1, 2, 0x1011068, {}, u"error 16846952"},  // the ranges as a whole refuse
        {6, 2, 0x1011068, {}, u"error 16846952"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        RecorderLog().clear();
        SetRangeAnswers({1});
        ranges_->count = c.count;
        ranges_->refusal = c.refusal;
        ranges_->takes = c.takes;
        SetStylesOther(u"設定", c.setting);
        const Log& log = RecorderLog();
        // Has to stop the test on failure, since the indexes below count back from the end and
        // would wrap round on a shorter log.
        ASSERT_GE(log.size(), 3u);
        // Counting from the end leaves open how many IsExecutable lines came first, which differs
        // from case to case.
        EXPECT_EQ(log[log.size() - 3], c.error);
        EXPECT_EQ(log[log.size() - 2], u"end ranges 1");
        // A refusal must come before the window is touched, so besides puts and records the loop
        // also rules out the line that switches the redraw off.
        for (const std::u16string& line : log) {
            EXPECT_EQ(line.find(u"put"), std::u16string::npos) << "changed: " << std::string(line.begin(), line.end());
            EXPECT_NE(line.substr(0, 6), u"record");
            EXPECT_NE(line, u"AutoRedraw 0");
        }
    }
}

TEST_F(StyleSettingsTest, WithoutMarkedRangesTheSelectionTestsOrTypesTheRequest) {
    struct Case {
        int32_t setting;
        std::u16string request;
    };
    const std::vector<Case> cases = {
        {5, u"ranges 1 {1} - - - - 251 - - - - 0"},  // checked rows let the selection test each range
        {1, u"ranges 3 {3} - - - - 251 - - - - 0"},
        {13, u"ranges 1 {1} - - - - 263 - - - - -"},
        {11, u"ranges 3 {3} - - - - - - - - - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        RecorderLog().clear();
        // With no range marked, the key table line comes before the request, and the request
        // carries more arguments. After the answer 0 the log goes straight to the closing lines:
        // no "empty?", no change and no record.
        SetRangeAnswers({0});
        ranges_->count = 0;
        SetStylesOther(u"設定", c.setting);
        const Log expected = {u"history 設定", u"key table 706", c.request, u"end ranges 1", u"hide history"};
        EXPECT_EQ(RecorderLog(), expected);
    }
}

// A failing change: the wait message hidden, lump and redraw put back, the last error shown, the
// range mode and the history ended, and the error passed on.
TEST_F(StyleSettingsTest, AFailedChangePutsTheWindowBackAndEndsTheCommand) {
    // Two ranges are needed here for the Lump lines, which have to be seen set to 2 and put back
    // to 0.
    ranges_->count = 2;
    // The fixture raises before it logs, so "hide wait" follows "wait 1" directly with no put
    // between them.
    ranges_->failPuts = true;
    EXPECT_THROW(SetStylesOther(u"連結", 1), kelto::CMacroException);
    kelto::ResetMacroError();
    const Log expected = {u"history 連結", u"ranges 3 {3} - - - - - - -", u"empty?", u"IsExecutable 258 1",
                          u"AutoRedraw 0", u"Lump 2", u"wait 1", u"hide wait", u"Lump 0", u"AutoRedraw 1",
                          u"last error", u"end ranges 1", u"hide history"};
    EXPECT_EQ(RecorderLog(), expected);

    RecorderLog().clear();
    // The other command meets the same failing put. It opens neither history nor range mode, so
    // only the wait message has to be taken down before the last error is shown.
    EXPECT_THROW(ExecuteSetCharParaStyle(u"強調"), kelto::CMacroException);
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"style 強調", u"hide wait", u"last error"}));
}

TEST_F(StyleSettingsTest, ACopyPassesEveryItemAndItsUnitsOnlyWhenTaken) {
    // GetItem answers 7 for each style item, so the copy has a value to pass everywhere. Source
    // and target are the same object, which is enough because the target's side only writes to the
    // log.
    ranges_->item = 7;
    EXPECT_EQ(CopyStyleFormat(*part_, *part_), 0);
    ASSERT_EQ(RecorderLog().size(), 2u);
    const std::u16string& items = RecorderLog()[0];
    size_t given = 0;
    // Each item appears as "N=7", so counting "=7" counts the items; the check on the last four
    // characters then shows that the numbering ends at 51.
    for (size_t at = items.find(u"=7"); at != std::u16string::npos; at = items.find(u"=7", at + 1)) ++given;
    EXPECT_EQ(given, 51u);
    EXPECT_EQ(items.substr(items.size() - 4), u"51=7");
    EXPECT_EQ(RecorderLog()[1], u"Unit {CharSize=7}");

    RecorderLog().clear();
    // An unset item stays empty and the log skips it, so the line is the bare word "items". As the
    // answer is not 0, it is returned and the units are never put.
    ranges_->item = 0;  // nothing set: every item goes empty, as read
    ranges_->styleAnswer = 0x1030005;
    EXPECT_EQ(CopyStyleFormat(*part_, *part_), 0x1030005);
    EXPECT_EQ(RecorderLog(), Log{u"items"});
}

TEST_F(StyleSettingsTest, AnEmptyRangeOrAnUnknownSettingChangesNothing) {
    // An empty range ends the command right after the "empty?" question, but the range mode and
    // the history are still closed.
    SetEmptyRange(true);
    SetStylesOther(u"設定", 1);
    EXPECT_EQ(RecorderLog(), (Log{u"history 設定", u"ranges 3 {3} - - - - - - -", u"empty?", u"end ranges 1",
                                  u"hide history"}));
    // 0 and 15 lie just outside the settings 1 to 14 that the other tests use. The exception comes
    // before the history opens, so the log stays empty.
    for (const int32_t setting : {0, 15, -1}) {
        RecorderLog().clear();
        EXPECT_THROW(SetStylesOther(u"設定", setting), kelto::CMacroException);
        EXPECT_TRUE(RecorderLog().empty());
        kelto::ResetMacroError();
    }
}

// A detail array whose element k holds k, the name (57) a text, element 200 as given.
void NumberedDetail(CMacroValue& detail) {
    detail.MakeArray();
    // With each value equal to its key, a log entry such as "2=3" shows that style item 2 was
    // taken from element 3. Element 57 also gets a number at first and is then overwritten, as it
    // holds the name.
    for (int32_t k = 1; k <= 59; ++k) detail.GetArray()->Slot(MacroArray::Key{k}).SetLong(k);
    SetTextValue(detail.GetArray()->Slot(MacroArray::Key{57}), u"見出し");
}

TEST_F(StyleSettingsTest, DetailElementsBecomeTheStyleItemsAndUnits) {
    // Recording is off so that only the three writes to the style are compared. Of the 59
    // elements, 51 become items, 7 become units and 57 names the style, so each is used once. The
    // order is not a plain count: items 14 and 15 come from elements 18 and 17, and item 26 from
    // element 22.
    SetRecording(false);
    CMacroValue detail;
    NumberedDetail(detail);
    EXPECT_EQ(SetStyleDetail(detail, nullptr), 0);
    const Log expected = {
        u"style 見出し",
        u"items 1=1 2=3 3=4 4=5 5=6 6=7 7=9 8=10 9=12 10=13 11=14 12=15 13=16 14=18 15=17 16=19 17=20 18=21 19=23 "
        u"20=24 21=25 22=26 23=27 24=28 25=29 26=22 27=30 28=31 29=32 30=33 31=34 32=35 33=36 34=37 35=38 36=39 "
        u"37=41 38=42 39=43 40=44 41=45 42=46 43=47 44=49 45=50 46=51 47=52 48=53 49=54 50=55 51=59",
        u"Unit {BaseShift=11,CharSize=2,CharSpace=8,Indent=40,LineSpacing=58,ParaSpace=48,Tab=56}",
    };
    EXPECT_EQ(RecorderLog(), expected);
}

TEST_F(StyleSettingsTest, ARefusedDetailOrElement200SkipsWhatFollows) {
    CMacroValue detail;
    NumberedDetail(detail);
    ranges_->styleAnswer = 0x1030005;
    EXPECT_EQ(SetStyleDetail(detail, nullptr), 0x1030005);
    ASSERT_EQ(RecorderLog().size(), 2u);  // the style and its items: no units, no record

    RecorderLog().clear();
    ranges_->styleAnswer = 0;
    // With element 200 true the style is still changed in full, but no record follows: the units
    // are the third and last line.
    detail.GetArray()->Slot(MacroArray::Key{200}).SetBool(1);
    EXPECT_EQ(SetStyleDetail(detail, nullptr), 0);
    ASSERT_EQ(RecorderLog().size(), 3u);
    EXPECT_EQ(RecorderLog()[2].substr(0, 5), u"Unit ");
}

TEST_F(StyleSettingsTest, ARenameIsRecordedOnlyWhenTheSavedNameDiffers) {
    struct Case {
        int32_t type;
        std::u16string saved;
        std::u16string rename;  // empty: none
        std::u16string command;
    };
    // The style's type picks the pair of statements: 630 and 1674 for type 2, 667 and 663 for type
    // 1. The last two rows show that an equal or an empty saved name gives no rename.
    const std::vector<Case> cases = {
        {2, u"旧", u"record 630 1=旧 2=見出し", u"record 1674"},
        {1, u"旧", u"record 667 1=旧 2=見出し", u"record 663"},
        {2, u"見出し", u"", u"record 1674"},
        {2, u"", u"", u"record 1674"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved.begin(), c.saved.end()));
        RecorderLog().clear();
        SetSavedStyleName(c.saved);
        ranges_->styleType = c.type;
        CMacroValue detail;
        detail.MakeArray();
        SetTextValue(detail.GetArray()->Slot(MacroArray::Key{57}), u"見出し");
        EXPECT_EQ(SetStyleDetail(detail, nullptr), 0);
        Log records;
        for (const std::u16string& line : RecorderLog()) {
            // Cuts the value statement at its name slot so that only the command is compared. The
            // rename has the old name in slot 1, so the search finds nothing and the line stays
            // whole.
            if (line.substr(0, 6) == u"record") records.push_back(line.substr(0, line.find(u" 1=見出し")));
        }
        Log expected;
        // The rename has to come first in the log, before the statement that carries the values
        // under the new name.
        if (!c.rename.empty()) expected.push_back(c.rename);
        expected.push_back(c.command);
        EXPECT_EQ(records, expected);
    }
}

// The value statement's slots for detail elements given alone (plus the name).
TEST_F(StyleSettingsTest, TheValueStatementCarriesTheRecordedForms) {
    struct Case {
        const char* what;
        bool character;
        std::vector<std::pair<int32_t, double>> elements;
        std::u16string slots;  // every slot but the name
    };
    // Most lengths are rounded to one decimal (1.26 gives 1.3, 12.34 gives 12.3), but the line
    // length 12.25 stays as it is. The size 10.5 is recorded as 29.8, which is 10.5 x 72 / 25.4 =
    // 29.76 rounded. The same adjustment elements land in slots 9 and 10 for a character style but
    // in slot 9 alone for a paragraph style. In the relative indents the 9 from element 32 reaches
    // no slot.
    const std::vector<Case> cases = {
        {"alignment 3", false, {{30, 3}}, u"26=10"},
        {"alignment 0", false, {{30, 0}}, u"26=1"},
        {"line spacing type 6", false, {{41, 6}}, u"33=7"},
        {"line spacing type 2", false, {{41, 2}}, u"33=4"},
        {"relative line spacing", false, {{41, 2}, {42, 1.25}}, u"33=100 34=1.3 35=1"},
        {"absolute line spacing", false, {{43, 7.5}}, u"33=100 34=7.5 35=100"},
        {"base position 0", false, {{49, 0}}, u"39=1"},
        {"size in points", true, {{1, 10.5}}, u"6=29.8"},
        {"adjustment on a character style", true, {{3, 1}, {21, 255}}, u"9=1 10=255"},
        {"no adjustment on a paragraph style", false, {{3, 1}, {21, 255}}, u"9=255"},
        {"open-face edge as a flag", true, {{27, 5}}, u"14=1"},
        {"relative character spacing", true, {{8, 4}, {7, 50}, {6, 1.0}}, u"23=50 24=100"},
        {"absolute character spacing", true, {{8, 0}, {6, 1.26}}, u"23=1.3 24=1"},
        {"absolute base shift", false, {{11, 2}, {9, 0.44}}, u"24=0.4 25=1"},
        {"relative indents", false, {{40, 4}, {36, 1}, {38, 0.5}, {32, 9}}, u"28=1 30=0.5 32=101"},
        {"absolute indents", false, {{40, 0}, {33, 12.34}}, u"29=12.3 32=1"},
        {"relative paragraph space", false, {{48, 4}, {47, 2}}, u"37=2 38=100"},
        {"line length unrounded", false, {{53, 12.25}}, u"43=12.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMacroValue detail;
        detail.MakeArray();
        SetTextValue(detail.GetArray()->Slot(MacroArray::Key{57}), u"見出し");
        // Values all go in as doubles, whole or not. The log writes whole numbers without a point,
        // so the expected slots do not tell a long from a double.
        for (const auto& [k, v] : c.elements) detail.GetArray()->Slot(MacroArray::Key{k}).SetDouble(v);
        RecordElements out;
        BuildStyleDetailValues(detail, c.character, out);
        RecorderLog().clear();
        // LogRecord serves only as a printer here; command 0 is just the number in the line, and
        // nothing is executed.
        LogRecord(0, out.Array());
        EXPECT_EQ(RecorderLog().back(), u"record 0 1=見出し " + c.slots);
    }
}

TEST_F(StyleSettingsTest, FontsAndTabsTakeTheirRecordedShapes) {
    // Builds a paragraph style named "S", lets the caller add elements and returns the printed
    // slots, so each check below differs only in what it fills in.
    const auto build = [](const std::function<void(MacroArray&)>& fill) {
        CMacroValue detail;
        detail.MakeArray();
        SetTextValue(detail.GetArray()->Slot(MacroArray::Key{57}), u"S");
        fill(*detail.GetArray());
        RecordElements out;
        BuildStyleDetailValues(detail, false, out);
        RecorderLog().clear();
        LogRecord(0, out.Array());
        return RecorderLog().back();
    };
    // A font text splits at the comma into face and style, slots 2 and 3. The second font has the
    // same face, so slot 4 gets the number 10 instead of a name and its own style "細" is not
    // recorded.
    EXPECT_EQ(build([](MacroArray& d) {
                  SetTextValue(d.Slot(MacroArray::Key{12}), u"明朝,太");
                  SetTextValue(d.Slot(MacroArray::Key{14}), u"明朝,細");
              }),
              u"record 0 1=S 2=明朝 3=太 4=10");
    // Without a comma slot 3 is still written, but empty. A different second face is recorded by
    // name in slot 4, with its style in slot 5.
    EXPECT_EQ(build([](MacroArray& d) {
                  SetTextValue(d.Slot(MacroArray::Key{12}), u"明朝");
                  SetTextValue(d.Slot(MacroArray::Key{14}), u"Times,Bold");
              }),
              u"record 0 1=S 2=明朝 3= 4=Times 5=Bold");
    // With 4 in element 56 the tabs come from element 55 and slot 45 is 101.
    EXPECT_EQ(build([](MacroArray& d) {
                  d.Slot(MacroArray::Key{56}).SetLong(4);
                  d.Slot(MacroArray::Key{55}).MakeArray();
                  d.Slot(MacroArray::Key{55}).GetArray()->Slot(MacroArray::Key{1}).SetLong(10);
              }),
              u"record 0 1=S 44={1=10} 45=101");
    // Without element 56 the tabs come from element 54, each rounded to one decimal, and slot 45
    // is 1.
    EXPECT_EQ(build([](MacroArray& d) {
                  d.Slot(MacroArray::Key{54}).MakeArray();
                  d.Slot(MacroArray::Key{54}).GetArray()->Slot(MacroArray::Key{1}).SetDouble(1.26);
                  d.Slot(MacroArray::Key{54}).GetArray()->Slot(MacroArray::Key{2}).SetDouble(2.34);
              }),
              u"record 0 1=S 44={1=1.3,2=2.3} 45=1");
}

TEST_F(StyleSettingsTest, ANamedStyleIsPutUnderTheWaitMessage) {
    // Two ranges show that the style is looked up once and then put on each range in turn.
    // Although recording is on, this command writes no record, and it leaves redraw and lump
    // alone.
    ranges_->count = 2;
    ranges_->styleType = 1;
    ExecuteSetCharParaStyle(u"強調");
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"style 強調", u"1 put StyleFormatName 強調",
                                  u"2 put StyleFormatName 強調", u"hide wait"}));
}

}  // namespace
}  // namespace klib::test
