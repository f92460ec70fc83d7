#pragma once
// Coded messages: a message code of the message libraries shown as the library's own message
// dialog, its buttons taken from a button set of the message (or the one confirming button of
// set 100), the pressed button answered as the message library's button identifier. While a
// macro runs (or a document object's member), a message that only confirms or informs (default
// button identifier 1, 3 or 5) is answered silently with that button, and some codes have fixed
// answers; the force-show flag or a non-zero warning mode turns the silent answers off. Every
// answer is also kept as the query result macros read: 0, 1 or 5.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

inline constexpr int32_t kConfirmButtonSet = 100;
inline constexpr int32_t kMessageNotShown = -1;

// The message's answer: its button identifier, or -1 when there is no message or the dialog was
// closed without a button. `placeholders` is a keyed array or null; a non-zero `noClose`
// forbids closing the dialog without a button.
int32_t ShowCodedMessage(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
// The same, named by the kind of message the caller shows.
int32_t ShowMessageByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
int32_t ShowQueryByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
int32_t ShowErrorByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
int32_t ShowWarningByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
int32_t ShowReportByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet, int32_t noClose);
// The message's lines in the self-closing confirmation; nothing when there is no message.
void ShowGuidanceByCode(int32_t code, const kelto::CMacroValue* placeholders);

// The message dictionary of a code (held in one value that the next call overwrites), with the
// message object in `message` and in `usedSet` the set whose buttons it shows (set 1 when the
// one asked for has none); null when there is no message.
const kelto::CMacroValue* GetMsgArg(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonSet,
                                    plat::ComPtr<kelto::CDispatchPart>& message, int32_t& usedSet);

// ERRORMSGBOX, WARNINGMSGBOX, QUERYMSGBOX, REPORTMSGBOX (code, placeholders?, set?, no-close?).
void ErrorMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void WarningMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void QueryMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ReportMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GUIDANCEMSGBOX(code, placeholders?); TVL_GUIDANCEMSGBOX(code, placeholders).
void GuidanceMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETMSGBOX(code, placeholders?, set?): "Width", "Height", "Left", "Top" of its dialog, or empty.
void GetMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_ERRORMSGBOX, TVL_WARNINGMSGBOX, TVL_INFORMATIONMSGBOX (code, set?, placeholders).
void TvlErrorMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TvlWarningMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TvlInformationMsgBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
