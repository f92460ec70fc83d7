#pragma once
// Stand-ins for what the format load and the print merge reach: the host's document (its format
// load answering `loadFormatAnswer`, its merge-file and calculation-range settings), a window that
// files are dropped on, and the
// recorder's and toolbox's procedures, the recorder answering `recording` and keeping each
// statement it is given.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeCommandDocument : public kelto::CAutomationObject<CFakeCommandDocument> {
public:
    static const kelto::MemberTableDesc kMembers;

    void LoadFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetPrintMergeFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetMergeCalcOption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t loadFormatAnswer = 0;
    std::vector<std::u16string> formatFiles;          // LoadFormat's first argument, each call
    std::vector<std::u16string> mergeSettings;        // SetPrintMergeFileName's arguments, joined by "|"
    int32_t calcOptionCalls = 0;
};

// A window that files are dropped on (drop_target_fixture.members).
class CFakeDropTarget : public kelto::CAutomationObject<CFakeDropTarget> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::vector<std::u16string> embedded;  // AddFromFile's file, each call
};

// One recorded statement: its number and its argument array's texts by index ("" when absent).
struct RecordedStatement {
    int32_t statement = 0;
    std::vector<std::u16string> arguments;  // indexes 1 to 4
};

struct CommandFixtureState {
    bool recording = false;
    std::vector<RecordedStatement> recorded;
};
CommandFixtureState& CommandState();

void IsRecordingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AcceptCommandCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

class CFakeCommandProcedures : public kelto::CAutomationObject<CFakeCommandProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
