/*
 * Routes a document window's event to the code that handles it. OnWindowsDelegate wraps the macro
 * arguments in an EventCall and hands it to Dispatch, which tries the events with code of their
 * own first and then the table kBranches. A table row names a procedure and a letter pattern;
 * Specs turns the pattern into argument specs by reading the event's values in order, and
 * RunProcedureWith calls the procedure by name. The EventCall owns the values and strings it
 * reads, so it has to live until the handler returns. Values that cannot be read or converted
 * become empty, zero or false instead of stopping the event.
 */
#include "library/startup/window_events.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/chart_event_hooks.h"
#include "library/startup/control_status_events.h"
#include "library/startup/print_image.h"
#include "library/startup/required_calls.h"
#include "library/startup/window_count.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kKeyPrintImagePasses = 80;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySchoolKeisenPasses = 220;
// Has to cover the highest value index a handler reads, which is 16 in OnInputStyleChanged. The
// stores are reached with at(), so a larger index throws std::out_of_range, which the handlers for
// CMacroException do not catch.
constexpr size_t kMaxEventValues = 16;

// How a handler's arguments are made, one letter each: W the window, C the argument count, L the
// argument list; l, b, s, o, v the next value of the list as a long, bool, string, object or
// tagged value; 1 the long 1; T true.
struct Branch {
    const char16_t* event;
    const char16_t* procedure;  // null: a routine of a part not built yet
    const char* arguments;
    // With true, the event is dropped while the print image is shown, before the procedure is
    // looked at.
    bool quietInPrintImage;
};

// Dispatch takes the first row whose name matches, and only after its own comparisons, so a row
// for an event named there would not be reached. As an example of the patterns, "Wlll" passes the
// window and values 1 to 3, while "l1" passes value 1 and then the constant 1.
constexpr Branch kBranches[] = {
    {u"Load", u"ONLOADDOC", "W", false},
    {u"Unload", u"ONUNLOADDOC", "W", false},
    {u"xvlFunctionIn", u"EVENT_FUNCTIONIN", "l", true},
    {u"xvlFunctionOut", u"EVENT_FUNCTIONOUT", "l", false},
    {u"xvlGuidance", u"EVENT_GUIDANCE", "l", false},
    {u"xvlWaitGuidance", u"EVENT_WAITGUIDANCE", "l", false},
    {u"xvlOperationGuidance", u"EVENT_OPERATIONGUIDANCE", "l", false},
    {u"xvlKeisenModifyGuidance", u"KEISENMODIFYGUIDANCE", "ll", false},
    {u"xvlKeisenStatusChanged", u"KEISENSTATUSCHANGED", "ll", false},
    {u"xvlLock", u"EVENT_LOCK", "bb", false},
    {u"xvlShortcutMenuRequired", u"SHOWSHORTCUTMENU", "CL", true},
    {u"xvlPresentStyleChanged", u"DISPLAYINFORMATION_STBAR", "bbb", true},
    {u"xvlSelectFramePoint", u"ONSELECTFRAMEPOINT", "l", false},
    {u"xvlFrameRectStatusChanged", u"ONFRAMERECTSTATUSCHANGED", "l", false},
    {u"xvlActivatePane", u"EVENT_ACTIVATEPANE", "", true},
    {u"xvlBeforeDeactivatePane", u"EVENT_BEFOREDEACTIVATEPANE", "", true},
    {u"xvlRangeStatusChanged", u"EVENT_RANGESTATUSCHANGED", "ll", false},
    {u"xvlRectStatusChanged", u"NOTICERECTSTATUSCHANGED", "l", false},
    {u"xvlPointStatusChanged", u"NOTICEPOINTSTATUSCHANGED", "l", false},
    {u"xvlEnterRangeMode", u"EVENT_ENTERRANGEMODE", "l", false},
    {u"xvlRangeUnitChanged", u"EVENT_RANGEUNITCHANGED", "l1", false},
    {u"SetHostNames", u"ONSETHOSTNAMES", "ss", false},
    {u"Error", u"OnError_Window", "", false},
    {u"xvlDemandActivate", u"EVENT_DEMANDACTIVATE", "W", false},
    {u"Resize", u"EVENT_RESIZE", "Wlll", false},
    {u"xvlDrawEditModeChanged", u"EVENT_DRAWEDITMODECHANGED", "l", false},
    {u"xvlBeforeInplaceClient", u"EVENT_BEFOREINPLACECLIENT", "", false},
    {u"xvlMacroRecord", u"RECORDMACRO", "lv", false},
    {u"xvlDrawModeStart", u"FigureStartCheck2", "T", false},
    {u"xvlDrawModeEnd", u"FigureModeEnd", "T", false},
    {u"xvlMessageSlotClicked", u"EVENT_MESSAGESLOTCLICKED", "l", false},
    {u"xvlInquirePassword", nullptr, "v", false},
};

