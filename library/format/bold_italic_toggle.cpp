/*
 * Negates bold or italic, over the marked ranges if there are some and otherwise in the input
 * style. A Switched entry names the style property and the two command numbers to record, so one
 * run serves both settings. Steps chooses between the two targets; SwitchRanges settles one new
 * value for the ranges before it writes to them. The members waitShown_ and window_ note how far
 * SwitchRanges got, and CleanUp goes by them after an error.
 */
#include "library/format/bold_italic_toggle.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/control_error_display.h"
#include "library/format/decoration_tables.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Put into the Lump property of the ranges while several are changed; 0 ends the lump.
constexpr int32_t kSwitchLump = 2;

struct Switched {
    const char16_t* member;
    int32_t rangesRecorded;
    int32_t inputRecorded;
};
constexpr Switched kBold{u"Bold", 792, 649};
constexpr Switched kItalic{u"Italic", 823, 651};

// An empty value counts as off, so the toggle that follows turns the setting on.
bool ReadOn(kelto::CDispatchPart& style, const char16_t* member) {
    CMacroValue value;
    RequireMember(GetPropertyByName(style, member, value));
    const CMacroValue& read = kelto::Dereferenced(value);
    return !kelto::IsEmptyValue(read) && read.ToBool();
}

// The element number depends on the target: 2 over ranges, 1 for the input style. The setting is
// recorded as a long, 1 or 0, not as a Boolean.
void Record(int32_t command, int32_t element, bool on) {
    if (!IsRecording()) return;
    RecordElements record;
    record.Long(element, on ? 1 : 0);
    RecordStatement(command, record.Array());
}

class BoldItalicRun {
public:
    BoldItalicRun(std::u16string_view commandName, const Switched& switched)
        : name_(commandName), switched_(switched), ranges_(RequireGlobal(u"Ranges")),
          cursor_(RequireGlobal(u"Cursor")) {}

    void Run() {
        // After an error the range mode and the command history stay as they are.
        static_cast<void>(RunShowingControlError([&] { Steps(); }, [&] { CleanUp(); }));
    }

private:
    void Steps() {
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        const DispatchPtr inputStyle = RequireObjectProperty(*RequireGlobal(u"EditSetup"), u"InputStyle");
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        if (marked > 0) {
            // The check turns a plain selection into a range; its answer is not needed.
            static_cast<void>(CheckMarkedRanges(1, kAttributeCommandType));
            // With an empty range the switch is skipped, but the range mode is still ended and the
            // command name hidden.
            if (!EmptyRangeMarked()) SwitchRanges(marked);
            EndRangeMode();
        } else {
            const bool on = !ReadOn(*inputStyle, switched_.member);
            PutBoolProperty(*inputStyle, switched_.member, on);
            Record(switched_.inputRecorded, 1, on);
        }
        CallProcedure(u"HideComHistory", nullptr);
    }

    void SwitchRanges(int32_t marked) {
        CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
        // Set after the guidance is up, so that CleanUp hides it only if it was shown.
        waitShown_ = true;
        const DispatchPtr waitCursor = CreateWaitCursor();
        bool on = false;
        // A single range is written once, so neither the redraw nor the lump is touched.
        if (marked < 2) {
            const DispatchPtr style = RangeCharStyle(*ranges_, 1);
            on = !ReadOn(*style, switched_.member);
            PutBoolProperty(*style, switched_.member, on);
        } else {
            window_ = RequireGlobal(u"Window");
            RequireMember(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(0)));
            RequireMember(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(kSwitchLump)));
            const int32_t count = RequireLongProperty(*ranges_, u"Count");
            // Stops at the first range where the setting is off. Ranges on, on, off give true at
            // the third and all three are switched on; on, on, on leave false and all are switched
            // off. This has to finish before the writing loop, which changes the values read here.
            for (int32_t i = 1; i <= count && !on; ++i) on = !ReadOn(*RangeCharStyle(*ranges_, i), switched_.member);
            for (int32_t i = 1; i <= count; ++i) PutBoolProperty(*RangeCharStyle(*ranges_, i), switched_.member, on);
            // Undone in reverse order: the lump is closed while the redraw is still off.
            RequireMember(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(0)));
            RequireMember(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
        }
        Record(switched_.rangesRecorded, 2, on);
        // Cleared before the call, so a failure inside it does not make CleanUp hide the guidance
        // a second time.
        waitShown_ = false;
        CallProcedure(u"HideWaitGuidance", nullptr);
        RefreshAttributeControls();
    }

    // The results of the two property writes are dropped, so a failed lump reset does not keep the
    // redraw from being turned on. The lump is reset even if it was not opened. A null window_
    // means that the branch for several ranges was not reached and the redraw was left alone.
    void CleanUp() {
        if (waitShown_) CallProcedure(u"HideWaitGuidance", nullptr);
        static_cast<void>(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(0)));
        if (window_) static_cast<void>(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
    }

    std::u16string_view name_;
    const Switched& switched_;
    DispatchPtr ranges_;
    DispatchPtr cursor_;
    DispatchPtr window_;
    bool waitShown_ = false;
};

}  // namespace

void ToggleBoldOrItalic(std::u16string_view commandName, int32_t which) {
    // Raised before the run is built, so this error goes to the caller instead of being shown by
    // Run.
    if (which != 1 && which != 2) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    BoldItalicRun(commandName, which == 1 ? kBold : kItalic).Run();
}

void BolItaInProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ToggleBoldOrItalic(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong());
}

}  // namespace klib
