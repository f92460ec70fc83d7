// The paragraph setting commands, the alignment, the columns, the attribute cancel and copy
// commands over a stand-in of the host's ranges: what each puts on which range, what it records,
// and the range requests, dialogs and points it asks for on each way through.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/alignment_command.h"
#include "library/format/attribute_cancel_commands.h"
#include "library/format/attribute_copy_commands.h"
#include "library/format/column_commands.h"
#include "library/format/paragraph_setting_commands.h"
#include "tests/library/format/caption_keys_fixture.h"
#include "tests/library/format/paragraph_ranges_fixture.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class ParagraphCommandsTest : public ::testing::Test {
protected:
    ParagraphCommandsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CParagraphProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        // All six names lead to the same object, so calls made through different host objects land
        // in one log in the order they were made.
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"StatusBar", u"Document", u"Edit"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CCaptionKeysFixture));
        Reset(1, {1});
    }
    // The answers, flags, libraries and global objects live outside the test object, so they are
    // put back here or they would reach the next test. The chosen unit is not among them: tests
    // that change it set it back to 0 themselves.
    ~ParagraphCommandsTest() override {
        SetRecording(false);
        SetRangeAnswers({});
        SetDialogAnswers({});
        SetPointAnswers({});
        SetEmptyRange(false);
        SetSavedValues({});
        SetSavedFurther({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Starts a new run within a test: count, refusals, log and range answers are replaced. The
    // host's unit and selection, the empty-range flag and the dialog and point answers stay as
    // they were, so a test sets those itself.
    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        host_->count = count;
        host_->rangeRefusals.clear();
        RecorderLog().clear();
        SetRangeAnswers(rangeAnswers);
    }

    // The log without the status bar's and the wait message's lines.
    static Log Changes() {
        Log changes;
        // The setting names are searched for anywhere in the line because a range number may stand
        // before them. "record" has to begin the line, which is what rfind with position 0 tests.
        for (const std::u16string& line : RecorderLog()) {
            if (line.find(u"Lump") != std::u16string::npos || line.find(u"AutoRedraw") != std::u16string::npos ||
                line.find(u"Alignment") != std::u16string::npos || line.find(u"LineSpacingType") != std::u16string::npos ||
                line.find(u"BasePosition") != std::u16string::npos || line.rfind(u"record", 0) == 0) {
                changes.push_back(line);
            }
        }
        return changes;
    }

    // Declared before hostPart_ because members are initialised in this order and hostPart_ adopts
    // the pointer. host_ is only a typed view of the object and must not be deleted.
    CParagraphRangesFixture* host_ = new CParagraphRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(ParagraphCommandsTest, LineSpacingAndBasePositionPutAndRecordEachSetting) {
    struct Case {
        bool lineSpacing;
        int32_t setting;
        std::u16string put;
        std::u16string record;
    };
    // The put and the record use different codes. A base position of 0 is put as 1 0 and recorded
    // as 1, and 2 is recorded as 3, one more than the setting; 3 is put as 2 1 and recorded as 0.
    // For the line spacing, 6 is recorded as 7, 0 as 6 and 3 as 3. 7 is put as 2 1, and both 7 and
    // 9 are recorded as 0.
    const Case cases[] = {
        {true, 6, u"1 LineSpacingType 6", u"record 550 1=7"},
        {true, 0, u"1 LineSpacingType 0", u"record 550 1=6"},
        {true, 3, u"1 LineSpacingType 3", u"record 550 1=3"},
        {true, 7, u"1 LineSpacingType 2 1", u"record 550 1=0"},
        {true, 9, u"1 LineSpacingType 9", u"record 550 1=0"},
        {false, 3, u"1 BasePosition 2 1", u"record 1666 1=0"},
        {false, 0, u"1 BasePosition 1 0", u"record 1666 1=1"},
        {false, 2, u"1 BasePosition 1 2", u"record 1666 1=3"},
    };
    // Without this no record line is written, as the next test shows by expecting none.
    SetRecording(true);
    for (const Case& c : cases) {
        Reset(1, {1});
        if (c.lineSpacing) {
            SetLineSpacingType(u"c", c.setting);
        } else {
            SetBasePosition(u"c", c.setting);
        }
        // One range: neither the redraw nor the lump is touched.
        EXPECT_EQ(Changes(), (Log{c.put, c.record})) << c.setting;
        // Reset cleared the log, so the first and last lines belong to this one command: the
        // history text opens it and hiding that text closes it.
        EXPECT_EQ(RecorderLog().front(), u"history c");
        EXPECT_EQ(RecorderLog().back(), u"hide history");
    }
}

TEST_F(ParagraphCommandsTest, ParagraphSettingOverSeveralRangesIsGroupedAndAnEmptyRangeStopsIt) {
    Reset(2, {1});
    SetLineSpacingType(u"c", 1);
    // Redraw is switched off before the lump is opened and on again after it is closed, so both
    // puts fall inside the two brackets.
    EXPECT_EQ(Changes(), (Log{u"AutoRedraw 0", u"Lump 2", u"1 LineSpacingType 1", u"2 LineSpacingType 1", u"Lump 0",
                              u"AutoRedraw 1"}));

    // Nothing marked and the empty-range test answering: no range is asked for, no mode ended.
    Reset(0, {1});
    SetEmptyRange(true);
    SetBasePosition(u"c", 1);
    // The whole log is compared here, not just Changes(), so a range request or an ended mode
    // would show up.
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"empty?", u"hide history"}));

    // Nothing marked: the paragraphs are asked for, then changed under the wait cursor.
    SetEmptyRange(false);
    Reset(0, {1});
    SetBasePosition(u"c", 1);
    // There is no BasePosition line although the request answered 1, since the host still counts 0
    // ranges. What is tested is the frame around the change: the request, the wait cursor and
    // message, and the end of the range mode.
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"empty?", u"key table 706", u"ranges 3 {3} - - - - -", u"wait cursor",
                                  u"wait 1", u"hide wait", u"end ranges 1", u"hide history"}));
}

