// The toolbox's font, size and paragraph-style boxes applied and the character and paragraph
// style command: the size limits and the standard, the writes on marked ranges or on the input
// style with what is recorded, the style entries' kinds, and the style and detail dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/char_para_style_commands.h"
#include "library/format/dialogs/font_information.h"
#include "library/format/style_combo_apply.h"
#include "library/format/toolbox_font_size_boxes.h"
#include "library/format/toolbox_format_procedures.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/style_boxes_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class ToolboxBoxesStyleTest : public ::testing::Test {
protected:
    ToolboxBoxesStyleTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStyleBoxProceduresFixture));
        for (const char16_t* name : {u"Window", u"Ranges", u"Cursor", u"Document", u"KeltoStatus", u"MacroEngine"}) {
            // One object answers for all six names, so calls to any of them land in one log in the
            // order they were made.
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        // A separate object, because Reset changes the count of host_ while the number of windows
        // has to stay 1.
        windows_->count = 1;
        kelto::RegisterGlobalObject(u"Windows", windowsPart_);
        // The number is the style's kind: the tests below see 見出し (2) recorded as statement 636
        // and 強調 (1) as 660.
        host_->styles = {{u"見出し", 2}, {u"強調", 1}};
        Reset(0);
    }
    // The answers and flags are set through free functions and outlive the fixture, so each is put
    // back before the next test. The registrations go while hostPart_ and windowsPart_ still hold
    // their objects, since members are destroyed after this body.
    ~ToolboxBoxesStyleTest() override {
        SetRangeAnswers({});
        SetDialogAnswers({});
        SetEmptyRange(false);
        SetRecording(false);
        SetSavedValues({});
        SetSavedFurther({});
        SetDetailAnswers({});
        ReleaseFontInformation();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // `count` is the number of marked ranges: 0 sends a write to the input style or the cursor's
    // paragraph, 2 brings in the steps for several ranges. The refusal code, the empty-range flag
    // and the saved and dialog answers are not touched, so they carry over from one case to the
    // next within a test.
    void Reset(int32_t count) {
        host_->count = count;
        host_->current = 0;
        RecorderLog().clear();
        BoxesLog().clear();
        StatusSlotLog().clear();
        SetRangeAnswers({1});
        SetRecording(true);
    }

    // The recorded statements alone.
    static Log Recorded() {
        // Keeps the order and repeats of the "record" lines, so a statement recorded twice would
        // fail a comparison.
        Log recorded;
        for (const std::u16string& line : RecorderLog()) {
            if (line.starts_with(u"record")) recorded.push_back(line);
        }
        return recorded;
    }

    // The size box's text applied.
    static void ApplySizeText(const char16_t* text, int32_t apply) {
        // Passes the size as text, the way it is typed; a size held as a number is tested
        // separately with SetDouble.
        kelto::CMacroValue value;
        SetTextValue(value, text);
        ApplyToolboxFontSize(value, apply);
    }

    // The raw pointer is for setting fields, while hostPart_ holds the reference that keeps the
    // object alive. Members are initialised in declaration order, so host_ has to come before
    // hostPart_, and likewise windows_ before windowsPart_.
    CStyleBoxesFixture* host_ = new CStyleBoxesFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
    CStyleBoxesFixture* windows_ = new CStyleBoxesFixture;
    plat::ComPtr<kelto::CDispatchPart> windowsPart_ = kelto::AdoptDispatch(windows_);
};

// The lower limit is pinned only to lie above 2.9 and at or below 3. NAN needs its own case
// because it compares false with both limits, so a check for "too small or too large" alone would
// let it through.
TEST(ToolboxBoxLimitsTest, SizesFromAboutThreeToFiveHundredPointsAndTheStandardAnywhereInTheText) {
    const struct {
        double points;
        bool taken;
    } sizes[] = {{2.9, false}, {3, true}, {10.5, true}, {500, true}, {500.1, false}, {-12, false}, {NAN, false}, {INFINITY, false}};
    for (const auto& c : sizes) {
        const std::optional<double> millimetres = ToolboxSizeMillimetres(c.points);
        EXPECT_EQ(millimetres.has_value(), c.taken) << c.points;
        if (millimetres) {
            // A point is 25.4 / 72 millimetres, so 10.5 points come to about 3.704.
            EXPECT_NEAR(*millimetres, c.points * 0.35277777777777775, 1e-9);
        }
    }
    EXPECT_TRUE(MeansStandardSetting(u"10.5(標準)"));
    EXPECT_TRUE(MeansStandardSetting(u"標準"));
    EXPECT_FALSE(MeansStandardSetting(u"10.5"));
    EXPECT_FALSE(MeansStandardSetting(u""));
}

