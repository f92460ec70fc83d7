/*
 * Puts a fixed size kind on the marked characters or takes it off again. A run object holds the
 * ranges, cursor and window objects and turns marks already there, or marks it waits for, into one
 * answer: apply, remove or do nothing. Both actions walk the selected styles inside a bracket that
 * switches redraw off and lumps the ranges, and each hands the walk a statement to record. Old
 * settings are cancelled before new ones are set. The range unit outlives the run in a file-level
 * variable.
 */
#include "library/format/char_size_kinds.h"

#include <functional>
#include <iterator>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Argument positions of the character style's SetCharAttribute (32) and CancelCharAttribute (26).
namespace size_set_arg {
constexpr int kCount = 32, kVRatio = 2, kHRatio = 3, kBasePosition = 31;
}
namespace size_cancel_arg {
constexpr int kCount = 26, kSize = 0, kVRatio = 2, kHRatio = 3, kBasePosition = 25;
}

// Recorded statements: the ratio statement (kind 1) and the size kind statement.
constexpr int32_t kRatioRecorded = 676;
constexpr int32_t kSizeKindRecorded = 840;
// Has to lie outside the real positions, because 0 is a base position in use: kind 7 sets it.
constexpr int32_t kNoBasePosition = -1;

struct SizeKind {
    int32_t vRatio;
    int32_t hRatio;
    int32_t basePosition;  // kNoBasePosition: not set
    bool sizeRemoved;      // the explicit character size is removed first
    int32_t recordedKind;  // element 1 of statement 840; 0 for kind 1, recorded as its ratios
};

// Ordered by kind, the row being kind - 1: kind 6 reads row 5, which gives 50 and 50 percent, base
// position 2, explicit size removed, recorded as 9. A row inserted in the middle would renumber
// the kinds after it.
constexpr SizeKind kSizeKinds[] = {
    {100, 50, kNoBasePosition, false, 0}, {200, 100, kNoBasePosition, false, 4}, {100, 200, kNoBasePosition, false, 3},
    {200, 200, kNoBasePosition, false, 5}, {67, 67, kNoBasePosition, false, 7},  {50, 50, 2, true, 9},
    {50, 50, 0, true, 8},
};

// Null for numbers outside the table, such as 0 or 8; ApplyCharSizeKind takes null as "cancel,
// then set nothing".
const SizeKind* SizeKindOf(int32_t kind) {
    return kind >= 1 && kind <= static_cast<int32_t>(std::size(kSizeKinds)) ? &kSizeKinds[kind - 1] : nullptr;
}

// The range unit the range query starts from; 0 until the first command-first run.
int32_t g_sizeKindRangeUnit = 0;

