/*
 * Finds a status bar gadget by name in the host's Controls and writes its caption, colours, border
 * and visibility through late-bound members. The gadget is looked up anew on each call through
 * StatusBarSlot, so no pointer to one is kept. ShowStatusBarSlot and HideStatusBarSlot obey the
 * deactivation hold, whereas SetStatusBarSlotVisible and RefreshStatusBar do not. None of the
 * writers applies PassesDisplayTest; callers that want quiet ask it first.
 */
#include "library/commands/status_slots.h"

#include <string>

#include "library/commands/host_calls.h"
#include "library/commands/window_activation.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_box_state.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

constexpr int32_t kFlatBorder = 0;
constexpr int32_t kFramedBorder = 3;

// The text slots that a hide also blanks and makes flat in the bar's colours.
bool IsFramedTextSlot(std::u16string_view name) {
    return name == u"Guidance" || name == u"Guidance2" || name == u"RIGHT" || name == u"ComHistory";
}

int32_t PaleYellow() {
    CMacroValue colour;
    CallProcedure(u"RGB", &colour, CMacroArgSpec().SetLong(255), CMacroArgSpec().SetLong(255),
                  CMacroArgSpec().SetLong(204));
    return kelto::Dereferenced(colour).ToLong();
}

// Ambient colours for kAmbientColor, else `color` put into `member` of `target`.
void SetSlotColour(CDispatchPart& slot, CDispatchPart& target, const char16_t* member, int32_t color) {
    // Ambient is always set on the gadget, even when the colour goes elsewhere: for LINE and
    // PATTERN the target is the embedded sample.
    if (color == kAmbientColor) {
        PutBoolMember(slot, u"Ambient", true);
        return;
    }
    PutBoolMember(slot, u"Ambient", false);
    PutLongMember(target, member, color);
}

}  // namespace

bool PassesDisplayTest() {
    // Forcing messages lifts only the macro test; during a document object call the answer is
    // still false.
    if (!IsForceShowMessages() && MacroExecuting()) return false;
    return !IsInDocumentObjectCall();
}

DispatchPtr StatusBarSlot(std::u16string_view name) {
    const DispatchPtr statusBar = GetGlobalObject(u"StatusBar");
    const DispatchPtr controls = statusBar ? ObjectMemberOf(*statusBar, u"Controls") : nullptr;
    if (!controls) return nullptr;
    const std::u16string held(name);
    CMacroValue slot;
    CallDefaultMember(*controls, slot, CMacroArgSpec().SetWide(held.c_str()));
    return ObjectOf(slot);
}

void ShowStatusBarSlot(std::u16string_view name, const CMacroValue& value, int32_t color) {
    if (DeactivationHold()) return;
    const DispatchPtr slot = StatusBarSlot(name);
    if (!slot) return;
    const CMacroValue& shown = kelto::Dereferenced(value);
    if (name == u"LINE" || name == u"PATTERN") {
        if (const DispatchPtr sample = ObjectMemberOf(*slot, u"Control")) {
            // One number drives both members: value 3 puts LineStyle 3 and PatternType 3,
            // whichever of the two slots is written.
            const int32_t kind = shown.ToLong();
            PutLongMember(*sample, u"LineStyle", kind);
            PutLongMember(*sample, u"PatternType", kind);
            SetSlotColour(*slot, *sample, u"COLOR", color);
        }
    } else if (name == u"FUNC2_COL") {
        PutTextMember(*slot, u"Caption", TextOf(shown));
        SetSlotColour(*slot, *slot, u"ForeColor", color);
    } else if (name == u"Guidance" || name == u"Guidance2" || name == u"RIGHT") {
        const std::u16string text = TextOf(shown);
        PutTextMember(*slot, u"Caption", text);
        // Only a caption of exactly one blank takes the flat look; an empty text or two blanks
        // still get the framed ground. The colour argument plays no part for these three slots.
        if (text == u" ") {
            PutBoolMember(*slot, u"Ambient", true);
            PutLongMember(*slot, u"BorderStyle", kFlatBorder);
        } else {
            const int32_t ground = PaleYellow();
            PutBoolMember(*slot, u"Ambient", false);
            PutLongMember(*slot, u"BackColor", ground);
            PutLongMember(*slot, u"BorderStyle", kFramedBorder);
        }
    } else {
        PutTextMember(*slot, u"Caption", TextOf(shown));
    }
    // Shown last, once caption and colours are in place, so that a hidden slot does not appear
    // with its old text.
    PutBoolMember(*slot, u"Visible", true);
}

// The ambient colour passed on matters only to the slots that read a colour; plain and framed text
// slots ignore it.
void ShowStatusBarSlot(std::u16string_view name, std::u16string_view text) {
    CMacroValue value;
    SetTextValue(value, text);
    ShowStatusBarSlot(name, value, kAmbientColor);
}

void HideStatusBarSlot(std::u16string_view name) {
    if (DeactivationHold()) return;
    const DispatchPtr slot = StatusBarSlot(name);
    if (!slot) return;
    // Hidden before the reset, so that the change to a flat, blank slot is not seen. The blank
    // written below is the same single space that ShowStatusBarSlot treats as flat.
    PutBoolMember(*slot, u"Visible", false);
    if (!IsFramedTextSlot(name)) return;
    PutBoolMember(*slot, u"Ambient", true);
    PutLongMember(*slot, u"BorderStyle", kFlatBorder);
    PutTextMember(*slot, u"Caption", u" ");
}

void SetStatusBarSlotVisible(std::u16string_view name, bool visible) {
    if (const DispatchPtr slot = StatusBarSlot(name)) PutBoolMember(*slot, u"Visible", visible);
}

// False for a missing slot as well, so the answer does not tell a hidden slot from an absent one.
bool IsStatusBarSlotVisible(std::u16string_view name) {
    const DispatchPtr slot = StatusBarSlot(name);
    return slot && BoolMemberOf(*slot, u"Visible");
}

void RefreshStatusBar() {
    if (const DispatchPtr statusBar = GetGlobalObject(u"StatusBar")) {
        static_cast<void>(CallMethodByName(*statusBar, u"Refresh", nullptr));
    }
}

}  // namespace klib
