/*
 * Keeps the toolbox buttons, the right-hand status slot and the captions of F6 and F9 in step with
 * ruled-line mode. Button states and most hints are derived afresh from the properties of the
 * current drawing or line/column object, so callers must update that object first. Nothing is
 * cached here; texts and button changes go out through the host's macro procedures and its
 * StatusBar object.
 */
#include "library/keisenmode/keisen_mode_guidance.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "library/startup/function_key_row.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Positions 0-4: drawing operations 1-5 in execution mode 1; 5, 6: lines in mode 1, 2; 7, 8:
// columns in mode 1, 2; 9: a drawing operation in another mode.
constexpr int32_t kStateButtons[] = {385, 386, 387, 388, 389, 392, 393, 395, 396, 817};
// The state buttons plus 384, which is pressed when a drawing object is created. KeisenBtnStateSet
// leaves 384 alone; only the full reset releases it.
constexpr int32_t kResetButtons[] = {384, 385, 386, 387, 388, 389, 392, 393, 395, 396, 817};
constexpr const char16_t* kModeSlots[] = {u"FUNC2_2", u"FUNC2_1", u"FUNC2_COL", u"LINE", u"Kei_5", u"Kei_4",
                                          u"Kei_3",   u"Kei_LCO", u"Kei_2",     u"Kei_1", u"RIGHT"};
// Used as the execution mode when there is no drawing object. As it differs from 1, the Delete
// hint is left out.
constexpr int32_t kNoDrawingObject = 100;
constexpr const char16_t* kDeleteHint = u"Delete:消す";

void ShowRight(const std::u16string& text) {
    CMacroValue value;
    SetTextValue(value, text);
    CallProcedure(u"DISPLAYMODE_RIGHT", nullptr, CMacroArgSpec().SetValueRef(&value));
}