// Redraw off and the ranges lumped around `apply`, whatever the number of ranges.
void ApplyLumped(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, const std::function<void()>& apply) {
    RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(0)));
    RequireMember(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(2)));
    apply();
    // Undone in reverse order: the lump ends while redraw is still off, so the window redraws only
    // after the ranges are back to normal.
    RequireMember(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(0)));
    RequireMember(PutPropertyByName(window, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
}

// The ratio, the base position and the explicit size removed from every marked range.
void RemoveSizeKinds() {
    // Unlike ApplyCharSizeKind, which cancels the explicit size for kinds 6 and 7 only, this
    // always cancels it. The 0 recorded in element 1 is what ApplyCharSizeKind records for a kind
    // outside its table.
    ApplyToEverySelectedStyle(
        [](kelto::CDispatchPart& style) {
            StyleArguments(size_cancel_arg::kCount)
                .Bool(size_cancel_arg::kSize, true)
                .Bool(size_cancel_arg::kVRatio, true)
                .Bool(size_cancel_arg::kHRatio, true)
                .Bool(size_cancel_arg::kBasePosition, true)
                .Call(style, u"CancelCharAttribute");
        },
        kSizeKindRecorded, [](RecordElements& record) { record.Long(1, 0); });
}

class SizeKindRun {
public:
    SizeKindRun(std::u16string_view commandName, int32_t kind)
        : name_(commandName), kind_(kind), ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")),
          window_(RequireGlobal(u"Window")) {}

    void Run() { RunResettingAfterFailure(*window_, *ranges_, false, [&] { Steps(); }); }

private:
    void Steps() {
        // A view need not end in a null character, so the name is copied before its pointer is
        // passed on.
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        const bool removal = kind_ == kSizeKindRemoval;
        int32_t result = 0;
        bool stopped = false;
        if (marked > 0) {
            result = CheckMarkedRanges(1, kAttributeCommandType);
            if (marked > 1) {
                // Several ranges can be refused whatever the kind; a single range stops the
                // command only when it is empty and the kind is the removal.
                stopped = ShowRefusalOverRanges(*ranges_, true) != 0;
            } else if (removal) {
                stopped = EmptyRangeMarked();
            }
            // Replaces the answer of the check, so a removal over marked ranges goes ahead without
            // a further query.
            if (removal) result = kEndedByDelete;
        }
        if (!stopped) {
            if (g_sizeKindRangeUnit == 0) g_sizeKindRangeUnit = 1;
            if (marked == 0) result = WaitForRanges(removal);
            // Reached by kind 8 and also by kinds 1 to 7 when the wait ended by deletion. An
            // answer that is neither of the two changes nothing and only ends the range mode.
            if (result == kEndedByDelete) {
                ApplyLumped(*window_, *ranges_, RemoveSizeKinds);
            } else if (result == kRangesStand) {
                ApplyLumped(*window_, *ranges_, [this] { ApplyCharSizeKind(kind_); });
            }
            // Skipped when the command was stopped above; the history display is taken down on
            // both ways.
            EndRangeMode();
        }
        CallProcedure(u"HideComHistory", nullptr);
    }

    // The wait for the ranges with nothing marked; a removal's range that stands removes.
    int32_t WaitForRanges(bool removal) {
        WaitForRangeKeys(removal ? kWaitingKeyMode : kSizeKindKeyMode);
        CallProcedure(u"SetRangeUnit", nullptr, CMacroArgSpec().SetLong(g_sizeKindRangeUnit));
        int32_t result = 0;
        if (removal) {
            result = AskForRanges(g_sizeKindRangeUnit, {1, 2, 5}, 2, kAttributeCommandType, false);
            // Turned into the delete answer so that Steps has a single branch for removing.
            if (result == kRangesStand) result = kEndedByDelete;
        } else {
            result = AskForRanges(g_sizeKindRangeUnit, {1, 2}, 0, kSizeKindCommandType, false);
        }
        // Read back whatever the answer was, so the next wait starts from the unit in force when
        // this one ended.
        g_sizeKindRangeUnit = CurrentRangeUnit();
        return result;
    }

    // Only a view: the caller's text must outlive the run, which it does in SetCharSizeKind, where
    // the run is a temporary.
    std::u16string_view name_;
    int32_t kind_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    plat::ComPtr<kelto::CDispatchPart> window_;
};

}  // namespace

void ApplyCharSizeKind(int32_t kind) {
    const SizeKind* size = SizeKindOf(kind);
    ApplyToEverySelectedStyle(
        [size](kelto::CDispatchPart& style) {
            StyleArguments(size_cancel_arg::kCount)
                .Bool(size_cancel_arg::kSize, size && size->sizeRemoved)
                .Bool(size_cancel_arg::kVRatio, true)
                .Bool(size_cancel_arg::kHRatio, true)
                .Bool(size_cancel_arg::kBasePosition, true)
                .Call(style, u"CancelCharAttribute");
            // Without a table row the list stays unfilled, yet SetCharAttribute is still called
            // with it.
            StyleArguments set(size_set_arg::kCount);
            if (size) {
                set.Long(size_set_arg::kVRatio, size->vRatio).Long(size_set_arg::kHRatio, size->hRatio);
                if (size->basePosition != kNoBasePosition) set.Long(size_set_arg::kBasePosition, size->basePosition);
            }
            set.Call(style, u"SetCharAttribute");
        },
        kind == 1 ? kRatioRecorded : kSizeKindRecorded,
        [size, kind](RecordElements& record) {
            // Kind 1 has a table row, so `size` is not null here; it records 100 in element 6 and
            // 50 in element 7. Kind 2 would record a 4 in element 1 instead.
            if (kind == 1) {
                record.Long(6, size->vRatio);
                record.Long(7, size->hRatio);
            } else {
                record.Long(1, size ? size->recordedKind : 0);
            }
        });
}

void SetCharSizeKind(std::u16string_view commandName, int32_t kind) { SizeKindRun(commandName, kind).Run(); }

void CharSizeSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetCharSizeKind(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

}  // namespace klib
