#pragma once
// What the user does in a dialog shown modally, as a script queues it: the statements that the
// dialog's own code would run before it closes (putting its result into its parent dialog, say).
// Nobody sits at this host, so a dialog without a queued script only takes its queued answer.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// ANSWERDIALOGSCRIPT(name, line, ...): the next modal showing of the dialog of that name runs
// these statements, one a line, before it answers.
void AnswerDialogScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Runs the oldest script queued for the dialog of that name, if there is one.
void RunQueuedDialogScript(std::u16string_view name);

}  // namespace khost
