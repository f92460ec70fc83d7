// The editing-key commands: the controller's operation per key with its record, the refusals,
// copy and cut, undo and redo, the insert/overwrite switch and the keys of the caret's context.
#include <gtest/gtest.h>

#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_setup.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_store.h"
#include "tests/control/commands/command_fixture.h"

namespace vlk::testing {
namespace {

using EditingCommandsTest = CommandFixture;
using EditKey = IEditControllerSite::EditKey;
using Fired = HostLog::Fired;
using Record = HostLog::Record;

// The body's count is one more than the units returned here, so the last unit is left out: for
// kThreeLines, 10 + 1 + 3 + 1 + 3 = 18 units come back. The count must be at least 1, since 0
// would give -1, which as size_t is a length no string can take.
std::u16string BodyText(CTextStore& body) {
    std::u16string units(static_cast<size_t>(body.GetCount() - 1), u'\0');
    static_cast<void>(body.GetChars(0, static_cast<int32_t>(units.size()), units.data()));
    return units;
}

TEST_F(EditingCommandsTest, BackspaceDeleteAndEmptyLinesEditTheTextAndRecordOnlyWhatRan) {
    struct Case {
        uint32_t command;
        std::pair<int32_t, int32_t> from;
        std::u16string text;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {32768, {1, 2}, u"aaaaaaaaaa\naa\naaa", {{1192, {1}}}},
        {32768, {0, 0}, kThreeLines, {}},  // nothing before the text's start
        {32778, {0, 10}, u"aaaaaaaaaaaaa\naaa", {{1194, {1}}}},  // the break goes
        {32778, {2, 3}, kThreeLines, {}},  // nothing after the text's end
        {32873, {1, 1}, u"aaaaaaaaaa\naaa\n\naaa", {{1214, {1}}}},  // Ctrl+E: a line after
        {32874, {1, 1}, u"aaaaaaaaaa\n\naaa\naaa", {{1214, {2}}}},  // Ctrl+Shift+E: before
    };
    for (const Case& c : cases) {
        // Each case needs the full text again. After the third case only two lines are left, so
        // the place {2, 3} of the fourth would not exist.
        SetBodyText(kThreeLines);
        Place(c.from.first, c.from.second);
        Run(c.command);
        EXPECT_EQ(BodyText(*Body()), c.text) << c.command;
        EXPECT_EQ(log_.records, c.records) << c.command;
    }
}

TEST_F(EditingCommandsTest, TabGoesInByTheCaretsPlaceAndCtrlASelectsTheWholeText) {
    Place(1, 1);
    EXPECT_EQ(Run(32967), 1);
    EXPECT_EQ(BodyText(*Body()), u"aaaaaaaaaa\na\taa\naaa");
    EXPECT_EQ(log_.records, (std::vector<Record>{{1211, {1}}}));
    // The tab's record has to go, because the comparison below takes the whole list and not just
    // its last entry.
    log_.Clear();
    EXPECT_EQ(Run(33066), 1);
    ASSERT_NE(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(Caret().GetCurrentRange()->GetRangeType(), CRangeUnit::kTypeWholeText);
    EXPECT_EQ(log_.records, (std::vector<Record>{{1637, {1}}}));
    // Document state bit 1 makes the same command return 0. The log is cleared once more so that
    // the 1637 of the successful run is not taken for a record of the refused one.
    Control().SetDocumentStateFlags(0x2);
    log_.Clear();
    EXPECT_EQ(Run(33066), 0);
    EXPECT_TRUE(log_.records.empty());
}

TEST_F(EditingCommandsTest, EditingKeysRunTheControllerAndRecordOnlyWhatRan) {
    struct Case {
        uint32_t command;
        EditKey key;
        int32_t argument;
        Record record;
    };
    const Case cases[] = {
        {32791, EditKey::kShiftInsert, 0, {1185, {1, 1}}},
        {33044, EditKey::kCtrlShiftY, 0, {1213, {}}},
        {32953, EditKey::kCtrlShiftB, 0, {1193, {}}},
    };
    for (const Case& c : cases) {
        // The scripted controller first accepts and then refuses the key. It is asked both times,
        // so the record depends on its answer and not on whether it was called.
        for (const int32_t result : {1, 0}) {
            Place(0, 0);
            // Place starts a fresh log but leaves the controller's own list alone, so the keys of
            // the previous round are dropped by hand.
            controller_.keys.clear();
            controller_.editResult = result;
            EXPECT_EQ(Run(c.command), result) << c.command;
            // This has to stop the test on a mismatch, because the next line reads element 0.
            ASSERT_EQ(controller_.keys.size(), 1u) << c.command;
            EXPECT_EQ(controller_.keys[0], std::make_pair(c.key, c.argument)) << c.command;
            EXPECT_EQ(log_.records, result != 0 ? std::vector<Record>{c.record} : std::vector<Record>{}) << c.command;
            // Of the three commands only 32953 beeps when the controller answers 0; the other two
            // fail silently.
            EXPECT_EQ(log_.beeps, result == 0 && c.command == 32953 ? 1 : 0) << c.command;
        }
    }
}

TEST_F(EditingCommandsTest, ShiftDeleteAndShiftInsertWaitForTheTrackAndTheDocumentState) {
    for (const uint32_t command : {32792u, 32791u}) {
        controller_.ruledTrack = true;
        EXPECT_EQ(Run(command), 0);
        // The track is switched off before the state bit is set, so each refusal has a single
        // possible cause.
        controller_.ruledTrack = false;
        Control().SetDocumentStateFlags(0x2);
        EXPECT_EQ(Run(command), 0);
        Control().SetDocumentStateFlags(0);
        EXPECT_TRUE(controller_.keys.empty()) << command;
        EXPECT_EQ(Run(command), 1);
        // Without this the key from the first command would still be listed when the second
        // command checks that its refusals reached nothing.
        controller_.keys.clear();
    }
}

TEST_F(EditingCommandsTest, KeysOfTheContextRecordTheStepTheControllerGives) {
    // The first value becomes the recorded function and the third its argument: {1362, 1, 1, 0} is
    // logged as 1362 with {1}, and {1399, 1, 3, 0} in the Ctrl+Y test as 1399 with {3}.
    controller_.stepToRecord = {1362, 1, 1, 0};
    Place(0, 0);
    EXPECT_EQ(Run(32773), 1);  // Enter
    EXPECT_EQ(controller_.keys.back().first, EditKey::kEnter);
    EXPECT_EQ(log_.records, (std::vector<Record>{{1362, {1}}}));

    // On a hyperlink Enter and Ctrl+Enter leave it to the link; the move-cursor state ends first.
    controller_.keys.clear();
    // stepToRecord still holds 1362, so the empty record list at the end shows that the step is
    // not recorded when the link takes the key. Both commands still return 1, which means the key
    // counts as handled.
    controller_.onHyperlink = true;
    Place(0, 0);
    EXPECT_EQ(Run(32773), 1);
    EXPECT_EQ(Run(32984), 1);
    EXPECT_TRUE(controller_.keys.empty());
    // Enter reports the end of this state with argument 1, while Escape (32892) reports it with 0.
    // The event list is compared whole, so the two runs on the hyperlink before this must have
    // fired nothing.
    controller_.moveCursor = true;
    EXPECT_EQ(Run(32773), 1);
    EXPECT_EQ(log_.events, (std::vector<Fired>{{event_id::kMoveCursorStatusChanged, {1}}}));
    EXPECT_TRUE(log_.records.empty());
}

TEST_F(EditingCommandsTest, CtrlYIsRefusedWithABeepUnderFlags53To55) {
    for (const int32_t flag : {53, 54, 55}) {
        // The beep count is expected to be 1 in every round, which relies on Place emptying the
        // log.
        Place(0, 0);
        Control().SetStatusFlag(flag);
        EXPECT_EQ(Run(32893), 0);
        EXPECT_EQ(log_.beeps, 1);
        // Clearing the flag keeps each round down to one cause and lets the last run of the same
        // command get through to the controller.
        Control().ClearStatusFlag(flag);
    }
    EXPECT_TRUE(controller_.keys.empty());
    controller_.stepToRecord = {1399, 1, 3, 0};
    EXPECT_EQ(Run(32893), 1);
    EXPECT_EQ(controller_.keys.back().first, EditKey::kContext2);
    EXPECT_EQ(log_.records, (std::vector<Record>{{1399, {3}}}));
}

TEST_F(EditingCommandsTest, CopyAndCutRecordUnlessTheStatusSaysNotAndShowAFailure) {
    struct Case {
        uint32_t command;
        int32_t status;
        std::vector<Record> records;
        std::vector<uint32_t> questions;
    };
    // Status 1 records the function. Status -98 stays silent, with neither record nor message.
    // Other failures show a message: 7 is shown under its own number, while -3 is first mapped by
    // MessageOfEngineResult.
    const Case cases[] = {
        {32798, 1, {{1218, {}}}, {}},
        {32797, 1, {{1223, {}}}, {}},
        {32798, -98, {}, {}},
        {32797, 7, {}, {7u}},
        {32798, -3, {}, {MessageOfEngineResult(-3)}},  // the clipboard held by another
    };
    for (const Case& c : cases) {
        Place(0, 0);
        controller_.operationResult = c.status;
        controller_.operations.clear();
        Run(c.command);
        // One controller operation serves both commands, with 0 for copy and 1 for cut. It is
        // called for failing statuses too, so the status decides only what follows.
        EXPECT_EQ(controller_.operations, (std::vector<int32_t>{c.command == 32798 ? 0 : 1})) << c.command;
        EXPECT_EQ(log_.records, c.records) << c.command << " " << c.status;
        EXPECT_EQ(log_.questions, c.questions) << c.command << " " << c.status;
    }
    // Cut is refused under document state bits 0 and 29 before anything runs.
    for (const uint32_t bits : {0x1u, 0x20000000u}) {
        controller_.operations.clear();
        Control().SetDocumentStateFlags(bits);
        // operationResult still holds -3 from the last case, so the return value alone proves
        // little. The empty operation list shows that cut stopped before the controller.
        EXPECT_EQ(Run(32797), 0);
        EXPECT_TRUE(controller_.operations.empty());
    }
}

TEST_F(EditingCommandsTest, InsertTogglesOverwritingAndRecordsTheNewMode) {
    CEditSetup& setup = EditRoot().GetEditSetup();
    ASSERT_EQ(setup.GetInsertMode(), 0);
    Run(33136);
    EXPECT_EQ(setup.GetInsertMode(), 1);
    Run(33136);
    EXPECT_EQ(setup.GetInsertMode(), 0);
    // The recorded argument is the new mode plus 1: switching to mode 1 records 2, and switching
    // back to 0 records 1. Nothing clears the log between the two runs, so both are listed in
    // order.
    EXPECT_EQ(log_.records, (std::vector<Record>{{1234, {2}}, {1234, {1}}}));
}

TEST_F(EditingCommandsTest, UndoWaitsWhileMacroRecordingAndFrameOperations) {
    CUndoJournal* journal = Control().GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    Place(0, 0);
    // This typing is the one step that the undo below takes back and the redo restores. The b goes
    // in before the first letter, hence the "ba" checked next.
    ASSERT_EQ(EditRoot().TypeText(std::u16string_view(u"b"), true), 1);
    const auto text = [this] {
        std::u16string units(static_cast<size_t>(Body()->GetCount() - 1), u'\0');
        static_cast<void>(Body()->GetChars(0, static_cast<int32_t>(units.size()), units.data()));
        return units;
    };
    const std::u16string typed = text();
    ASSERT_EQ(typed.substr(0, 2), u"ba");

    // Recording is on from the fixture's setup, so the first undo is refused without any
    // preparation here.
    EXPECT_EQ(Run(32941), 0) << "recording";
    // The frame operation is set before recording is turned off, so there is no moment at which
    // undo would be allowed. In the second run it is the only reason left to refuse.
    controller_.frameOperation = true;
    Control().SetMacroRecording(false);
    EXPECT_EQ(Run(32941), 0) << "a frame operation runs";
    // Checked after both refusals, so neither may have replayed the step before returning 0.
    EXPECT_EQ(text(), typed);

    controller_.frameOperation = false;
    EXPECT_EQ(Run(32941), 1);
    EXPECT_EQ(text(), kThreeLines);
    EXPECT_EQ(Run(32966), 1);
    EXPECT_EQ(text(), typed);
}

}  // namespace
}  // namespace vlk::testing