// One event call: its window, argument count and list, and the values read from the list.
class EventCall {
public:
    // window_ and list_ refer to the caller's arguments, so an EventCall must not outlive `args`.
    // Item 1, the event name, is read by OnWindowsDelegate instead.
    explicit EventCall(const kelto::CMacroArgs& args)
        : window_(*args.GetItem(0)), count_(args.GetItem(2)->ToLong()), list_(kelto::Dereferenced(*args.GetItem(3))) {}

    int32_t Count() const { return count_; }

    // args(index): the list object's default member with the index, or the element of an array
    // of values; the empty value when the list has none or cannot give it.
    const CMacroValue& Value(int32_t index) {
        // Indexes count from 1 and each has a slot of its own, so reading value 2 leaves a
        // reference to value 1 intact. Reading the same index again overwrites what an earlier
        // reference shows.
        CMacroValue& value = values_.at(static_cast<size_t>(index - 1));
        // A list that is neither an object nor an array, or an array without this key, writes
        // nothing below, so the slot must already be empty.
        value.Clear();
        try {
            if (list_.GetType() == kelto::macro_type::kObject) {
                CallDefaultMember(*RequireObject(list_), value, CMacroArgSpec().SetLong(index));
            } else if (list_.GetType() == kelto::macro_type::kArray) {
                if (const CMacroValue* element = list_.GetArray()->Find(kelto::MacroArray::Key{index})) {
                    value.Copy(*element);
                }
            }
        } catch (const kelto::CMacroException&) {
            // A value the list refuses to give is no failure of the event: the error is reset and
            // the handler sees an empty value.
            kelto::ResetMacroError();
            value.Clear();
        }
        return value;
    }
    int32_t Long(int32_t index) { return Converted(index, [](const CMacroValue& v) { return v.ToLong(); }); }
    bool Bool(int32_t index) { return Converted(index, [](const CMacroValue& v) { return v.ToBool(); }); }

    // The handler's argument specs after `pattern` (see Branch).
    std::vector<CMacroArgSpec> Specs(const char* pattern) {
        std::vector<CMacroArgSpec> specs;
        // Moves on only for letters that take a value from the list; W, C, L, 1 and T leave it
        // alone. In "lollW" the first four letters take values 1 to 4 and the W takes none.
        int32_t next = 1;
        for (const char* letter = pattern; *letter; ++letter) {
            // The reference is good only until the next emplace_back, which may move the vector's
            // elements, so it is used within this one turn of the loop.
            CMacroArgSpec& spec = specs.emplace_back();
            switch (*letter) {
                case 'W': spec.SetObject(ObjectOf(window_)); break;
                case 'C': spec.SetLong(count_); break;
                case 'L': spec.SetObject(ObjectOf(list_)); break;
                case 'l': spec.SetLong(Long(next++)); break;
                case 'b': spec.SetBool(Bool(next++) ? 1 : 0); break;
                case 's': spec.SetString(Text(next++)); break;
                case 'o': spec.SetObject(ObjectOf(Value(next++))); break;
                case 'v': {
                    // The spec is given the slot's address, not a temporary, so the slot is looked
                    // up here and then filled by Value, which returns only a const reference. The
                    // address stays good as long as this EventCall lives.
                    CMacroValue& value = values_.at(static_cast<size_t>(next - 1));
                    static_cast<void>(Value(next++));
                    spec.SetValueRef(&value);
                    break;
                }
                case '1': spec.SetLong(1); break;
                case 'T': spec.SetBool(1); break;
                // A letter that is not known still takes up a place in the argument list, with its
                // spec left as constructed.
                default: break;
            }
        }
        return specs;
    }

    CMacroArgSpec WindowSpec() const { return CMacroArgSpec().SetObject(ObjectOf(window_)); }

    // Anything but an object gives null, so a missing value reaches the handler as a null object.
    static plat::IUnknown* ObjectOf(const CMacroValue& value) {
        return value.GetType() == kelto::macro_type::kObject ? value.GetObject() : nullptr;
    }