TEST_F(ParagraphCommandsTest, AlignmentRecordsItsStatementWithoutArguments) {
    struct Case {
        int32_t type;
        std::u16string record;
    };
    // Each of the types 0, 1 and 2 has a statement number of its own, while type 4 is recorded as
    // 0. No argument follows the number, unlike the records of the line spacing and the base
    // position.
    const Case cases[] = {{0, u"record 680"}, {1, u"record 678"}, {2, u"record 682"}, {4, u"record 0"}};
    SetRecording(true);
    for (const Case& c : cases) {
        Reset(1, {1});
        AlignParagraphs(u"c", c.type);
        // Adding the type to the character 0 gives its digit, which works for single-digit types
        // only.
        EXPECT_EQ(Changes(), (Log{u"1 Alignment " + std::u16string(1, static_cast<char16_t>(u'0' + c.type)), c.record}))
            << c.type;
        // The request follows the history line directly, and it is made even though a range is
        // already marked.
        EXPECT_EQ(RecorderLog()[1], u"ranges 1 {1} - - - - -");
    }
}

TEST_F(ParagraphCommandsTest, AlignmentRefusedByOneOfThreeRangesAlignsNothing) {
    Reset(3, {1});
    // The refusal code is 16847360 in decimal, which is how it appears in the error line below.
    host_->rangeRefusals[2] = 0x1011200;
    AlignParagraphs(u"c", 1);
    // Ranges are asked before anything is aligned, so one refusal leaves all three unchanged. The
    // refusal of range 2 ends the range mode at once, yet range 3 is still asked and the error is
    // shown after that.
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - -", u"1 IsExecutable 253", u"2 IsExecutable 253",
                                  u"end ranges 1", u"3 IsExecutable 253", u"error 16847360", u"hide history"}));
}

TEST_F(ParagraphCommandsTest, AlignmentWithoutSelectionStartsInParagraphsThenInTheUnitChosenLast) {
    // A first run leaves no unit chosen, as at load.
    SetChosenUnit(0);
    // The command remembers its unit between calls and even between tests. This run replaces what
    // an earlier test may have left with the fixture's 0, after which the request starts in unit
    // 3.
    AlignParagraphs(u"c", 0);
    Reset(0, {0});
    AlignParagraphs(u"c", 0);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"key table 532", u"ranges 3 {3,5} 0 0 0 0 253 - -", u"hide history"}));
    // The user chose blocks in this request; the next one starts there.
    SetChosenUnit(5);
    Reset(0, {0});
    AlignParagraphs(u"c", 0);
    // Still 3: the command makes its request before it learns what was chosen in it, so the choice
    // of 5 shows only in the run after this one.
    EXPECT_EQ(RecorderLog()[2], u"ranges 3 {3,5} 0 0 0 0 253 - -");
    Reset(0, {0});
    AlignParagraphs(u"c", 0);
    EXPECT_EQ(RecorderLog()[2], u"ranges 5 {3,5} 0 0 0 0 253 - -");
    SetChosenUnit(0);
}

