/*
 * Runs both cancel commands through one routine, with a small constant record choosing the dialog
 * and the character or paragraph path. Marked ranges are checked before the dialog opens;
 * otherwise ranges are requested once it is confirmed. The attributes are removed only when the
 * ranges stand, and then neutral mode and the range mode are ended. The character command keeps
 * its last range unit in a variable between runs.
 */
#include "library/format/attribute_cancel_commands.h"

#include <cstdint>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attr_appliers.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/range_request_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kParaCancelUnit = 3;
constexpr int32_t kParaCancelCommandType = 254;

// The range unit the character cancel's request starts from; 0 until its first run.
int32_t g_charCancelRangeUnit = 0;

// What the character and the paragraph cancel do differently.
struct CancelKind {
    const char16_t* dialog;
    bool paragraph;
};
constexpr CancelKind kCharCancel = {u"文属解除", false};
constexpr CancelKind kParaCancel = {u"段属解除", true};

// The marked ranges checked: true when the command stops (an empty range, or a refusal over
// several ranges, shown).
bool MarkedRangesRefused(const CancelKind& kind, kelto::CDispatchPart& ranges, int32_t marked) {
    // With one range, kind 0 refuses silently and kind 2 shows a message; with several, the
    // collection as a whole is asked instead.
    if (marked < 2) return EmptyRangeMarked(kind.paragraph ? 2 : 0);
    return ShowRefusalOverRanges(ranges, true) != 0;
}

// The ranges asked for after a confirmed dialog with nothing marked.
int32_t AskForCancelTargets(const CancelKind& kind) {
    if (kind.paragraph) {
        SetKeyTableMode(kRangeQueryKeyMode);
        return RequestRanges(kParaCancelUnit, {kParaCancelUnit},
                             {QueryLong(0), QueryLong(0), QueryLong(0), QueryLong(1), QueryLong(kParaCancelCommandType),
                              kQueryEmpty, kQueryEmpty, kQueryEmpty, kQueryEmpty, QueryBool(false)});
    }
    WaitForRangeKeys(kWaitingKeyMode);
    CallProcedure(u"SetRangeUnit", nullptr, CMacroArgSpec().SetLong(g_charCancelRangeUnit));
    const int32_t answer = RequestRanges(g_charCancelRangeUnit, {1, 2, 5},
                                         {QueryLong(0), QueryLong(0), QueryLong(2), kQueryEmpty,
                                          QueryLong(kAttributeCommandType), kQueryEmpty, kQueryEmpty, kQueryEmpty,
                                          kQueryEmpty, QueryBool(false)});
    // Read back after the request whatever its answer, so a unit the user switched to starts the
    // next run even when nothing was cancelled this time: after a switch from 1 to 2, the next
    // request starts at 2.
    g_charCancelRangeUnit = CurrentRangeUnit();
    return answer;
}

void RunCancel(const CancelKind& kind, std::u16string_view commandName) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> window = RequireGlobal(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    RunCommandSteps(
        [&] {
            // Done before the request, which passes this unit on; 0 is not among the units it
            // allows.
            if (!kind.paragraph && g_charCancelRangeUnit == 0) g_charCancelRangeUnit = 1;
            ShowCommandHistory(commandName);
            const int32_t marked = MarkedRangeCount(*ranges, *cursor);
            int32_t answer = 0;
            if (marked > 0) {
                // This check turns a plain selection into a range, so it has to come before the
                // tests of the range collection. Its answer also decides below whether the
                // attributes are removed.
                answer = kind.paragraph ? CheckMarkedRanges(kParaCancelUnit, 0) : CheckMarkedRanges(1, kAttributeCommandType);
                if (MarkedRangesRefused(kind, *ranges, marked)) {
                    // Neutral mode is not set yet, so ending the range mode and the history
                    // display is enough here.
                    EndRangeMode();
                    HideCommandHistory();
                    return;
                }
            }
            SetNeutralMode(*window, 1);
            const int32_t dialog = OpenDialog(kind.dialog);
            if (dialog == kDialogConfirmed) {
                // Marked ranges keep the answer of the earlier check.
                if (marked == 0) answer = AskForCancelTargets(kind);
                if (answer == kRangesStand) {
                    CMacroValue data;
                    GetDialogData(kind.dialog, data);
                    ApplyGrouped(*window, *ranges, true, [&] {
                        if (kind.paragraph) {
                            CancelParaAttrByFlags(data);
                        } else {
                            CancelCharAttrByFlags(data);
                        }
                    });
                }
                // The character cancel ends the mode here as well as below.
                if (!kind.paragraph) EndRangeMode();
            }
            SetNeutralMode(*window, 0);
            // With nothing marked and the dialog not confirmed, no range request ran, so there is
            // no mode to end.
            if (dialog == kDialogConfirmed || marked > 0) EndRangeMode();
            HideCommandHistory();
        },
        [&] { ResetAfterFailure(*window, *ranges, true); }, nullptr);
}

}  // namespace

void CancelCharAttributes(std::u16string_view commandName) { RunCancel(kCharCancel, commandName); }

void CancelParaAttributes(std::u16string_view commandName) { RunCancel(kParaCancel, commandName); }

void CharStyleCancelProcedure(kelto::CMacroArgs& args, CMacroValue&) { CancelCharAttributes(TextOf(*args.GetItem(0))); }

void ParagraphStyleCancelProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CancelParaAttributes(TextOf(*args.GetItem(0)));
}

}  // namespace klib
