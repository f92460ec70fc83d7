#pragma once
// The state of a help command: a help page asks the application to run a command and then to
// operate, one after another, the dialogs that the command opens. The help commander (the
// maker's component "VL.HelpCommander.1") demonstrates each operation; the help-command library
// fills the parameter buffer: the command id, its flags and three dialog-operation records.
// Each dialog that starts while the command runs reports itself (CONTROLME) and is pushed onto a
// stack of four slots; the dialog operation (STARTOPERATEDLG) takes it off again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// One dialog-operation record of the parameter buffer, little-endian: a long at 0, a UTF-16 text
// of 64 bytes at 4 (ended by the first NUL), a long used as a bool at 68 and a long at 72.
inline constexpr size_t kDialogOperationRecordSize = 76;
inline constexpr size_t kDialogOperationRecordCount = 3;
inline constexpr size_t kHelpCommandParameterSize = 8 + kDialogOperationRecordSize * kDialogOperationRecordCount;
inline constexpr size_t kHelpDialogStackSlots = 4;

struct DialogOperation {
    int32_t first = 0;
    std::u16string text;
    bool flag = false;
    int32_t value = 0;
    // All four values empty: the operations are over.
    bool IsEnd() const { return first == 0 && text.empty() && !flag && value == 0; }
};

struct HelpCommandState {
    bool commandRunning = false;  // set while the command of a help request runs
    int32_t pendingCommandId = 0;  // the help command in progress; 0 when none
    int32_t pendingNeed = 0;       // its need flags; the low byte 7 a point, 9 a frame or a range
    uint32_t helpWindow = 0;       // the help window to tell when the command ends; 0 when none
    plat::ComPtr<kelto::CDispatchPart> commander;
    bool refusalShowing = false;  // true while a refusal of a help request is shown
    std::array<uint8_t, kHelpCommandParameterSize> parameters{};
    size_t operationCursor = 0;  // the record the next dialog operation reads

    // The dialog at the top of the stack; null when the stack is empty.
    kelto::CDispatchPart* TopDialog() const { return dialogs_[top_].Get(); }
    // The dialog goes on top, held; false (nothing held) when all four slots are taken.
    bool PushDialog(plat::ComPtr<kelto::CDispatchPart> dialog);
    // The top dialog is released and the top moves down, never below the first slot.
    void PopDialog();

    // The record at the cursor; past the last record, an end record.
    DialogOperation CurrentOperation() const;
    // The record at the cursor is zeroed and the cursor moves to the next one.
    void ConsumeOperation();

private:
    std::array<plat::ComPtr<kelto::CDispatchPart>, kHelpDialogStackSlots> dialogs_;
    size_t top_ = 0;
};

HelpCommandState& TheHelpCommandState();

// Back to the state as loaded (the library object's end).
void ClearHelpCommandState();

// CONTROLME(dialog): while a help command runs, is pending and no message is showing, with the
// help commander and the application present, the host's dialogs get CheckHCmdDlg true and the
// dialog is pushed; otherwise nothing changes.
void ControlMeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
