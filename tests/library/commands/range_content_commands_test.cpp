// The delete, clear, move, copy, clip and advance-selection commands over a stand-in host: what
// each cuts, copies, clears or pastes for each answer of the range and point queries, the
// batches over several ranges, the overwrite wait for ruled-line data and what is recorded.
#include "library/commands/advanced_range_selection.h"
#include "library/commands/delete_clear_commands.h"
#include "library/commands/move_copy_commands.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/commands/transfer_host_test_base.h"

namespace klib::test {
namespace {

// Drives the range commands with scripted answers and checks the order of the steps they leave in
// two logs, the host's and the procedures'. A test fills RangeAnswers and PointAnswers, lets
// DuringRangeQuery set the host's range count as if the user had just selected, calls the command
// and then filters the logs. ClearLogs has to run before each further case, since the expected
// lists are compared whole. Host settings such as clipKind or transferError are set by hand and
// changed back by hand within a test.
class RangeContentCommandsTest : public TransferHostTest {
protected:
    // Builds the stored data as a nested array: slot 1 takes the name 消去, slot 2 an inner array
    // whose slot 1 is the kind. StoreClearKind(3) therefore leaves 3 at [2][1], where a ClearAll
    // called with kind 0 finds it.
    void StoreClearKind(int32_t kind) {
        kelto::CMacroValue& data = StoredDialogData();
        data.Clear();
        data.MakeArray();
        SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), u"消去");
        kelto::CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{2});
        values.MakeArray();
        values.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(kind);
    }
    // Leaves out modes, slots and undo grouping, so the lists compare only transfers, undo and
    // batching, in order. RELEASE is not among them; a test that cares about releases has to
    // filter for it itself.
    Log Transfers() const {
        return HostSteps({u"CUT", u"COPY", u"CLEAR", u"PASTE", u"XVLUNDOINTERNAL", u"LUMP", u"AUTOREDRAW"});
    }
};

TEST_F(RangeContentCommandsTest, ClearActsOnTheFirstRangeWithTheKindGivenOrStored) {
    struct Case {
        int32_t kind;  // 0: the stored kind
        const char16_t* clear;
        const char16_t* record;
    };
    // The order of the rows matters: the first takes the stored 3, the second is given 2, and the
    // third, given 0 again, clears with 2 and not 3, so a given kind replaces the stored one.
    const Case cases[] = {{0, u"CLEAR 3", u"record 1216 3"}, {2, u"CLEAR 2", u"record 1216 2"}, {0, u"CLEAR 2", u"record 1216 2"}};
    StoreClearKind(3);
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        // Three ranges are present after the query, yet a single CLEAR is expected below.
        DuringRangeQuery() = [&] { host_->count = 3; };
        RangeAnswers() = {1};
        ClearAll(u"消去", c.kind);
        EXPECT_EQ(HostSteps({u"CLEAR"}), Log{c.clear}) << c.kind;
        EXPECT_EQ(ProcedureSteps(u"record"), Log{c.record}) << c.kind;
        EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{u"PluralRangeEnd 1"});
    }
    // Nothing selected: the clear keys, one block range only; cancelled, nothing cleared.
    ClearLogs();
    // The hook left from the loop would set the count to 3 during the query and undo the empty
    // selection set up here. No range answer is queued either, which makes the query end as
    // cancelled.
    DuringRangeQuery() = nullptr;
    host_->count = 0;
    ClearAll(u"消去", 0);
    EXPECT_TRUE(HostLogged(u"MODE 530"));
    EXPECT_EQ(ProcedureSteps(u"PluralRange?"), Log{u"PluralRange? 5 {array} 0 0 1 1 - - -"});
    EXPECT_TRUE(HostSteps({u"CLEAR"}).empty());
    EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{u"PluralRangeEnd 1"});
    // The control's refusal is shown by code and the command ends normally.
    ClearLogs();
    host_->clearError = 0x1010101;
    RangeAnswers() = {1};
    ClearAll(u"消去", 0);
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_F(RangeContentCommandsTest, DeleteCutsTheRangesBatchedWhenSeveral) {
    struct Case {
        int32_t unit;
        int32_t count;
        const char16_t* query;
        Log transfers;
    };
    // Unit 5, the block unit, is the one whose third flag is 1. Two ranges still give one CUT,
    // placed between LUMP 2 and LUMP 0 with redrawing off around them; a single range is cut
    // without a batch.
    const Case cases[] = {
        {1, 1, u"PluralRange? 1 {array} 0 0 0 1 - - -", {u"CUT"}},
        {5, 1, u"PluralRange? 5 {array} 0 0 1 1 - - -", {u"CUT"}},
        {2, 2, u"PluralRange? 2 {array} 0 0 0 1 - - -", {u"AUTOREDRAW 0", u"LUMP 2", u"CUT", u"LUMP 0", u"AUTOREDRAW 1"}},
    };
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        RangeAnswers() = {1};
        DuringRangeQuery() = [&] { host_->count = c.count; };
        DeleteAllRanges(u"削除", c.unit);
        EXPECT_EQ(ProcedureSteps(u"PluralRange?"), Log{c.query}) << c.unit;
        EXPECT_EQ(Transfers(), c.transfers) << c.unit;
        EXPECT_EQ(ProcedureSteps(u"record"), Log{u"record 1223"});
    }
}

