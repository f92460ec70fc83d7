/*
 * Keeps one process-wide hook table and two scope guards that call through it, one hook at each
 * end. The table is read afresh both times, so replacing it while a guard lives would pair one
 * table's begin with another's end.
 */
#include "library/messages/message_dialog_hooks.h"

#include "library/frame/macro_recording.h"

namespace klib {
namespace {

MessageDialogHooks& StoredMessageDialogHooks() {
    static MessageDialogHooks hooks;
    return hooks;
}

}  // namespace

void SetMessageDialogHooks(const MessageDialogHooks& hooks) { StoredMessageDialogHooks() = hooks; }

const MessageDialogHooks& TheMessageDialogHooks() { return StoredMessageDialogHooks(); }

MessageOperation::MessageOperation() {
    if (TheMessageDialogHooks().beginOperation) TheMessageDialogHooks().beginOperation();
}

MessageOperation::~MessageOperation() {
    if (TheMessageDialogHooks().endOperation) TheMessageDialogHooks().endOperation();
}

MessageRecordingPause::MessageRecordingPause() {
    // Stays false when no recording ran or the hook declined, so the destructor resumes just a
    // pause made here.
    if (IsRecording() && TheMessageDialogHooks().pauseRecording) paused_ = TheMessageDialogHooks().pauseRecording();
}

MessageRecordingPause::~MessageRecordingPause() {
    if (paused_ && TheMessageDialogHooks().resumeRecording) TheMessageDialogHooks().resumeRecording();
}

}  // namespace klib