// Looks the key up through the default member of Keys. A missing Keys object, an empty answer or a
// macro error all count as not assigned.
bool IsKeyAssigned(const char16_t* name) {
    const KeisenObject keys = GetGlobalObject(u"Keys");
    if (!keys) return false;
    try {
        CMacroValue key;
        CallDefaultMember(*keys, key, CMacroArgSpec().SetWide(name));
        return static_cast<bool>(ObjectOf(key));
    } catch (const kelto::CMacroException& error) {
        // A call that is not implemented is passed on to the caller; other errors are cleared and
        // mean that the key has no assignment.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

// The plain caption of function key `key` set, its other captions kept.
void SetPlainCaption(int32_t key, const char16_t* name, const std::u16string& caption) {
    // An unassigned key keeps its present captions.
    if (!IsKeyAssigned(name)) return;
    // SetFunctionKeyCaption takes all four captions at once, so the present ones are read first
    // and entries 1 to 3 are handed back unchanged.
    const auto captions = FunctionKeyCaptions(key);
    CMacroValue values[4];
    SetTextValue(values[0], caption);
    for (int i = 1; i < 4; ++i) SetTextValue(values[i], captions[static_cast<size_t>(i)]);
    CallOnGlobal(u"StatusBar", u"SetFunctionKeyCaption", nullptr, CMacroArgSpec().SetValueRef(&values[0]),
                 CMacroArgSpec().SetValueRef(&values[1]), CMacroArgSpec().SetValueRef(&values[2]),
                 CMacroArgSpec().SetValueRef(&values[3]), CMacroArgSpec().SetLong(key), CMacroArgSpec().SetLong(10));
}

// KeisenStatusChanged passes true for status 0 or 2 and false for status 1, so "列位置" appears
// together with the idle hint and is blank while an operation runs.
void SetKeisenF9Caption(bool running) { SetPlainCaption(9, u"{F9}", running ? u"列位置" : u""); }

// The digits and a minus sign are plain ASCII, so each char can be widened to one UTF-16 unit.
std::u16string DecimalDigits(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A null object counts as a flag that is off.
bool MakeFlag(const KeisenObject& make, const char16_t* member) { return make && LongMemberOf(*make, member) != 0; }

}  // namespace

// Releases every state button, then presses at most one. A drawing operation 3 in mode 1 gives
// position 2, button 387; in any other mode it gives position 9, button 817. The drawing object is
// looked at first, the line/column object only when the control reports no drawing object.
void KeisenBtnStateSet() {
    for (const int32_t id : kStateButtons) SetToolButton(id, false);
    if (KeisenMakeExists()) {
        const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
        if (!make) return;
        const int32_t operation = LongMemberOf(*make, u"Operation");
        const int32_t position = LongMemberOf(*make, u"ExecMode") == 1 ? operation - 1 : 9;
        if (position >= 0 && position <= 9) SetToolButton(kStateButtons[position], true);
    } else if (KeisenModifyExists()) {
        const KeisenObject modify = WindowKeisenObject(kKeisenModifyProperty);
        if (!modify) return;
        const int32_t operation = LongMemberOf(*modify, u"Operation");
        if (operation != 1 && operation != 2) return;
        // The offset turns modes 1 and 2 into positions 5 and 6 for lines, 7 and 8 for columns: a
        // column operation in mode 1 gives 1 + 6 = 7, button 395.
        const int32_t position = LongMemberOf(*modify, u"ExecMode") + (operation == 1 ? 4 : 6);
        if (position >= 5 && position <= 8) SetToolButton(kStateButtons[position], true);
    }
}

void ToolButtonReset() {
    for (const int32_t id : kResetButtons) SetToolButton(id, false);
}

void ShowKeisenOperationHint(int32_t flag, int32_t operation) {
    const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    const int32_t execMode = make ? LongMemberOf(*make, u"ExecMode") : kNoDrawingObject;
    // Delete is offered only in execution mode 1.
    const bool deletable = execMode == 1;
    if (flag == 0) {
        ShowRight(operation == 4 && MakeFlag(make, u"StartArrow") ? u"" : u" ");
        return;
    }
    std::u16string text;
    switch (operation) {
        case 1:
            text = u" Tab:中罫 ";
            if (deletable) {
                text += kDeleteHint;
                // The Ctrl hint goes in front, and only while round corners are off: in mode 1 the
                // text is then "Ctrl:面取 Tab:中罫 Delete:消す".
                if (!MakeFlag(make, u"RoundCorner")) text = u"Ctrl:面取" + text;
            }
            break;
        case 2:
        case 5: text = deletable ? kDeleteHint : u""; break;
        case 3:
            text = u"Tab:ﾌﾞﾚｽ ";
            if (deletable) text += kDeleteHint;
            break;
        case 4:
            text = MakeFlag(make, u"EndArrow") ? u" " : u"  ";
            if (deletable) text += kDeleteHint;
            break;
        // An unknown operation leaves the slot as it is.
        default: return;
    }
    ShowRight(text);
}

// Status 0 and 2 are treated alike as idle, 1 as running; any other status changes neither the
// hint nor the caption.
void KeisenStatusChanged(int32_t status, int32_t operation) {
    if (status == 0 || status == 2) {
        ShowKeisenOperationHint(0, operation);
        SetKeisenF9Caption(true);
    } else if (status == 1) {
        ShowKeisenOperationHint(1, operation);
        SetKeisenF9Caption(false);
    }
}

// A nonzero size is shown with its unit, so size 3 reads "3行" for direction 1 and "3列" for any
// other direction. The captions of F6 and F9 are blanked meanwhile, and size 0 brings them back.
void KeisenModifyGuidance(int32_t direction, int32_t size) {
    if (size != 0) {
        ShowRight(DecimalDigits(size) + (direction == 1 ? u"行" : u"列"));
    } else {
        ShowRight(u" ");
    }
    SetPlainCaption(6, u"{F6}", size != 0 ? u"" : u"挿・削");
    SetPlainCaption(9, u"{F9}", size != 0 ? u"" : u"列位置");
}

void HideKeisenStatusSlots() {
    for (const char16_t* slot : kModeSlots) {
        CMacroValue name;
        SetTextValue(name, slot);
        CallProcedure(u"HIDEMODE", nullptr, CMacroArgSpec().SetValueRef(&name));
    }
}

void KeisenBtnStateSetProcedure(kelto::CMacroArgs&, CMacroValue&) { KeisenBtnStateSet(); }
void ToolButtonResetProcedure(kelto::CMacroArgs&, CMacroValue&) { ToolButtonReset(); }

void KeisenStatusChangedProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    KeisenStatusChanged(LongArgumentAt(args, 0), LongArgumentAt(args, 1));
}

void KeisenModifyGuidanceProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    KeisenModifyGuidance(LongArgumentAt(args, 0), LongArgumentAt(args, 1));
}

}  // namespace klib