// Registering counts: after two registrations and one removal the names still bind, and the second
// removal takes them away. The mixed, upper and lower case spellings show that the lookup ignores
// case.
TEST(ToolboxFormatProceduresTest, TheEntriesStayByNameWhileALibraryObjectLives) {
    RegisterToolboxFormatProcedures();
    RegisterToolboxFormatProcedures();
    UnregisterToolboxFormatProcedures();
    for (const char16_t* name : {u"ApplyToolboxFontSize", u"APPLYTOOLBOXFONTNAME", u"RestoreToolboxComboDisplay",
                                 u"applystylefromcombo"}) {
        EXPECT_TRUE(kelto::BindProcedure(name).library);
    }
    UnregisterToolboxFormatProcedures();
    EXPECT_THROW(kelto::BindProcedure(u"ApplyStyleFromCombo"), kelto::CMacroException);
    // A plain TEST has no fixture destructor to clear the error state after the throw.
    kelto::ResetMacroError();
}

TEST_F(ToolboxBoxesStyleTest, ASizeGoesToEveryMarkedRangeOrToTheInputStyleAndIsRecordedInPoints) {
    Reset(2);
    // The blanks are dropped, and 12 points become 12 * 0.352778 = 4.233333 millimetres for the
    // writes, while the record keeps 12.0 points.
    ApplySizeText(u" 12 ", 1);
    EXPECT_EQ(RecorderLog(), (Log{u"history ﾌｫﾝﾄｻｲｽﾞ", u"ranges 1 {1} - - - - 263", u"empty?", u"wait 1",
                                  u"record 840 1=6 2=12.0", u"hide wait", u"end ranges 1", u"hide history"}));
    // Redraw is switched off and Lump 2 set before the first range, and both are undone in reverse
    // order after the last.
    EXPECT_EQ(BoxesLog(), (Log{u"wait cursor", u"IsExecutable 258", u"AutoRedraw 0", u"Lump 2", u"1 CharSize 4.233333",
                               u"2 CharSize 4.233333", u"Lump 0", u"AutoRedraw 1"}));

    // A refusal over several ranges writes nothing but still records.
    Reset(2);
    host_->refusal = 0x01030001;
    ApplySizeText(u"12", 1);
    // Reset leaves the refusal alone, so it is taken back here before the next cases.
    host_->refusal = 0;
    EXPECT_EQ(Recorded(), (Log{u"record 840 1=6 2=12.0"}));
    EXPECT_EQ(BoxesLog(), (Log{u"wait cursor", u"IsExecutable 258"}));

    // The standard, typed with the standard size shown, on the input style.
    Reset(0);
    // The text holds a valid size too, but the standard wins: the write is "2 1" instead of
    // 3.704167 millimetres. On the input style the record has no parameter, while on a marked
    // range it carries 1=0.
    ApplySizeText(u"10.5(標準)", 1);
    EXPECT_EQ(BoxesLog(), (Log{u"CharSize 2 1"}));
    EXPECT_EQ(RecorderLog(), (Log{u"history ﾌｫﾝﾄｻｲｽﾞ", u"record 839", u"hide history"}));
    Reset(1);
    ApplySizeText(u"標準", 1);
    EXPECT_EQ(Recorded(), (Log{u"record 840 1=0"}));

    // A number given as a number; out of the limits only the size box is shown again.
    Reset(0);
    kelto::CMacroValue points;
    // Exactly the lower limit, which is still taken.
    points.SetDouble(3);
    ApplyToolboxFontSize(points, 1);
    EXPECT_EQ(Recorded(), (Log{u"record 839 1=3.0"}));
    // One text below the limits, one above and one without a number. No range mode is started, so
    // there is none to end.
    for (const char16_t* refused : {u"2.9", u"500.1", u"大きい"}) {
        Reset(1);
        ApplySizeText(refused, 1);
        EXPECT_EQ(BoxesLog(), (Log{u"refresh 2"}));
        EXPECT_EQ(RecorderLog(), (Log{u"history ﾌｫﾝﾄｻｲｽﾞ", u"hide history"}));
    }

    // Without the apply flag nothing is written: the focus goes back through KeltoStatus.
    Reset(1);
    // 標準 was accepted with the flag above, so the empty recorder log here comes from the flag and
    // not from a refused text.
    ApplySizeText(u"標準", 0);
    EXPECT_EQ(BoxesLog(), (Log{u"SetFocus 0"}));
    EXPECT_TRUE(RecorderLog().empty());
}

