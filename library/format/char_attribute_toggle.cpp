/*
 * Switches one character attribute on or off, on the marked ranges or, when nothing is marked, on
 * the input style. ToggleCharAttribute gates the command, counts the ranges and reads the saved
 * value and colour, then hands over to RangeToggle or ToggleInputStyle. Both read the present
 * state before changing it, because it picks the direction and is needed again for the recorded
 * statement. Recording follows the change, so a change that throws leaves no statement.
 * RangeToggle keeps in its members what its clean-up has to put back.
 */
#include "library/format/char_attribute_toggle.h"

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/char_style_helpers.h"
#include "library/format/control_error_display.h"
#include "library/format/decoration_tables.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/menus/macro_buttons.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The lump of the ranges while a toggle works over several.
constexpr int32_t kToggleLump = 1;
// The cancelled colour of an input-style record.
constexpr char16_t kNoColourText[] = u"R0G0B0";
// The input-style record's groups: colour at element 1, at element 2 (lines, border, pattern),
// at element 13 (shadow).
constexpr int32_t kShadowInputIndex = 12;
constexpr int32_t kShadowColourElement = 13;
constexpr int32_t kRotateInputIndex = 10;

// A colour of -1 means none is given; the two recorders then leave the colour element out.
struct Settings {
    int32_t value = -1;
    int32_t colour = -1;
};

// The statement of a toggle on ranges.
void RecordRangeToggle(int32_t id, bool set, const Settings& settings) {
    int32_t code = 0;
    int32_t kind = 0;
    DecorationRecordCode(id, code, kind);
    if (code == 0) return;
    RecordElements record;
    const bool coloured = settings.colour != -1;
    if (!set) {
        // Switching off writes just the flag, as 0, at the element that holds 1 when switching on:
        // 2 for kind 2, 3 for the rest.
        if (kind == 2) {
            record.Long(2, 0);
        } else {
            record.Long(3, 0);
        }
    } else if (kind == 2) {
        if (coloured) record.Text(1, ColourText(settings.colour));
        record.Long(2, 1);
    } else if (kind == 4 || kind == 5) {
        // A pattern over 100 is recorded less 100; shading and rotation as 100 with the value at 4.
        if (kind == 4 && settings.value > 100) {
            record.Long(1, settings.value - 100);
        } else {
            // Kind 4 with a value up to 100 also lands here: 80 gives 100 at element 1 and 80 at
            // element 4, while 150 took the branch above and gave 50 at element 1.
            record.Long(1, 100);
            record.Long(4, settings.value);
        }
        if (coloured) record.Text(2, ColourText(settings.colour));
        record.Long(3, 1);
    } else {
        record.Long(1, settings.value);
        if (coloured) record.Text(2, ColourText(settings.colour));
        record.Long(3, 1);
    }
    RecordStatement(code, record.Array());
}

// The statement of a toggle of the input style: `wasSet` the attribute before the toggle.
void RecordInputStyleToggle(int32_t id, bool wasSet, const Settings& settings) {
    int32_t n = 0;
    DecorationInputStyleIndex(id, n);
    if (n == 0) return;
    // For example n = 12 puts the colour at 13, n = 5 puts it at 2 and n = 10 puts it at 1.
    const int32_t colourElement = n == kShadowInputIndex ? kShadowColourElement : n >= 3 && n <= 7 ? 2 : 1;
    RecordElements record;
    if (wasSet) {
        record.Text(colourElement, kNoColourText);
        // With n = 1 the colour element is the attribute's own, and a 0 here would overwrite the
        // cancelled colour just written.
        if (n != colourElement) record.Long(n, 0);
    } else {
        if (settings.colour != -1) record.Text(colourElement, ColourText(settings.colour));
        if (colourElement == 2 || n == kRotateInputIndex) {
            record.Long(n, settings.value);
        } else if (n != 1) {
            record.Long(n, 1);
        }
    }
    RecordStatement(kInputStyleToggleRecord, record.Array());
}

