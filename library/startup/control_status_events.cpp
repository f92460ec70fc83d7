/*
 * Passes status events of the document control on to the library and the host's status bar. The
 * progress and unknown-tag handlers find the bar's Controls collection, then a named slot in it,
 * and set properties on what they find. The small helpers accept null objects and hand null or 0
 * on, so a chain of lookups needs no check at each link and a missing slot turns later property
 * writes into no-ops. The cursor handler instead answers through a library procedure and the
 * WorkPlace object.
 */
#include "library/startup/control_status_events.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kProgressLeft = -1;
constexpr int32_t kProgressWidth = 107;
constexpr int32_t kProgressLinkSpace = 5;

// Follows a reference first, then returns null for a value that holds no object, so callers can
// test the pointer alone.
plat::ComPtr<kelto::CDispatchPart> ObjectOfValue(const CMacroValue& value) {
    const CMacroValue& resolved = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(resolved, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(resolved.GetObject()));
}

// Takes a null object so that lookups can be chained: a missing StatusBar gives null Controls
// without a separate test.
plat::ComPtr<kelto::CDispatchPart> Member(kelto::CDispatchPart* object, const char16_t* name) {
    CMacroValue value;
    if (!object || !GetPropertyByName(*object, name, value)) return {};
    return ObjectOfValue(value);
}

plat::ComPtr<kelto::CDispatchPart> StatusControls() {
    const plat::ComPtr<kelto::CDispatchPart> bar = GetGlobalObject(u"StatusBar");
    return Member(bar.Get(), u"Controls");
}

// The slot of that name; null when the status bar has none (a failed lookup counts as none).
plat::ComPtr<kelto::CDispatchPart> Slot(kelto::CDispatchPart& controls, const char16_t* name) {
    CMacroValue slot;
    try {
        CallDefaultMember(controls, slot, CMacroArgSpec().SetWide(name));
    } catch (const kelto::CMacroException& error) {
        // The not-implemented error is passed on so that it is not mistaken for an absent slot.
        // Other macro errors are cleared and reported as null, which lets OnProgressEvent go on to
        // create the slot.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return {};
    }
    return ObjectOfValue(slot);
}

// A missing object or property reads as 0.
int32_t LongMember(kelto::CDispatchPart* object, const char16_t* name) {
    CMacroValue value;
    if (!object || !GetPropertyByName(*object, name, value)) return 0;
    return kelto::Dereferenced(value).ToLong();
}

// Ignores a null object and a failed write, so one unsupported property does not stop those set
// after it.
void Put(kelto::CDispatchPart* object, const char16_t* name, const CMacroArgSpec& value) {
    if (object) static_cast<void>(PutPropertyByName(*object, name, value));
}

// Takes its vertical place from the InputMode slot, inset by one unit at top and bottom: Top 2 and
// Height 20 give 3 and 18. If the insertion yields no object, the slot is null, the property
// writes do nothing and the caller receives null.
plat::ComPtr<kelto::CDispatchPart> MakeProgressSlot(kelto::CDispatchPart& controls) {
    const plat::ComPtr<kelto::CDispatchPart> inputMode = Slot(controls, u"InputMode");
    const int32_t top = LongMember(inputMode.Get(), u"Top") + 1;
    const int32_t height = LongMember(inputMode.Get(), u"Height") - 2;
    CMacroValue made;
    static_cast<void>(CallMethodByName(controls, u"InsertAfter", &made, CMacroArgSpec().SetWide(u"VL.MeterCtrl.1"),
                                       CMacroArgSpec().SetWide(u"Progress"), CMacroArgSpec().SetWide(u" "),
                                       CMacroArgSpec().SetLong(kProgressLeft), CMacroArgSpec().SetLong(top),
                                       CMacroArgSpec().SetLong(kProgressWidth), CMacroArgSpec().SetLong(height),
                                       CMacroArgSpec().SetWide(u"Guidance2")));
    plat::ComPtr<kelto::CDispatchPart> slot = ObjectOfValue(made);
    Put(slot.Get(), u"Visible", CMacroArgSpec().SetBool(1));
    Put(slot.Get(), u"BorderStyle", CMacroArgSpec().SetLong(0));
    Put(slot.Get(), u"Link", CMacroArgSpec().SetLong(1));
    Put(slot.Get(), u"LinkSpace", CMacroArgSpec().SetLong(kProgressLinkSpace));
    Put(slot.Get(), u"VariableSize", CMacroArgSpec().SetBool(0));
    return slot;
}

}  // namespace

void OnMoveCursorStatusChanged(int32_t state) {
    // The result is the reverse of the state: state 0 gives 1, and any other state gives 0.
    CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(state != 0 ? 0 : 1));
    if (const plat::ComPtr<kelto::CDispatchPart> workPlace = GetGlobalObject(u"WorkPlace")) {
        static_cast<void>(PutPropertyByName(*workPlace, u"Revolve", CMacroArgSpec().SetLong(state)));
    }
}

// Repeated kind 1 events reuse the slot found by name, so the meter is made on the first one and
// then only updated. After kind 0 removes it, the next kind 1 event makes it again.
void OnProgressEvent(int32_t kind, int32_t value) {
    const plat::ComPtr<kelto::CDispatchPart> controls = StatusControls();
    if (!controls) return;
    if (kind == 1) {
        plat::ComPtr<kelto::CDispatchPart> slot = Slot(*controls, u"Progress");
        if (!slot) slot = MakeProgressSlot(*controls);
        // The slot is only the holder in the status bar; the meter's own settings and value belong
        // to the object behind its Control property.
        const plat::ComPtr<kelto::CDispatchPart> meter = Member(slot.Get(), u"Control");
        Put(meter.Get(), u"Appearance", CMacroArgSpec().SetLong(1));
        Put(meter.Get(), u"BorderStyle", CMacroArgSpec().SetLong(0));
        Put(meter.Get(), u"DrawPercentage", CMacroArgSpec().SetBool(0));
        Put(meter.Get(), u"Value", CMacroArgSpec().SetLong(value));
    } else if (kind == 0) {
        // The outcome of the removal is ignored, so a kind 0 event without a preceding kind 1 does
        // no harm and the bar is still refreshed.
        static_cast<void>(CallMethodByName(*controls, u"Remove", nullptr, CMacroArgSpec().SetWide(u"Progress")));
        if (const plat::ComPtr<kelto::CDispatchPart> bar = GetGlobalObject(u"StatusBar")) {
            static_cast<void>(CallMethodByName(*bar, u"Refresh", nullptr));
        }
    }
}

void OnCursorOnUnknownTag(std::u16string_view text) {
    const plat::ComPtr<kelto::CDispatchPart> controls = StatusControls();
    if (!controls) return;
    const plat::ComPtr<kelto::CDispatchPart> slot = Slot(*controls, u"VL_MENU_HELP");
    // A string view need not end in a null character, but SetWide gets a plain pointer. The copy
    // supplies the terminator and has to live until the caption is set.
    const std::u16string held(text);
    Put(slot.Get(), u"Caption", CMacroArgSpec().SetWide(held.c_str()));
    Put(slot.Get(), u"Visible", CMacroArgSpec().SetBool(1));
}

}  // namespace klib
