/*
 * Keeps what a running help command needs between calls: the parameter buffer with its operation
 * records, and the stack of dialogs that reported themselves. A cursor walks the records, each
 * read in place and then zeroed as it is consumed, while CONTROLME pushes dialogs as they start.
 * All of it sits in one shared state object, which clearing replaces as a whole, releasing the
 * held dialogs and the commander.
 */
#include "library/startup/help_commands.h"

#include <algorithm>
#include <utility>

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/messages/message_box_state.h"
#include "library/startup/required_calls.h"
#include "platform/util/byte_order.h"

namespace klib {
namespace {

// The records follow the command id and the flags, four bytes each, so they begin at 8, 84 and
// 160.
constexpr size_t kOperationsStart = 8;
constexpr size_t kTextOffset = 4;
constexpr size_t kTextBytes = 64;
constexpr size_t kFlagOffset = 68;
constexpr size_t kValueOffset = 72;

}  // namespace

bool HelpCommandState::PushDialog(plat::ComPtr<kelto::CDispatchPart> dialog) {
    size_t slot = top_;
    // top_ is 0 both for an empty stack and for one dialog, so the slot itself tells them apart:
    // the first push fills slot 0, the second finds it taken and uses slot 1. A full stack is left
    // unchanged.
    if (dialogs_[slot]) ++slot;
    if (slot >= dialogs_.size()) return false;
    top_ = slot;
    dialogs_[top_] = std::move(dialog);
    return true;
}

void HelpCommandState::PopDialog() {
    dialogs_[top_] = {};
    if (top_ > 0) --top_;
}

DialogOperation HelpCommandState::CurrentOperation() const {
    DialogOperation operation;
    // The default values form an end record, so reading past the third record reports the end
    // instead of running off the buffer.
    if (operationCursor >= kDialogOperationRecordCount) return operation;
    const uint8_t* record = parameters.data() + kOperationsStart + operationCursor * kDialogOperationRecordSize;
    operation.first = plat::LoadLittle<int32_t>(record);
    // At most 32 UTF-16 units are read, so a text that fills its 64 bytes needs no closing NUL.
    for (size_t at = kTextOffset; at < kTextOffset + kTextBytes; at += 2) {
        const auto unit = plat::LoadLittle<uint16_t>(record + at);
        if (unit == 0) break;
        operation.text.push_back(static_cast<char16_t>(unit));
    }
    operation.flag = plat::LoadLittle<int32_t>(record + kFlagOffset) != 0;
    operation.value = plat::LoadLittle<int32_t>(record + kValueOffset);
    return operation;
}

void HelpCommandState::ConsumeOperation() {
    if (operationCursor >= kDialogOperationRecordCount) return;
    uint8_t* record = parameters.data() + kOperationsStart + operationCursor * kDialogOperationRecordSize;
    // Zeroing turns the used record into an end record; the cursor stops at the record count
    // however often this is called.
    std::fill(record, record + kDialogOperationRecordSize, uint8_t{0});
    ++operationCursor;
}

HelpCommandState& TheHelpCommandState() {
    // Never destroyed: the library object's end clears it, also at exit.
    static auto* state = new HelpCommandState;
    return *state;
}

void ClearHelpCommandState() { TheHelpCommandState() = HelpCommandState(); }

void ControlMeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    HelpCommandState& state = TheHelpCommandState();
    if (!state.commandRunning || IsMessageDialogUp() || state.pendingCommandId == 0 || !state.commander ||
        !PeekApplication()) {
        return;
    }
    auto dialog = RequireObject(kelto::Dereferenced(*args.GetItem(0)));
    if (const auto dialogs = GetGlobalObject(u"Dialogs")) {
        if (!PutPropertyByName(*dialogs, u"CheckHCmdDlg", kelto::CMacroArgSpec().SetBool(-1))) RaiseMissingMember();
    }
    // A fifth nested dialog has no slot: it is not held and never operated.
    static_cast<void>(state.PushDialog(std::move(dialog)));
}

}  // namespace klib
