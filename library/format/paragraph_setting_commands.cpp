/*
 * Sets one property on the paragraphs of every selected range, with command history, range query,
 * wait cursor and failure handling around the change. Both setters hand a closure to
 * RunParagraphSetting, which decides whether it may run; inside it ChangeEveryParagraph walks the
 * ranges, puts the property and records the statement. The setters differ in the property and in
 * how the setting maps to the recorded value.
 */
#include "library/format/paragraph_setting_commands.h"

#include <cstdint>
#include <functional>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kParagraphUnit = 3;
constexpr int32_t kParagraphEmptyRangeKind = 2;
constexpr int32_t kLineSpacingRecorded = 550;
constexpr int32_t kBasePositionRecorded = 1666;
constexpr int32_t kLineSpacingRemoval = 7;
constexpr int32_t kBasePositionRemoval = 3;
// The mode argument of a paragraph property: set the value; remove the paragraph's own value.
constexpr int32_t kPropertySet = 1;
constexpr int32_t kPropertyRemove = 2;

// The paragraph commands' frame: the marked ranges or the ranges asked for, the empty-range
// test, then `change` over them (grouped over two or more).
void RunParagraphSetting(std::u16string_view commandName, const std::function<void()>& change) {
    // The failure step needs the window and the ranges too, so they are fetched before the guarded
    // steps begin rather than inside them.
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> window = RequireGlobal(u"Window");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    RunCommandSteps(
        [&] {
            ShowCommandHistory(commandName);
            // The count taken at the start decides the path: ranges already marked are checked at
            // once, while without them the user is asked after the empty-range test.
            const int32_t marked = MarkedRangeCount(*ranges, *cursor);
            int32_t answer = 0;
            if (marked > 0) answer = CheckMarkedRanges(kParagraphUnit, 0);
            // An empty range with nothing marked ends the command here, without EndRangeMode. With
            // marked ranges the change is skipped, but range mode is still ended below.
            if (EmptyRangeMarked(kParagraphEmptyRangeKind)) {
                if (marked == 0) {
                    HideCommandHistory();
                    return;
                }
            } else {
                if (marked == 0) {
                    SetKeyTableMode(kRangeQueryKeyMode);
                    answer = CheckMarkedRanges(kParagraphUnit, 0);
                }
                // The change needs the answer kRangesStand from whichever check was made above;
                // any other answer goes straight on to the cleanup.
                if (answer == kRangesStand) ApplyGrouped(*window, *ranges, false, change);
            }
            EndRangeMode();
            HideCommandHistory();
        },
        [&] { ResetAfterFailure(*window, *ranges, false); }, nullptr);
}

// `put` on every range's paragraph with the wait cursor held; `recorded` as the statement's one
// element.
void ChangeEveryParagraph(const std::function<void(kelto::CDispatchPart&)>& put, int32_t command, int64_t recorded) {
    // The local object holds the cursor until this function is left, by an error as well.
    const HeldWaitCursor wait(false);
    ApplyToEverySelectedRange(u"Paragraph", put, command,
                              [recorded](RecordElements& record) { record.Long(1, recorded); });
}

}  // namespace

int32_t RecordedLineSpacingType(int32_t setting) {
    // Settings 0 to 5 are recorded in reverse as 6 to 1, and 6 as 7. The range test guards the
    // table, so anything outside it, the removal setting 7 included, is recorded as 0.
    constexpr int32_t kRecorded[] = {6, 5, 4, 3, 2, 1, 7};
    return setting >= 0 && setting < 7 ? kRecorded[setting] : 0;
}

void SetLineSpacingType(std::u16string_view commandName, int32_t setting) {
    RunParagraphSetting(commandName, [setting] {
        ChangeEveryParagraph(
            [setting](kelto::CDispatchPart& paragraph) {
                // Removal passes the mode ahead of the value, while an ordinary setting is put
                // alone.
                if (setting == kLineSpacingRemoval) {
                    RequireMember(PutPropertyByName(paragraph, u"LineSpacingType", CMacroArgSpec().SetLong(kPropertyRemove),
                                                    CMacroArgSpec().SetLong(1)));
                } else {
                    RequireMember(PutPropertyByName(paragraph, u"LineSpacingType", CMacroArgSpec().SetLong(setting)));
                }
            },
            kLineSpacingRecorded, RecordedLineSpacingType(setting));
    });
}

void SetBasePosition(std::u16string_view commandName, int32_t setting) {
    // Removal is recorded as 0 and a setting as itself plus 1, so setting 0, recorded as 1, stays
    // distinct from it. The sum is made in 64 bits, so the highest setting cannot overflow.
    const bool removal = setting == kBasePositionRemoval;
    RunParagraphSetting(commandName, [setting, removal] {
        ChangeEveryParagraph(
            [setting, removal](kelto::CDispatchPart& paragraph) {
                if (removal) {
                    RequireMember(PutPropertyByName(paragraph, u"BasePosition", CMacroArgSpec().SetLong(kPropertyRemove),
                                                    CMacroArgSpec().SetBool(1)));
                } else {
                    RequireMember(PutPropertyByName(paragraph, u"BasePosition", CMacroArgSpec().SetLong(kPropertySet),
                                                    CMacroArgSpec().SetLong(setting)));
                }
            },
            kBasePositionRecorded, removal ? 0 : static_cast<int64_t>(setting) + 1);
    });
}

void LineSpacingProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetLineSpacingType(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

void BasePositionSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetBasePosition(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

}  // namespace klib