    // Reads the value, then converts it; a failed conversion gives the result type's zero, so Long
    // answers 0 and Bool false. Value has its own handler for the reading, which is why only the
    // conversion is tried here.
    template <class Convert>
    auto Converted(int32_t index, Convert convert) -> decltype(convert(CMacroValue())) {
        const CMacroValue& value = Value(index);
        try {
            return convert(value);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
            return {};
        }
    }

    // Keeps the converted string in a slot per index, so that both strings of an "ss" pattern
    // exist side by side until the procedure has run. A value that does not convert gives an empty
    // string.
    const kelto::CMacroString& Text(int32_t index) {
        kelto::CMacroString& text = texts_.at(static_cast<size_t>(index - 1));
        text = kelto::CMacroString();
        const CMacroValue& value = Value(index);
        try {
            value.ToString(text);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
            text = kelto::CMacroString();
        }
        return text;
    }

private:
    const CMacroValue& window_;
    int32_t count_;
    const CMacroValue& list_;
    std::array<CMacroValue, kMaxEventValues> values_;
    std::array<kelto::CMacroString, kMaxEventValues> texts_;
};

// The argument list is built from pointers into `specs`, so the vector must stay unchanged until
// the call is over. The procedure's result is not asked for.
void RunProcedureWith(const char16_t* procedure, const std::vector<CMacroArgSpec>& specs) {
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    const kelto::CMacroString name = kelto::CMacroString::ConstructFromWide(procedure);
    CallProcedureV(name, nullptr, ArgSpecList(list.data(), list.size()));
}

// The window may not close while the print image is shown: the print image is left instead.
void OnQueryUnload(EventCall& call) {
    const auto pane = GetGlobalObject(u"Pane");
    CMacroValue screenType;
    if (pane && GetPropertyByName(*pane, u"ScreenType", screenType) && screenType.ToLong() == kScreenPrintImage) {
        // Closing is refused first by setting CanUnLoad to false, and only then is the command
        // run. A window without that member raises an error, so the command does not run with the
        // refusal unset.
        const auto window = RequireGlobal(u"WINDOW");
        if (!PutPropertyByName(*window, u"CanUnLoad", CMacroArgSpec().SetBool(0))) RaiseMissingMember();
        CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetWide(u"印刷ｲﾒｰｼﾞ"), CMacroArgSpec().SetLong(1));
        return;
    }
    // The event's value is used only when exactly one was sent; with a count of 0 or 2 the
    // procedure is told 1.
    const int32_t closing = call.Count() == 1 ? call.Long(1) : 1;
    CallProcedure(u"ONQUERYUNLOADDOC", nullptr, call.WindowSpec(), CMacroArgSpec().SetLong(closing));
}

bool IsKeisenBeingEdited() {
    const auto edit = GetGlobalObject(u"Edit");
    if (!edit) return false;
    // Either property being true is enough. A property that cannot be read counts as false, as
    // does a missing Edit object.
    for (const char16_t* name : {u"KeisenMakeExist", u"KeisenModifyExist"}) {
        CMacroValue exists;
        if (GetPropertyByName(*edit, name, exists) && exists.ToBool()) return true;
    }
    return false;
}

// A key that the document control did not handle goes to the key assignments, unless the print
// image or a ruled-line edit of the school editions holds it back.
void OnKeyEvent(EventCall& call) {
    const int32_t key = call.Long(1);
    // The two tests apply one after the other. Key 27 is stopped here while the print image is
    // shown, although the next test would let it pass; key 80 gets past this one but can still be
    // held by a ruled-line edit.
    if (IsPrintImageShown() && key != kKeyPrintImagePasses) return;
    if (StoredHostEdition() != host_edition::kHome && key != kKeyEscape && key != kKeySchoolKeisenPasses &&
        IsKeisenBeingEdited()) {
        return;
    }
    // The key assignments belong to the menus and toolbox, which are not built.
    RaiseNotBuilt();
}

// The control reports values 11 to 15 in another order than the status display takes them.
void OnInputStyleChanged(EventCall& call) {
    // The place in this array is the procedure's argument and the number is the event value it
    // takes: argument 11 gets value 14, argument 12 gets 15, argument 13 keeps 13, argument 14
    // gets 12 and argument 15 gets 11.
    static constexpr int32_t kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 13, 12, 11, 16};
    std::vector<CMacroArgSpec> specs;
    for (int32_t index : kOrder) specs.emplace_back().SetBool(call.Bool(index) ? 1 : 0);
    RunProcedureWith(u"DISPLAYINFORMATION_CMBBX", specs);
    RestoreScreenSettings();
}

