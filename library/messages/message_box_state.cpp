/*
 * Keeps the query result, the dialog-up flag and the force-show flag in one static object that
 * lasts for the whole process. The setters and getters all go through it, and nothing here locks
 * it.
 */
#include "library/messages/message_box_state.h"

namespace klib {
namespace {

struct MessageBoxState {
    kelto::CMacroValue queryResult;
    bool dialogUp = false;
    bool forceShow = false;
};

MessageBoxState& TheMessageBoxState() {
    static MessageBoxState state;
    return state;
}

}  // namespace

void SetQueryResult(int32_t result) {
    TheMessageBoxState().queryResult.Clear();
    TheMessageBoxState().queryResult.SetLong(result);
}

void SetQueryResultValue(const kelto::CMacroValue& value) {
    TheMessageBoxState().queryResult.Clear();
    TheMessageBoxState().queryResult.Copy(kelto::Dereferenced(value));
}

// Returns a reference to the live state, not a snapshot: a later SetQueryResult or
// ClearMessageBoxState changes what the holder of the reference sees.
const kelto::CMacroValue& QueryResult() { return TheMessageBoxState().queryResult; }

bool IsMessageDialogUp() { return TheMessageBoxState().dialogUp; }

void SetMessageDialogUp(bool up) { TheMessageBoxState().dialogUp = up; }

bool IsForceShowMessages() { return TheMessageBoxState().forceShow; }

void SetForceShowMessages(bool force) { TheMessageBoxState().forceShow = force; }

void ClearMessageBoxState() {
    TheMessageBoxState().queryResult.Clear();
    TheMessageBoxState().dialogUp = false;
    TheMessageBoxState().forceShow = false;
}

void SetForceShowMessagesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetForceShowMessages(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

}  // namespace klib