TEST_F(RangeContentCommandsTest, ACancelledMoveIsTakenBackAndItsRangesStay) {
    struct Case {
        int32_t count;
        int32_t point;  // the destination's answer
        Log transfers;
        const char16_t* end;
    };
    // The cut comes before the destination is asked for, so a cancelled point (0) has to be
    // undone, and the ranges end with 0 instead of 1. With two ranges the cut and the undo each
    // get a batch of their own, and one undo step takes back the whole cut.
    const Case cases[] = {
        {1, 1, {u"CUT", u"PASTE"}, u"PluralRangeEnd 1"},
        {1, 0, {u"CUT", u"XVLUNDOINTERNAL"}, u"PluralRangeEnd 0"},
        {2, 0,
         {u"AUTOREDRAW 0", u"LUMP 1", u"CUT", u"LUMP 0", u"AUTOREDRAW 1", u"AUTOREDRAW 0", u"LUMP 1", u"XVLUNDOINTERNAL",
          u"LUMP 0", u"AUTOREDRAW 1"},
         u"PluralRangeEnd 0"},
    };
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        // Each case starts with nothing selected; the hook then supplies the ranges while the
        // query runs.
        host_->count = 0;
        RangeAnswers() = {1};
        PointAnswers() = {c.point};
        DuringRangeQuery() = [&] { host_->count = c.count; };
        MoveContents(u"移動", 1, 1);
        EXPECT_EQ(Transfers(), c.transfers) << c.count << " " << c.point;
        EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{c.end});
        // The cancelled moves are recorded as well, with the same number as the completed one.
        EXPECT_EQ(ProcedureSteps(u"record"), Log{u"record 1223"});
        // Neutral mode must be switched back and the undo grouping steps must be complete on the
        // cancelled way too, so both checks are the same for all cases.
        EXPECT_EQ(HostSteps({u"NEUTRALMODE"}), (Log{u"NEUTRALMODE 1", u"NEUTRALMODE 0"}));
        EXPECT_EQ(HostSteps({u"GROUPUNDOSTORAGE"}).size(), 4u);
        EXPECT_EQ(ProcedureSteps(u"XVLTLPOINTQQ"),
                  Log{u"XVLTLPOINTQQ 移動先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ) 1 - 501"});
    }
    // A cut the control refuses is shown; nothing is pasted or pointed at.
    ClearLogs();
    DuringRangeQuery() = nullptr;
    host_->transferError = 0x1010101;
    RangeAnswers() = {1};
    MoveContents(u"移動", 1, 1);
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(ProcedureSteps(u"XVLTLPOINTQQ").empty());
    // A refused cut leaves nothing to take back, so the ranges end with 1 here, unlike the 0 of a
    // cancelled destination.
    EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{u"PluralRangeEnd 1"});
    // A cancelled range query cuts nothing.
    ClearLogs();
    // With the error gone, the empty list below can only come from the cancelled query and not
    // from a refusal.
    host_->transferError = 0;
    MoveContents(u"移動", 1, 1);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(RangeContentCommandsTest, RuledLineDataIsPastedOverAndCopiesKeepOrReleaseTheirSource) {
    // Ruled-line data: the destination waits in overwrite, the slot hidden afterwards.
    host_->clipKind = 2;
    host_->count = 1;
    RangeAnswers() = {1};
    PointAnswers() = {1};
    CopyContents(u"複写", 1, 2);
    // Clip kind 2 waits in mode 704, where kind 4 further down waits in mode 525.
    EXPECT_TRUE(HostLogged(u"MODE 704"));
    EXPECT_TRUE(HostLogged(u"TYPE 2"));
    EXPECT_TRUE(HostLogged(u"SHOWSLOT FUNC2_1 上書"));
    EXPECT_TRUE(HostLogged(u"HIDESLOT FUNC2_1"));
    EXPECT_EQ(Transfers(), (Log{u"COPY", u"PASTE"}));
    EXPECT_EQ(ProcedureSteps(u"XVLTLPOINTQQ"), Log{u"XVLTLPOINTQQ コピー先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ) 1 - 501"});

    // Text: the ordinary destination keys; with nothing selected first, the source's ranges are
    // released before the paste; a cancelled copy is undone once.
    struct Case {
        bool selectedFirst;
        int32_t point;
        Log afterPoint;
    };
    // The last row has no RELEASE although nothing was selected first: the release belongs to the
    // paste, and a cancelled copy goes straight to the undo.
    const Case cases[] = {{true, 1, {u"PASTE"}}, {false, 1, {u"RELEASE", u"PASTE"}}, {false, 0, {u"XVLUNDOINTERNAL"}}};
    host_->clipKind = 4;
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        host_->count = c.selectedFirst ? 1 : 0;
        DuringRangeQuery() = [&] { host_->count = 1; };
        RangeAnswers() = {1};
        PointAnswers() = {c.point};
        CopyContents(u"複写", 1, 2);
        EXPECT_TRUE(HostLogged(u"MODE 525"));
        // Mode 531 appears only where the source still has to be selected; a range already present
        // skips it.
        EXPECT_EQ(HostLogged(u"MODE 531"), !c.selectedFirst);
        Log after;
        bool pointed = false;
        // Collecting starts at the COPY line, so a release made earlier, while the source is being
        // selected, does not count. A log of COPY, RELEASE, PASTE gives RELEASE, PASTE. Releases
        // match by prefix, so one with an argument is collected too and fails the comparison.
        for (const std::u16string& line : host_->log) {
            if (line.starts_with(u"COPY")) pointed = true;
            else if (pointed && (line.starts_with(u"RELEASE") || line == u"PASTE" || line == u"XVLUNDOINTERNAL")) after.push_back(line);
        }
        EXPECT_EQ(after, c.afterPoint) << c.selectedFirst << " " << c.point;
        EXPECT_EQ(ProcedureSteps(u"record"), Log{u"record 1218"});
    }
}