// On a marked range the parameter tells the list: ＭＳ 明朝 is recorded under 1 and Arial under 3. On
// the input style the statement is 650, which names the face under 1 and has no parameter for the
// standard.
TEST_F(ToolboxBoxesStyleTest, AFaceIsRecordedByItsFontListAndAFaceInNeitherListChangesNothing) {
    const struct {
        const char16_t* typed;
        int32_t count;
        Log writes;
        Log recorded;
    } cases[] = {
        {u"ＭＳ 明朝", 1, {u"wait cursor", u"1 FontName 3 ＭＳ 明朝"}, {u"record 1668 1=ＭＳ 明朝 3=10"}},
        {u" Arial ", 1, {u"wait cursor", u"1 FontName 3 Arial"}, {u"record 1668 3=Arial"}},
        {u"Arial", 0, {u"FontName 3 Arial"}, {u"record 650 1=Arial"}},
        {u"標準", 0, {u"FontName 2 1"}, {u"record 650"}},
        {u"Nothing", 1, {u"refresh 1"}, {}},
    };
    for (const auto& c : cases) {
        Reset(c.count);
        ApplyToolboxFontName(c.typed, 1);
        EXPECT_EQ(BoxesLog(), c.writes) << c.count;
        EXPECT_EQ(Recorded(), c.recorded) << c.count;
    }
    // Escape in each box shows that box again.
    Reset(0);
    // Boxes 1, 2 and 3 refresh slots 1, 2 and 5; box 4 gives an empty slot list.
    for (int32_t box : {1, 2, 3, 4}) RestoreToolboxComboDisplay(box);
    EXPECT_EQ(BoxesLog(), (Log{u"refresh 1", u"refresh 2", u"refresh 5", u"refresh "}));
}