TEST_F(ParagraphCommandsTest, ColumnsFromTheSavedSettingsAtAConfirmedPoint) {
    SetRecording(true);
    // The only saved value is the column count. It comes back below as InsertColumns 2 and as
    // argument 1 of the recorded statement.
    SetSavedValues({u"2"});
    // Makes the host report a selection, which leads to the Release line.
    host_->selection = true;
    Reset(0, {});
    // A point answer of 1 confirms the point; 0 would stand for Escape.
    SetPointAnswers({1});
    SetColumnsAtPoint(u"段組", 1, u"段組01");
    // The insertion and its record both lie between GroupUndoStorage 1 and 0, so the undo group is
    // closed only after the statement has been recorded.
    host_->selection = false;
    // The selection goes first; no dialog with SkipDialog; the repeat record before the point.
    EXPECT_EQ(RecorderLog(), (Log{u"history 段組", u"Release -", u"repeat 段組=ColumnSet", u"key table 704",
                                  u"point - - - 100 段組", u"GroupUndoStorage 1", u"InsertColumns 2",
                                  u"record 625 1=2", u"GroupUndoStorage 0", u"hide history"}));
}

TEST_F(ParagraphCommandsTest, ColumnDialogAndPointAnswers) {
    struct Case {
        int32_t dialog;
        int32_t point;
        Log log;
    };
    // Dialog answer 0 goes on to the point. Answer 1 stops there but still writes a repeat line,
    // and answer 2 stops without one. In the last two cases a point answer of 1 is waiting, so a
    // point request made by mistake would show in the log and go on to insert columns.
    const Case cases[] = {
        // Escape at the point: nothing inserted, the repeat record already stored.
        {0, 0, {u"history c", u"dialog 段組01_2 -", u"repeat c=ColumnSet", u"key table 704", u"point - - - 100 c",
                u"hide history"}},
        {1, 1, {u"history c", u"dialog 段組01_2 -", u"repeat c=-", u"hide history"}},
        {2, 1, {u"history c", u"dialog 段組01_2 -", u"hide history"}},
    };
    for (const Case& c : cases) {
        Reset(0, {});
        SetDialogAnswers({c.dialog});
        SetPointAnswers({c.point});
        SetColumnsAtPoint(u"c", 0, u"段組01_2");
        EXPECT_EQ(RecorderLog(), c.log) << c.dialog;
    }
}

TEST_F(ParagraphCommandsTest, ColumnCountsTheControlCannotTakeGoAsZero) {
    kelto::CMacroValue values;
    values.MakeArray();
    // 65538 is 65536 + 2, so keeping only its low 16 bits would insert 2 columns. The expected 0
    // shows that the number is checked before it is narrowed.
    values.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(65538);
    kelto::CMacroValue data;
    data.MakeArray();
    // The data holds the list of values in element 2, and the column count is element 1 of that
    // list.
    data.GetArray()->Slot(kelto::MacroArray::Key{2}).Copy(values);
    // Called directly and not through SetColumnsAtPoint, so the log has no history, point or
    // repeat lines.
    ExecuteColumnSet(data);
    EXPECT_EQ(RecorderLog(), (Log{u"GroupUndoStorage 1", u"InsertColumns 0", u"GroupUndoStorage 0"}));
}

