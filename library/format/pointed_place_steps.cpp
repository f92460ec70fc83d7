/*
 * Gives commands their common steps, mostly as thin calls to procedures found by name: history,
 * key table, messages, wait cursor and range query. RunCommandSteps is the frame for a whole
 * command: it runs the command's closure and, after a host failure, restores and reports.
 * PointAtCurrentObject repeats the pointing query until the current character yields the object
 * asked for or the user stops.
 */
#include "library/format/pointed_place_steps.h"

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/range_command_hooks.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kRangeErrorButtons = 2;
constexpr int32_t kPointConfirmed = 1;
constexpr int32_t kPointCancelled = 0;
constexpr int32_t kPointAsStartPoint = 1;
constexpr int32_t kCancelContinuation = 2;

int32_t PointAgain() {
    // The key table is set anew before each repeated query. The start-point argument passed here
    // is left empty in the first query.
    SetKeyTableMode(kPointingKeyMode);
    CMacroValue answer;
    CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec(), CMacroArgSpec().SetLong(kPointAsStartPoint));
    return kelto::Dereferenced(answer).ToLong();
}

}  // namespace

void ShowCommandHistory(std::u16string_view commandName) {
    const std::u16string held(commandName);
    CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
}

void HideCommandHistory() { CallProcedure(u"HideComHistory", nullptr); }

void SetKeyTableMode(int32_t mode) { CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(mode)); }

void KeepHelpId(bool keep) { CallProcedure(u"StopClearHelpID", nullptr, CMacroArgSpec().SetLong(keep ? 1 : 0)); }

void RunCommandSteps(const std::function<void()>& steps, const std::function<void()>& beforeMessage,
                     const std::function<void()>& afterMessage) {
    // Success returns at once, so the steps must hide the command history themselves; the call at
    // the end serves the failure path.
    if (RunReportingHostErrors(steps)) return;
    // State is restored ahead of the message box. Either function may be empty and is then
    // skipped.
    if (beforeMessage) beforeMessage();
    CallProcedure(u"ErrorMsgBoxException", nullptr);
    if (afterMessage) afterMessage();
    HideCommandHistory();
}

void ShowRefusal(int32_t code) {
    CallProcedure(u"ErrorMsgBox", nullptr, CMacroArgSpec().SetLong(code), CMacroArgSpec(),
                  CMacroArgSpec().SetLong(kRangeErrorButtons));
}

bool AdvancedRangeFlag() {
    CMacroValue flag;
    CallProcedure(u"GetAdvancedRange", &flag);
    return kelto::Dereferenced(flag).ToLong() != 0;
}

int32_t AskForCancelRanges(int32_t unit) {
    DirectRangeQuery query;
    query.startUnit = unit;
    query.allowedUnits = {1, 2, 3, 4, 5};
    query.continuation = kCancelContinuation;
    query.commandCode = kCancelOperation;
    query.ruledLine = 0;
    return RunRangeQuery(query);
}

int32_t RefuseCancelOverRanges(kelto::CDispatchPart& ranges) {
    CMacroValue answer;
    RequireMember(CallMethodByName(ranges, u"IsExecutable", &answer, CMacroArgSpec().SetShort(kCancelOperation)));
    const int32_t refusal = kelto::Dereferenced(answer).ToLong();
    if (refusal != 0) ShowRefusal(refusal);
    // The code has already been shown, so the caller needs no message of its own and can simply
    // stop on a value other than 0.
    return refusal;
}

HeldWaitCursor::HeldWaitCursor(bool withMessage) : withMessage_(withMessage) {
    CallProcedure(u"GetWaitCursorObject", &cursor_);
    // If this call raises an error, the destructor does not run, but cursor_ is already built and
    // is still destroyed.
    if (withMessage_) CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
}

HeldWaitCursor::~HeldWaitCursor() {
    // The cursor object is let go first, so a failure to hide the message cannot keep it.
    cursor_.Clear();
    if (!withMessage_) return;
    // A destructor lets nothing pass: a failure here gives way to the command's own.
    try {
        CallProcedure(u"HideWaitGuidance", nullptr);
    } catch (...) {
        kelto::ResetMacroError();
    }
}

plat::ComPtr<kelto::CDispatchPart> PointAtCurrentObject(kelto::CDispatchPart& document, const char16_t* member,
                                                        bool fromShortcut) {
    // From a shortcut menu no query is made, and the place counts as confirmed.
    int32_t state = kPointConfirmed;
    if (!fromShortcut) {
        SetKeyTableMode(kPointingKeyMode);
        CMacroValue answer;
        CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec());
        state = kelto::Dereferenced(answer).ToLong();
    }
    if (state != kPointConfirmed) return nullptr;
    const plat::ComPtr<kelto::CDispatchPart> current = RequireObjectProperty(document, u"CurrentCharacter");
    plat::ComPtr<kelto::CDispatchPart> found;
    // An object found ends the loop before another query; answer 0 ends it with `found` still
    // null.
    while (state != kPointCancelled) {
        CMacroValue value;
        ReadMember(*current, member, value);
        found = ObjectOf(value);
        if (found) break;
        state = PointAgain();
    }
    // An answer other than 0 or 1 keeps the loop going, so an object can turn up while the place
    // is not confirmed; the result is then null.
    return state == kPointConfirmed ? found : nullptr;
}

}  // namespace klib
