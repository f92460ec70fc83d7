/*
 * Settles the ranges, then shows the dialog, then applies its saved values as one group. Steps
 * drives this order and keeps neutral_ and selecting_ in step with the host, so that the handler
 * in Run knows what to put back when a step raises.
 */
#include "library/format/line_length_command.h"

#include <cstdint>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/spacing_appliers.h"
#include "library/format/spacing_commands.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kLineLengthDialog = u"行文字";
constexpr int32_t kLineLengthRangeUnit = 3;
constexpr int32_t kOneRangeEmptyCheck = 2;

class LineLengthRun {
public:
    explicit LineLengthRun(std::u16string_view commandName)
        : name_(commandName), ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")) {}

    void Run() {
        try {
            Steps();
        } catch (...) {
            PutBackAfterSpacingFailure(window_.Get(), *ranges_, neutral_, selecting_);
            throw;
        }
    }

private:
    void Steps() {
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name_.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        // Set before the range checks, so a failure inside them is handled as one during a
        // selection. It is cleared just before EndRangeMode.
        selecting_ = true;
        int32_t answer = 0;
        bool cancelled = false;
        if (marked > 0) {
            answer = CheckMarkedRanges(kLineLengthRangeUnit, 0);
            // Several ranges are tested by the refusal prompt, a single one by the empty-range
            // check. Either can stop the command even if the answer above was kRangesStand.
            cancelled = marked > 1 ? ShowRefusalOverRanges(*ranges_, true) != 0 : EmptyRangeMarked(kOneRangeEmptyCheck);
        } else {
            answer = SelectRangesFromNothing(kLineLengthRangeUnit, 0, false);
        }
        if (!cancelled && answer == kRangesStand) DialogAndApply();
        selecting_ = false;
        EndRangeMode();
        CallProcedure(u"HideComHistory", nullptr);
    }

    void DialogAndApply() {
        // Fetched this late because earlier steps do not need it. Until then window_ is null, and
        // the failure handler is passed that null pointer.
        window_ = RequireGlobal(u"Window");
        SetNeutralMode(*window_, 1);
        neutral_ = true;
        if (OpenDialog(kLineLengthDialog) == kDialogConfirmed) {
            CMacroValue data;
            GetDialogData(kLineLengthDialog, data);
            ApplyGrouped(*window_, *ranges_, true, [&] { ApplyLineLengthValues(data); });
        }
        SetNeutralMode(*window_, 0);
        // Cleared after the mode is reset, so if the reset itself raises, the handler still sees
        // the window as neutral.
        neutral_ = false;
    }

    const std::u16string name_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    plat::ComPtr<kelto::CDispatchPart> window_;
    bool neutral_ = false;
    bool selecting_ = false;
};

}  // namespace

void LineLength(std::u16string_view commandName) { LineLengthRun(commandName).Run(); }

void LineLengthProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    LineLength(TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

}  // namespace klib
