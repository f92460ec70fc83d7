// The statement recorder: which reports merge into one statement with a count, where a new
// statement goes, the text-input buffer's limit and the marked groups.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/macros/macro_recorder.h"
#include "tests/library/macros/record_editor_fake.h"

namespace klib::test {
namespace {

using Item = std::variant<int32_t, std::u16string>;

constexpr int32_t kBold = 100;      // countable
constexpr int32_t kSize = 200;      // one numeric argument
constexpr int32_t kSearch = 300;    // any other kind

// One report to the recorder: the command and its arguments in order.
struct Step {
    int32_t command;
    std::vector<Item> items;
    int32_t column = 0;  // the cursor's column before the report, 0 as it stands
};

// A recorder with its own editor and statement maker, so that each run starts from an empty text
// and no last command.
struct RecorderRun {
    CMacroRecorder recorder;
    CRecordEditorFake editor;
    CStatementMakerFake maker;

    // Only two commands get a kind. kSearch has no entry, which is what makes it a plain command
    // that does not merge.
    RecorderRun() { maker.kinds = {{kBold, record_kind::kCountable}, {kSize, record_kind::kNumeric}}; }

    void Report(const Step& step) {
        // The column is moved before the report because the recorder judges by the cursor whether
        // a statement may still be continued.
        if (step.column > 0) editor.column = step.column;
        kelto::CMacroValue arguments;
        arguments.MakeArray();
        // The arguments are keyed from 1, not 0, so the first item of a step is under key 1.
        int32_t key = 1;
        for (const Item& item : step.items) {
            kelto::CMacroValue& slot = arguments.GetArray()->Slot(kelto::MacroArray::Key{key++});
            if (const auto* number = std::get_if<int32_t>(&item)) {
                slot.SetLong(*number);
            } else {
                slot.SetString(kelto::CMacroString::ConstructFromWide(std::get<std::u16string>(item).c_str()));
            }
        }
        recorder.Record(editor, maker, step.command, arguments);
    }
};

TEST(MacroRecorderTest, MergesAndPlacesStatements) {
    const std::u16string x200(200, u'x');
    const std::u16string y100(100, u'y');
    // A merged statement carries its count first: three reports give 100(3), and two equal sizes
    // give 200(2,12). A report that finds the cursor away from column 1 gives the plain form 100()
    // instead. A numeric command with three arguments is written with -1 and does not merge even
    // with its equal. Text joins at 4 characters but not at 200 + 100 = 300, and text with three
    // arguments still joins what is there but lets nothing join after it. Deleting a group removes
    // the text from its first mark on.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::u16string> statements;
    } cases[] = {
        {"three countable reports merge", {{kBold, {}}, {kBold, {}}, {kBold, {}}}, {u"100(3)"}},
        {"another command breaks the run", {{kBold, {}}, {kSearch, {u"abc"}}, {kBold, {}}},
         {u"100(1)", u"300(abc)", u"100(1)"}},
        {"a report at column 2 starts a new statement at the end",
         {{kBold, {}}, {kBold, {}, 2}}, {u"100(1)", u"100()"}},
        {"equal numeric arguments merge", {{kSize, {12}}, {kSize, {12}}, {kSize, {10}}},
         {u"200(2,12)", u"200(1,10)"}},
        {"more than two arguments give no numeric argument", {{kSize, {12, 1, 2}}, {kSize, {12, 1, 2}}},
         {u"200(1,-1)", u"200(1,-1)"}},
        {"plain commands never merge", {{kSearch, {u"a"}}, {kSearch, {u"a"}}}, {u"300(a)", u"300(a)"}},
        {"text input joins up to the limit", {{record_command::kTextInput, {u"ab"}}, {record_command::kTextInput, {u"cd"}}},
         {u"1207(abcd)"}},
        {"text over the limit starts a second statement",
         {{record_command::kTextInput, {x200}}, {record_command::kTextInput, {y100}}},
         {u"1207(" + x200 + u")", u"1207(" + y100 + u")"}},
        {"text with more than two arguments ends the run",
         {{record_command::kTextInput, {u"a"}}, {record_command::kTextInput, {u"b", 1, 2}},
          {record_command::kTextInput, {u"c"}}},
         {u"1207(ab)", u"1207(c)"}},
        {"a marked group is deleted",
         {{kSearch, {u"keep"}}, {record_command::kMarkGroup, {}}, {kBold, {}}, {kSearch, {u"s"}},
          {record_command::kDeleteGroup, {}}},
         {u"300(keep)"}},
        {"a forgotten mark deletes nothing",
         {{record_command::kMarkGroup, {}}, {kBold, {}}, {record_command::kForgetMark, {}},
          {record_command::kDeleteGroup, {}}},
         {u"100(1)"}},
        {"the first mark stays", {{kBold, {}}, {record_command::kMarkGroup, {}}, {kSearch, {u"a"}},
                                  {record_command::kMarkGroup, {}}, {kSearch, {u"b"}},
                                  {record_command::kDeleteGroup, {}}},
         {u"100(1)"}},
    };
    for (const Case& c : cases) {
        // A fresh run per case, since the last command, the count and the mark would otherwise
        // carry over.
        RecorderRun run;
        for (const Step& step : c.steps) run.Report(step);
        EXPECT_EQ(run.editor.Statements(), c.statements) << c.name;
    }
}

TEST(MacroRecorderTest, CountsAndResetState) {
    RecorderRun run;
    for (int i = 0; i < 3; ++i) run.Report({kBold, {}});
    EXPECT_EQ(run.recorder.RepeatCount(), 3);
    EXPECT_EQ(run.recorder.LastCommand(), kBold);
    // All three reports went into the same statement, so the last line is still 1 while the count
    // is 3.
    EXPECT_EQ(run.recorder.LastLine(), 1);
    run.Report({record_command::kMarkGroup, {}});
    // The mark is set on the line after the last statement, which is where the group's first
    // statement will go.
    EXPECT_EQ(run.recorder.MarkLine(), 2);
    run.recorder.Reset();
    // The state of a recorder with no history: no command and no mark are -1, the last line is 0,
    // and the count goes back to 1 and not to 0.
    EXPECT_EQ(run.recorder.LastCommand(), -1);
    EXPECT_EQ(run.recorder.RepeatCount(), 1);
    EXPECT_EQ(run.recorder.LastLine(), 0);
    EXPECT_EQ(run.recorder.MarkLine(), -1);
    // After a reset the editor's text stays and the next statement goes after it, made as a
    // plain statement since it does not continue the last one.
    run.editor.SetCursor(1, 3);
    run.Report({kBold, {}});
    EXPECT_EQ(run.editor.Statements(), (std::vector<std::u16string>{u"100(3)", u"100()"}));
}

TEST(MacroRecorderTest, GroupCommandsNeedNoMaker) {
    RecorderRun run;
    run.Report({kSearch, {u"a"}});
    // The result tells whether the command was a group command and has been dealt with, so that a
    // caller knows whether it still needs the statement maker.
    EXPECT_TRUE(run.recorder.RecordGroupCommand(run.editor, record_command::kMarkGroup));
    run.Report({kSearch, {u"b"}});
    EXPECT_TRUE(run.recorder.RecordGroupCommand(run.editor, record_command::kDeleteGroup));
    // A command that is no group command is refused without touching the text, as the statements
    // below show.
    EXPECT_FALSE(run.recorder.RecordGroupCommand(run.editor, kBold));
    EXPECT_EQ(run.editor.Statements(), (std::vector<std::u16string>{u"300(a)"}));
}

TEST(MacroRecorderTest, NewStatementAfterTheLastLine) {
    // The cursor inside a text that ends in a non-empty line: the statement goes on a new line
    // after it.
    RecorderRun run;
    run.editor.lines = {u"Sub Main", u"End Sub"};
    run.editor.SetCursor(2, 4);
    run.Report({kSearch, {u"a"}});
    // Neither old line is split, although the cursor was in the middle of the second one, and an
    // empty line is left after the new statement.
    EXPECT_EQ(run.editor.lines, (std::vector<std::u16string>{u"Sub Main", u"End Sub", u"300(a)", u""}));
}

}  // namespace
}  // namespace klib::test