TEST_F(RangeContentCommandsTest, ClipCutsOrCopiesWithoutAPoint) {
    struct Case {
        int32_t kind;
        Log transfers;
    };
    const Case cases[] = {{1, {u"CUT"}}, {2, {u"COPY"}}};
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        DuringRangeQuery() = [&] { host_->count = 1; };
        RangeAnswers() = {1};
        ClipContents(u"ｸﾘｯﾌﾟ", 3, c.kind);
        EXPECT_EQ(Transfers(), c.transfers);
        EXPECT_EQ(ProcedureSteps(u"PluralRange?"), Log{u"PluralRange? 3 {array} - - 2 - - - 1"});
        EXPECT_TRUE(ProcedureSteps(u"XVLTLPOINTQQ").empty());
        // Both kinds record 1218, the number CopyContents also records, even where the clip cuts.
        EXPECT_EQ(ProcedureSteps(u"record"), Log{u"record 1218"});
        EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{u"PluralRangeEnd 1"});
    }
}

TEST_F(RangeContentCommandsTest, AdvanceSelectionKeepsItsRangesUnlessAKeyEndsIt) {
    struct Case {
        int32_t answer;
        Log transfers;  // cuts, copies and releases after the query
        Log records;
        bool shown;  // "範囲" in "Bef_Range1"
    };
    // Answers 307 and 308 record the selection first and then the cut or copy they lead to; 310
    // only releases, and neither it nor a cancel (0) records anything. The slot is shown exactly
    // in the rows without a RELEASE, the cancelled one included.
    const Case cases[] = {
        {1, {}, {u"record 1124"}, true},
        {307, {u"CUT", u"RELEASE"}, {u"record 1124", u"record 1223"}, false},
        {308, {u"COPY", u"RELEASE"}, {u"record 1124", u"record 1218"}, false},
        {310, {u"RELEASE"}, {}, false},
        {0, {}, {}, true},
    };
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        DuringRangeQuery() = [&] { host_->count = 2; };
        RangeAnswers() = {c.answer};
        AdvancedSelectRange(u"範囲選択", 6);
        EXPECT_EQ(ProcedureSteps(u"PluralRange?"), Log{u"PluralRange? 6 {array} 2 - - 2 - 1 -"});
        // The end gets 0 for every answer, so the release after 307, 308 and 310 is a host step of
        // its own.
        EXPECT_EQ(ProcedureSteps(u"PluralRangeEnd"), Log{u"PluralRangeEnd 0"});
        EXPECT_EQ(HostSteps({u"CUT", u"COPY", u"RELEASE"}), c.transfers) << c.answer;
        EXPECT_EQ(ProcedureSteps(u"record"), c.records) << c.answer;
        EXPECT_EQ(HostLogged(u"SHOWSLOT Bef_Range1 範囲"), c.shown) << c.answer;
        EXPECT_TRUE(HostLogged(u"MODE 527"));
    }
}

}  // namespace
}  // namespace klib::test
