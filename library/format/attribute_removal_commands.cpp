/*
 * Takes a fixed set of character attributes off the selected ranges. The two commands differ only
 * in the Removal they build: the flags to cancel, what to record and where the last range unit is
 * kept. RemovalRun does the rest for both: it shows the command name, checks the marked ranges or
 * asks for some, cancels the flags on the selected styles as one group, then ends the range mode
 * and hides the name again.
 */
#include "library/format/attribute_removal_commands.h"

#include <cstdint>
#include <functional>
#include <string>

#include "common/macro_args.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/char_style_arguments.h"
#include "library/format/control_error_display.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

struct Removal {
    // CancelCharAttribute's flags that are true, one bit a position.
    uint32_t flags;
    // The command number the removal is recorded under, 675 or 847. The function below fills in
    // its elements; the empty one given by RemoveFonts adds none.
    int32_t recorded;
    std::function<void(RecordElements&)> record;
    // The range unit the user took last time; 0 until the first query, taken as 1.
    int32_t* rememberedUnit;
};

// The position must stay below 32. The difference of two flags sets a run of bits: with 7 and 20
// as its ends, 2^21 - 2^7 sets bits 7 to 20 and no others.
constexpr uint32_t Flag(int position) { return uint32_t{1} << position; }

// The decorations: underline (7) to shadow colour (20).
constexpr uint32_t kDecorationFlags = Flag(cancel_arg::kShadowColor + 1) - Flag(cancel_arg::kUnderLine);
constexpr uint32_t kFontFlags = Flag(cancel_arg::kFont) | Flag(cancel_arg::kItalic) | Flag(cancel_arg::kBold);

int32_t g_decorationRemovalUnit = 0;
int32_t g_fontRemovalUnit = 0;

// The recorded flags of the decoration removal: 5 to 16 true of 20.
void RecordDecorationFlags(RecordElements& record) {
    // The false elements are written too, so the record has 20 of them. These positions are the
    // record's own and do not follow the bits of kDecorationFlags, so a change to one set does not
    // carry over to the other.
    for (int32_t k = 1; k <= 20; ++k) record.Bool(k, k >= 5 && k <= 16);
}

class RemovalRun {
public:
    RemovalRun(std::u16string_view commandName, const Removal& removal)
        : name_(commandName), removal_(removal), window_(RequireGlobal(u"Window")),
          ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")) {}

    void Run() {
        // After an error the range mode and the command history stay as they are.
        static_cast<void>(
            RunShowingControlError([&] { Steps(); }, [&] { ResetAfterFailure(*window_, *ranges_, false); }));
    }

private:
    void Steps() {
        // SetWide is given a plain pointer and a view need not end in a null, so a terminated copy
        // is kept for the call.
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        bool settled = false;
        int32_t answer = 0;
        bool stopped = false;
        if (marked > 0) {
            answer = CheckMarkedRanges(1, kAttributeCommandType);
            // An empty range stops the command before the refusal is asked for, and that is asked
            // only over several ranges.
            stopped = EmptyRangeMarked() || (marked > 1 && ShowRefusalOverRanges(*ranges_, false) != 0);
            settled = true;
        } else {
            WaitForRangeKeys();
        }
        if (!stopped) {
            // Refers to the command's own static, so what is written here lasts until its next
            // run.
            int32_t& unit = *removal_.rememberedUnit;
            if (unit == 0) unit = 1;
            if (!settled) {
                answer = AskForRanges(unit, {1, 2, 5}, 0, kAttributeCommandType, false);
                // Stored before the answer is looked at, so the unit is kept even when nothing
                // gets removed.
                unit = CurrentRangeUnit();
            }
            if (answer == kRangesStand || answer == kEndedByDelete) Remove();
        }
        EndRangeMode();
        CallProcedure(u"HideComHistory", nullptr);
    }

    void Remove() {
        const DispatchPtr waitCursor = CreateWaitCursor();
        ApplyGrouped(*window_, *ranges_, false, [&] {
            ApplyToEverySelectedStyle(
                [&](kelto::CDispatchPart& style) {
                    StyleArguments arguments(kCancelCharArguments);
                    // Each argument is set explicitly, true or false; for DELFNT just font, italic
                    // and bold are true.
                    for (int k = 0; k < kCancelCharArguments; ++k) arguments.Bool(k, (removal_.flags & Flag(k)) != 0);
                    arguments.Call(style, u"CancelCharAttribute");
                },
                removal_.recorded, removal_.record);
        });
    }

    std::u16string_view name_;
    // Held by reference: the Removal must outlive the run, as the locals of the two commands below
    // do.
    const Removal& removal_;
    DispatchPtr window_;
    DispatchPtr ranges_;
    DispatchPtr cursor_;
};

}  // namespace

void RemoveDecorations(std::u16string_view commandName) {
    const Removal removal{kDecorationFlags, 675, &RecordDecorationFlags, &g_decorationRemovalUnit};
    RemovalRun(commandName, removal).Run();
}

void RemoveFonts(std::u16string_view commandName) {
    const Removal removal{kFontFlags, 847, [](RecordElements&) {}, &g_fontRemovalUnit};
    RemovalRun(commandName, removal).Run();
}

void DecoDelProcedure(kelto::CMacroArgs& args, CMacroValue&) { RemoveDecorations(TextOf(*args.GetItem(0))); }

void DelFntProcedure(kelto::CMacroArgs& args, CMacroValue&) { RemoveFonts(TextOf(*args.GetItem(0))); }

}  // namespace klib