TEST_F(ParagraphCommandsTest, CancelDialogCancelledWithNothingMarkedAsksForNoRange) {
    for (const bool paragraph : {false, true}) {
        Reset(0, {});
        // For these dialogs 1 is the cancelling answer and 0 the confirming one.
        SetDialogAnswers({1});
        if (paragraph) {
            CancelParaAttributes(u"c");
        } else {
            CancelCharAttributes(u"c");
        }
        // Neutral mode is entered before the dialog opens and has to be left again even when it is
        // cancelled. The two commands differ only in the dialog they name.
        EXPECT_EQ(RecorderLog(), (Log{u"history c", u"NeutralMode 1",
                                      paragraph ? u"dialog 段属解除 -" : u"dialog 文属解除 -", u"NeutralMode 0",
                                      u"hide history"}))
            << paragraph;
    }
}

TEST_F(ParagraphCommandsTest, CancelRefusedForAnEmptyMarkedRangeOpensNoDialog) {
    Reset(1, {1});
    SetEmptyRange(true);
    CancelParaAttributes(u"c");
    // With a range marked, the range request comes before the empty test, so the range mode has
    // begun and must be ended. Neither a neutral mode line nor a dialog line appears.
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 3 {3} - - - - -", u"empty?", u"end ranges 1", u"hide history"}));
}

TEST_F(ParagraphCommandsTest, CharacterCancelRemembersTheUnitChosenLast) {
    // Each unit is run twice. The first run makes the command remember the choice, and only the
    // log of the second, cleared by Reset in between, is compared.
    for (const int32_t chosen : {2, 5}) {
        SetChosenUnit(chosen);
        Reset(0, {0});
        SetDialogAnswers({0});
        CancelCharAttributes(u"c");
        Reset(0, {0});
        SetDialogAnswers({0});
        CancelCharAttributes(u"c");
        // One digit is enough here, as the units tried are 2 and 5.
        const std::u16string unit(1, static_cast<char16_t>(u'0' + chosen));
        EXPECT_EQ(RecorderLog(), (Log{u"history c", u"NeutralMode 1", u"dialog 文属解除 -", u"keys 540 ", u"captions",
                                      u"unit " + unit, u"ranges " + unit + u" {1,2,5} 0 0 2 - 263 - - - - 0",
                                      u"end ranges 1", u"NeutralMode 0", u"end ranges 1", u"hide history"}))
            << chosen;
    }
    SetChosenUnit(0);
}

TEST_F(ParagraphCommandsTest, CancelConfirmedOverMarkedRangesCancelsTheTickedAttributes) {
    // Flags 1 and 3 are ticked and flag 2 has no saved value, so just two arguments of the cancel
    // call may be filled.
    SetSavedValues({u"1", std::nullopt, u"1"});
    Reset(2, {1});
    SetDialogAnswers({0});
    CancelCharAttributes(u"c");
    Log cancels;
    for (const std::u16string& line : RecorderLog()) {
        // Keeps the cancel calls and the lump around them; the dialog, range and mode lines are
        // covered by the other cancel tests.
        if (line.find(u"Cancel") != std::u16string::npos || line.find(u"Lump") != std::u16string::npos) {
            cancels.push_back(line);
        }
    }
    // Flag 1 (font) cancels the font argument (7), flag 3 (spacing) the spacing one (5).
    const std::u16string line = u" CancelCharAttribute - - - - 1 - 1 - - - - - - - - - - - - - - - - - -";
    // Both ranges get the same argument list, and one lump encloses the two calls.
    EXPECT_EQ(cancels, (Log{u"Lump 2", u"1" + line, u"2" + line, u"Lump 0"}));
}

// The arguments CancelCharAttribute is given by the character copy: "1"/"0" by position.
std::u16string CopyCancelLine(bool ownAttributes) {
    // Starts with the number of the only marked range, as the fixture logs it.
    std::u16string line = u"1 CancelCharAttribute";
    for (int position = 0; position < 26; ++position) {
        // Positions count from 0 here, 26 in all. The last is cancelled in either case, and 21 and
        // 22 in neither. The other 23 follow ownAttributes, so passing false gives 25 zeros and a
        // single 1.
        const bool cancelled = position == 25 || (position != 21 && position != 22 && ownAttributes);
        line += cancelled ? u" 1" : u" 0";
    }
    return line;
}