void OnDropFiles(EventCall& call) {
    // Value 1 goes over as a long, value 2 as an object, values 3 and 4 as longs, and the window
    // comes last.
    std::vector<CMacroArgSpec> specs = call.Specs("lollW");
    RunProcedureWith(u"FILERDROPFILES", specs);
    RestoreScreenSettings();
}

// The pointer returned is borrowed from `held`, so the caller must keep `held` alive while using
// it. A value that is no object, or a null one, leaves `held` as it came in, which is null for the
// callers here.
kelto::CDispatchPart* DispatchOf(const CMacroValue& value, plat::ComPtr<kelto::CDispatchPart>& held) {
    if (value.GetType() == kelto::macro_type::kObject && value.GetObject()) {
        held = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    }
    return held.Get();
}

void OnFrameUIActiveChanged(EventCall& call) {
    const ChartEventHooks& hooks = InstalledChartEventHooks();
    // The hook is checked before any value is read, because calling an empty one is not possible;
    // a missing hook is reported as work not built.
    if (!hooks.frameActivation) RaiseNotBuilt();
    const bool active = call.Bool(1);
    plat::ComPtr<kelto::CDispatchPart> item;
    hooks.frameActivation(active, DispatchOf(call.Value(2), item));
}

void OnObjectMade(EventCall& call) {
    const ChartEventHooks& hooks = InstalledChartEventHooks();
    if (!hooks.objectMade) RaiseNotBuilt();
    plat::ComPtr<kelto::CDispatchPart> item;
    hooks.objectMade(DispatchOf(call.Value(1), item));
}

// Compares the event with the names that need code of their own, then walks the table. An event
// found in neither place ends here with nothing done and no error.
void Dispatch(std::u16string_view event, EventCall& call) {
    if (event == u"xvlFrameUIActiveChanged") return OnFrameUIActiveChanged(call);
    if (event == u"xvlOLEObjectMakeOnSuccess") return OnObjectMade(call);
    if (event == u"QueryUnload") return OnQueryUnload(call);
    if (event == u"xvlKeyEvent") return OnKeyEvent(call);
    if (event == u"xvlInputStyleChanged") {
        if (!IsPrintImageShown()) OnInputStyleChanged(call);
        return;
    }
    if (event == u"xvlDropFiles") return OnDropFiles(call);
    if (event == u"xvlMoveCursorStatusChanged") return OnMoveCursorStatusChanged(call.Long(1));
    if (event == u"xvlProgress") return OnProgressEvent(call.Long(1), call.Long(2));
    if (event == u"xvlCursorOnUnknownTag") return OnCursorOnUnknownTag(call.Text(1).View());
    for (const Branch& branch : kBranches) {
        if (event != branch.event) continue;
        // Comes before the check for a null procedure, so a quiet event raises nothing while the
        // print image is shown.
        if (branch.quietInPrintImage && IsPrintImageShown()) return;
        if (!branch.procedure) RaiseNotBuilt();
        RunProcedureWith(branch.procedure, call.Specs(branch.arguments));
        return;
    }
}

}  // namespace

void OnWindowsDelegate(kelto::CMacroArgs& args, CMacroValue&) {
    // Tested before any argument is read, so with no window open even a malformed call does
    // nothing.
    if (OpenWindowCount() == 0) return;
    kelto::CMacroString event;
    args.GetItem(1)->ToString(event);
    // Built outside the try block: an event name or argument count that cannot be converted is the
    // caller's error and is not swallowed as a handler's failure.
    EventCall call(args);
    try {
        Dispatch(event.View(), call);
    } catch (const kelto::CMacroException& error) {
        // A handler's failure ends the event, which counts as handled; work not built yet is
        // told to the host instead of passing for handled.
        const kelto::MacroErrorCode code = error.GetError().code;
        // A procedure that cannot be found is treated like work not built. The bare throw passes
        // on the exception as it was caught.
        if (code == kelto::MacroErrorCode::kNotImplemented || code == kelto::MacroErrorCode::kProcedureNotFound) throw;
        kelto::ResetMacroError();
    }
}

}  // namespace klib