// An entry may start with <段> or <字>, which is cut off before the name is used; 標準 alone is
// handled like <段>標準. The last case has a marked range but no style of that name, so it is neither
// written nor recorded.
TEST_F(ToolboxBoxesStyleTest, TheStyleBoxPutsTheKindOfItsEntry) {
    const struct {
        const char16_t* picked;
        int32_t count;
        Log writes;
        Log recorded;
    } cases[] = {
        // Nothing marked: the standard paragraph style on the cursor's paragraph; a character
        // style changes nothing but is recorded.
        {u"<段>標準", 0, {u"StyleFormatName 2 1"}, {u"record 628"}},
        {u"標準", 0, {u"StyleFormatName 2 1"}, {u"record 628"}},
        {u"<字>標準", 0, {}, {u"record 658"}},
        {u"<段>見出し", 0, {u"StyleFormatName 見出し"}, {u"record 636 1=見出し"}},
        // A plain name the box's list lacks keeps all its characters.
        {u"強調", 1, {u"wait cursor", u"1 StyleFormatName 強調"}, {u"record 660 1=強調"}},
        {u"<段>見出し", 2,
         {u"IsExecutable 258 1", u"wait cursor", u"AutoRedraw 0", u"Lump 2", u"1 StyleFormatName 見出し",
          u"2 StyleFormatName 見出し", u"Lump 0", u"AutoRedraw 1"},
         {u"record 636 1=見出し"}},
        {u"<字>ない", 1, {}, {}},
    };
    for (const auto& c : cases) {
        Reset(c.count);
        ApplyStyleFromCombo(c.picked, 1);
        Log expected = c.writes;
        // The focus goes back and the style box is refreshed in each case, even when nothing was
        // written, so the two lines are added here instead of in the table.
        expected.insert(expected.end(), {u"SetFocus 0", u"refresh 5"});
        EXPECT_EQ(BoxesLog(), expected) << c.count;
        EXPECT_EQ(Recorded(), c.recorded) << c.count;
    }
    Reset(1);
    ApplyStyleFromCombo(u"<段>見出し", 1);
    // The record comes after "hide wait" here, whereas the size box records before it. The range
    // is asked twice whether it is empty when the style is applied, and once when it refuses.
    EXPECT_EQ(RecorderLog(), (Log{u"history 文字段落ｽﾀｲﾙ", u"ranges 1 {1}", u"empty?", u"empty?", u"wait 1", u"hide wait",
                                  u"record 636 1=見出し", u"end ranges 1", u"hide history"}));
    // A range that refuses: nothing applied, the range mode ended.
    Reset(1);
    // The range mode has already begun when the range refuses, so "end ranges 1" must still
    // follow. The flag stays on for the next case, which does not get as far as asking for it.
    SetEmptyRange(true);
    ApplyStyleFromCombo(u"<段>見出し", 1);
    EXPECT_EQ(RecorderLog(), (Log{u"history 文字段落ｽﾀｲﾙ", u"ranges 1 {1}", u"empty?", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(BoxesLog(), (Log{u"SetFocus 0", u"refresh 5"}));
    // Without the apply flag only the focus and the box.
    Reset(1);
    ApplyStyleFromCombo(u"<段>見出し", 0);
    EXPECT_TRUE(RecorderLog().empty());
    EXPECT_EQ(BoxesLog(), (Log{u"SetFocus 0", u"refresh 5"}));
}

// With 0 the command sets the key table and asks for ranges; with 2 it takes the marked ones. The
// style is applied by one "execute", even for two ranges, with "forbid 1" and "forbid 0" around
// everything else. The range mode is not ended here: in the next test "end ranges 1" follows from
// SetCharParaStyle, after the same lines.
TEST_F(ToolboxBoxesStyleTest, TheRangesAskedForTakeTheNamedStyleWithTheWindowModalMeanwhile) {
    SubCharParaStyle(u"見出し", 0);
    EXPECT_EQ(BoxesLog(), (Log{u"forbid 1", u"execute 見出し", u"forbid 0"}));
    EXPECT_EQ(RecorderLog(), (Log{u"key table 706", u"ranges 3 {3} - - - - 254 - - - - 0", u"record 636 1=見出し"}));

    Reset(2);
    SubCharParaStyle(u"強調", 2);
    EXPECT_EQ(BoxesLog(), (Log{u"forbid 1", u"AutoRedraw 0", u"Lump 2", u"execute 強調", u"Lump 0", u"AutoRedraw 1", u"forbid 0"}));
    EXPECT_EQ(RecorderLog(), (Log{u"ranges 1 {1}", u"record 660 1=強調"}));

    // No such style: nothing asked for, and the window does not stay modal.
    Reset(0);
    // The key table is logged even though the style is not found, so it is set before the name is
    // refused.
    SubCharParaStyle(u"ない", 0);
    EXPECT_EQ(BoxesLog(), (Log{u"forbid 1", u"forbid 0"}));
    EXPECT_EQ(RecorderLog(), (Log{u"key table 706"}));
}

TEST_F(ToolboxBoxesStyleTest, TheStyleCommandRepeatsWithoutDialogsAndRunsTheDetailDialogUntilItIsLeft) {
    SetSavedValues({u"見出し"});
    // With 1 no dialog is logged; the name comes from the saved values and goes through the same
    // steps as SubCharParaStyle(u"見出し", 0).
    SetCharParaStyle(u"c", 1);
    EXPECT_EQ(BoxesLog(), (Log{u"GroupUndoStorage 1", u"GroupUndoStorage 0", u"forbid 1", u"execute 見出し",
                               u"forbid 0", u"refresh 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"}));
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"repeat c=SetCharParaStyle", u"key table 706",
                                  u"ranges 3 {3} - - - - 254 - - - - 0", u"record 636 1=見出し", u"end ranges 1", u"hide history"}));

    // The style dialog asks for the detail dialog; its attribute button twice (the library loaded
    // once), then confirmed; the style dialog again, cancelled.
    Reset(1);
    SetSavedFurther({u"新規"});
    // One answer is used per dialog shown: 2 at 文段01 opens 文段02, 3 and 3 each fetch and show it
    // again, 0 confirms it, and 1 cancels the 文段01 that follows. "library 4" is logged for the
    // first 3 alone.
    SetDialogAnswers({2, 3, 3, 0, 1});
    SetCharParaStyle(u"c", 0);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"empty?", u"dialog 文段01 -", u"saved 新規 - -", u"dialog 文段02 -",
                                  u"library 4", u"fetch 3", u"dialog 文段02 -", u"fetch 3", u"dialog 文段02 -",
                                  u"dialog 文段01 -", u"repeat c=-", u"hide history"}));
    EXPECT_EQ(BoxesLog(), (Log{u"Add", u"RestoreSelectRange", u"GroupUndoStorage 1", u"Add", u"NeutralMode 1",
                               u"detail {1=新規}", u"RestoreSelectRange", u"GroupUndoStorage 0", u"NeutralMode 0"}));

    // The detail dialog sent back reopens the style dialog; left, the command ends unapplied.
    Reset(0);
    SetSavedFurther({});
    // 2 opens 文段02, 1 goes back to 文段01, 2 opens 文段02 again and 7 leaves. Unlike the confirmed run
    // above, no "repeat" line is logged.
    SetDialogAnswers({2, 1, 2, 7});
    SetCharParaStyle(u"c", 0);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"dialog 文段01 -", u"saved - - -", u"dialog 文段02 -", u"dialog 文段01 -",
                                  u"saved - - -", u"dialog 文段02 -", u"hide history"}));
}

}  // namespace
}  // namespace klib::test