TEST_F(ParagraphCommandsTest, CharacterCopyCancelsOwnAttributesUnlessTheCopyDialogWasConfirmed) {
    for (const bool confirmed : {false, true}) {
        Reset(0, {1});
        host_->count = 1;
        SetPointAnswers({1});
        // The answer 0 confirms the copy dialog. It is used only on the confirmed way through,
        // where OpenCharCopyDialog is called.
        SetDialogAnswers({0});
        if (confirmed) {
            // The copy dialog opened by its key while the ranges are asked for.
            SetRangeAnswers({});
            CopyCharAttributes(u"c");
            OpenCharCopyDialog();
            // Drops the lines of the copy made above, so that the cancel call found below can only
            // come from the paste.
            Reset(1, {1});
            PasteCopiedCharAttr(kelto::CMacroValue(), true, 0);
        } else {
            CopyCharAttributes(u"c");
        }
        Log cancels;
        for (const std::u16string& line : RecorderLog()) {
            if (line.find(u"CancelCharAttribute") != std::u16string::npos) cancels.push_back(line);
        }
        // Exactly one cancel call is expected, and its arguments depend on whether the copy dialog
        // was confirmed.
        EXPECT_EQ(cancels, (Log{CopyCancelLine(!confirmed)})) << confirmed;
    }
}

TEST_F(ParagraphCommandsTest, CharacterCopyReadsThePointThenAsksForRanges) {
    SetChosenUnit(0);
    Reset(0, {1});
    SetPointAnswers({1});
    CopyCharAttributes(u"c");
    const Log& log = RecorderLog();
    // Taking eight lines relies on the command having logged at least that many.
    const Log head(log.begin(), log.begin() + 8);
    // The two forbid lines enclose the point request alone. The attributes are read only after the
    // point is confirmed, and they are converted to the dialog's form before being saved.
    EXPECT_EQ(head, (Log{u"history c", u"forbid 1", u"key table 704",
                         u"point 参照位置を指定して下さい　　　　(Escｷｰ：ｷｬﾝｾﾙ) 1 0 200 -", u"forbid 0",
                         u"read attributes", u"convert char", u"saved - - -"}));
    EXPECT_NE(std::find(log.begin(), log.end(), u"keys 512 OpenChrAttrCpyDlg"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), u"ranges 1 {1,2} 1 - - - 263 - - - - 0"), log.end());
    // The range mode is ended just before the history text is hidden, which is the last line.
    EXPECT_EQ(log.end()[-2], u"end ranges 1");
}

TEST_F(ParagraphCommandsTest, CopyEscapedAtThePointCopiesNothing) {
    // Runs once with nothing marked and once with two ranges, because only the second has a range
    // mode to end.
    for (const int32_t marked : {0, 2}) {
        Reset(marked, {1});
        SetPointAnswers({0});
        CopyParaAttributes(u"c");
        const Log& log = RecorderLog();
        EXPECT_EQ(std::find(log.begin(), log.end(), u"read attributes"), log.end());
        // The range mode is ended only when ranges were marked.
        EXPECT_EQ(std::count(log.begin(), log.end(), u"end ranges 1"), marked > 0 ? 1 : 0) << marked;
        EXPECT_EQ(log.back(), u"hide history");
    }
}

TEST_F(ParagraphCommandsTest, CopyReleasesASingleBlockRangeAndAsksAnew) {
    // Two range answers are queued: one for the range that is already marked and one for the new
    // request after it has been released.
    Reset(1, {1, 1});
    // Unit 5 is what makes the single marked range a block. Reset does not touch the unit, so it
    // is set separately.
    host_->unit = 5;
    SetPointAnswers({1});
    CopyParaAttributes(u"c");
    host_->unit = 1;
    const Log& log = RecorderLog();
    const Log head(log.begin(), log.begin() + 4);
    // The mode is ended before the range is released. In the fixture Release also sets the count
    // to 0, so the command goes on as if nothing had been marked.
    EXPECT_EQ(head, (Log{u"history c", u"ranges 3 {3} - - - - -", u"end ranges 1", u"Release -"}));
    EXPECT_NE(std::find(log.begin(), log.end(), u"keys 515 OpenPrgAttrCpyDlg"), log.end());
    // The second request has the same unit and choices as the first but carries further arguments,
    // which tells the two apart in the log.
    EXPECT_NE(std::find(log.begin(), log.end(), u"ranges 3 {3} 1 - - - 254 - - - - 0"), log.end());
}

}  // namespace
}  // namespace klib::test
