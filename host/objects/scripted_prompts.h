#pragma once
// The host's message boxes and dialogs, answered by the script: a script queues the answer that
// the next message of a code, or the next opening of a dialog by name, is to give; the message
// or dialog prints what it showed and takes the oldest queued answer. Nobody sits at this host,
// so one without a queued answer ends as a cancel (4 for a message, 1 for a dialog) and the
// script never waits.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// ANSWERMESSAGE(code, answer): the next message of that code answers `answer`.
void AnswerMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ANSWERMESSAGEBOX(answer): the next plain message box answers `answer` (6 yes, 7 no ...).
void AnswerMessageBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ANSWERDIALOG(name, answer): the next opening of that dialog answers `answer` (0 confirmed).
void AnswerDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// MESSAGEBYCODE(code, placeholders?, button kind?): prints the message with its placeholders
// ("message 0x1030994 File='report.qkd' -> 5") and answers the queued answer, else 4.
void MessageByCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Shows the message of a code with its placeholders already as text (" File=report.qkd") the
// way MESSAGEBYCODE shows it; the queued answer, else 4.
int32_t ShowScriptedMessage(int32_t code, std::string_view placeholders);
// The oldest answer the script queued for the dialog of that name (ANSWERDIALOG), else
// `cancelled`.
int32_t TakeDialogAnswer(std::u16string_view name, int32_t cancelled);
// OPENDIALOG(name, values...?): prints the dialog's name and answers the queued answer, else 1;
// the chart's figure dialogs act on their answer as chart_figure_dialogs.h says.
void OpenDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
