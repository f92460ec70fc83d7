/*
 * Sets the alignment of the paragraphs in the selected ranges as one command. With ranges already
 * marked, they are checked and each is asked whether it accepts the operation; otherwise the user
 * is asked for a range first. Only when the ranges stand is the alignment written, grouped and
 * recorded. The range unit last used is kept in a file-level variable between commands, and the
 * ways out below hide the command history that was shown at the start.
 */
#include "library/format/alignment_command.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/range_request_call.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAlignmentOperation = 253;
constexpr int32_t kAlignmentKeyMode = 532;
constexpr int32_t kAlignmentStartUnit = 3;

// The range unit the next request starts from; 0 until the first request.
int32_t g_alignRangeUnit = 0;

int32_t AlignmentRecorded(int32_t alignment) {
    switch (alignment) {
        case 0: return 680;
        case 1: return 678;
        case 2: return 682;
        // Other alignments have no code of their own: 1 is recorded as 678, while 5 would be
        // recorded as 0.
        default: return 0;
    }
}

// Asks every marked range whether it takes the alignment; the range mode is ended for each one
// that refuses. The first refusal, 0 when none.
int32_t RefusalOfMarkedRanges(kelto::CDispatchPart& ranges) {
    int32_t refusal = 0;
    const int32_t count = RequireLongProperty(ranges, u"Count");
    // The collection counts from 1. The loop goes on after a refusal, so answers of 0, 7 and 9 end
    // the range mode twice and return 7.
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue range;
        RequireMember(CallMethodByName(ranges, u"Item", &range, CMacroArgSpec().SetShort(i)));
        CMacroValue answer;
        RequireMember(
            CallMethodByName(*RequireObject(range), u"IsExecutable", &answer, CMacroArgSpec().SetLong(kAlignmentOperation)));
        const int32_t code = kelto::Dereferenced(answer).ToLong();
        if (code == 0) continue;
        EndRangeMode();
        if (refusal == 0) refusal = code;
    }
    return refusal;
}

}  // namespace

void AlignParagraphs(std::u16string_view commandName, int32_t alignment) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> window = RequireGlobal(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    RunCommandSteps(
        [&] {
            ShowCommandHistory(commandName);
            int32_t answer = 0;
            if (MarkedRangeCount(*ranges, *cursor) > 0) {
                answer = CheckMarkedRanges(1, 0);
                // A refusal is reported before the outcome of the check above is looked at, and it
                // leaves the remembered range unit unchanged.
                const int32_t refusal = RefusalOfMarkedRanges(*ranges);
                if (refusal != 0) {
                    CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(refusal), CMacroArgSpec());
                    HideCommandHistory();
                    return;
                }
            } else {
                SetKeyTableMode(kAlignmentKeyMode);
                // Only the first request starts from unit 3; later ones start from the unit
                // remembered below.
                if (g_alignRangeUnit == 0) g_alignRangeUnit = kAlignmentStartUnit;
                answer = RequestRanges(g_alignRangeUnit, {3, 5},
                                       {QueryLong(0), QueryLong(0), QueryLong(0), QueryLong(0),
                                        QueryLong(kAlignmentOperation), kQueryEmpty, kQueryEmpty});
            }
            // Stored before the answer is tested, so a request that ends without standing ranges
            // also sets the starting unit of the next one.
            g_alignRangeUnit = CurrentRangeUnit();
            if (answer != kRangesStand) {
                HideCommandHistory();
                return;
            }
            {
                // The inner block limits the wait cursor to the change itself; it is gone before
                // the range mode ends and the history is hidden.
                const HeldWaitCursor wait(false);
                ApplyGrouped(*window, *ranges, false, [alignment] {
                    ApplyToEverySelectedRange(
                        u"Paragraph",
                        [alignment](kelto::CDispatchPart& paragraph) {
                            // The value is written as given, without a range check here.
                            RequireMember(PutPropertyByName(paragraph, u"Alignment", CMacroArgSpec().SetLong(alignment)));
                        },
                        AlignmentRecorded(alignment), [](RecordElements&) {});
                });
            }
            EndRangeMode();
            HideCommandHistory();
        },
        [&] { ResetAfterFailure(*window, *ranges, false); }, nullptr);
}

void YoseAllProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Item 0 is the command name shown in the history, item 1 the alignment value.
    AlignParagraphs(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

}  // namespace klib