void ToggleInputStyle(int32_t id, const Settings& settings) {
    const DispatchPtr inputStyle = RequireObjectProperty(*RequireGlobal(u"EditSetUp"), u"InputStyle");
    // Read before the change, since the recorder below needs the earlier state.
    const bool wasSet = IsCharAttributeSet(*inputStyle, id, 0) == 1;
    if (wasSet) {
        CancelInputStyleAttribute(*inputStyle, id);
    } else {
        SetInputStyleAttribute(*inputStyle, id, settings.value, settings.colour);
    }
    if (IsRecording()) RecordInputStyleToggle(id, wasSet, settings);
}

class RangeToggle {
public:
    RangeToggle(int32_t id, int32_t marked, const Settings& settings)
        : id_(id), marked_(marked), settings_(settings), ranges_(RequireGlobal(u"Ranges")) {}

    void Run() {
        // After an error, shown, the range mode stays as it is.
        static_cast<void>(RunShowingControlError(
            [&] {
                QueryDecorationRange();
                // An empty range skips the toggle, but the range mode is still ended.
                if (!EmptyRangeMarked(1)) Toggle();
                EndRangeMode();
            },
            [&] { CleanUp(); }));
    }

private:
    void Toggle() {
        CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
        waitShown_ = true;
        const DispatchPtr waitCursor = CreateWaitCursor();
        if (marked_ > 1) {
            RequireMember(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(kToggleLump)));
            // A filled window_ also tells CleanUp that redraw needs restoring, so it is set before
            // redraw goes off.
            window_ = RequireGlobal(u"Window");
            RequireMember(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(0)));
        }
        const int32_t count = RequireLongProperty(*ranges_, u"Count");
        bool set = false;
        // The search stops at the first range that answers 0; other answers count as having the
        // attribute. If the second of three ranges lacks it, all three are set. The decision must
        // be complete before the loop below changes the first range.
        for (int32_t i = 1; i <= count && !set; ++i) set = IsCharAttributeSet(*RangeCharStyle(*ranges_, i), id_, 1) == 0;
        for (int32_t i = 1; i <= count; ++i) {
            const DispatchPtr style = RangeCharStyle(*ranges_, i);
            if (set) {
                SetCharAttributeOnRange(*style, id_, settings_.value, settings_.colour);
            } else {
                CancelCharAttributeOnRange(*style, id_);
            }
        }
        if (IsRecording()) RecordRangeToggle(id_, set, settings_);
        if (window_) {
            RequireMember(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
            RequireMember(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(0)));
            // Emptied after both puts succeed, so a failure in either leaves CleanUp to try them
            // again.
            window_ = nullptr;
        }
        // Cleared before the call, so that an error while hiding does not make CleanUp hide the
        // message a second time.
        waitShown_ = false;
        CallProcedure(u"HideWaitGuidance", nullptr);
        RefreshAttributeControls();
    }

    // Put results are dropped here so that one failed property does not keep the next from being
    // restored. The lump is reset even without window_, because fetching the window can fail after
    // the lump was set.
    void CleanUp() {
        if (waitShown_) CallProcedure(u"HideWaitGuidance", nullptr);
        if (window_) static_cast<void>(PutPropertyByName(*window_, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
        static_cast<void>(PutPropertyByName(*ranges_, u"Lump", CMacroArgSpec().SetShort(0)));
    }

    int32_t id_;
    int32_t marked_;
    Settings settings_;
    DispatchPtr ranges_;
    DispatchPtr window_;
    bool waitShown_ = false;
};

}  // namespace

void ToggleCharAttribute(int32_t id) {
    std::u16string name;
    if (!GetCommandNameIfEnabled(id, name)) return;
    CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name.c_str()));
    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    // A plain selection counts as one more range: two marked ranges and a selection give 3, a
    // selection alone gives 1.
    const int32_t marked = GetObjectCount(*ranges) + (IsCursorSelectRange() ? 1 : 0);
    Settings settings;
    ReadDecorationDialogValues(id, settings.value, settings.colour);
    if (marked == 0) {
        // The error was shown; the command history is hidden as usual.
        static_cast<void>(RunShowingControlError([&] { ToggleInputStyle(id, settings); }));
    } else {
        RangeToggle(id, marked, settings).Run();
    }
    CallProcedure(u"HideComHistory", nullptr);
}

void RunWButtonCharStyle(kelto::CDispatchPart& button) { ToggleCharAttribute(WButtonCommandId(button)); }

}  // namespace klib
