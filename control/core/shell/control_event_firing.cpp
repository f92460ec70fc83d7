// The control's events to its host: every event goes once to the sink's Event with its values in
// parameter order (the sink hands those with a named form on to it). Questions to the host and
// macro recording are here as well.

#include <array>
#include <new>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/control_redraw.h"
#include "control/core/shell/vireon_control.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kMessageButtonSet = 100;
// The most parameters an event has (xvlInputStyleChanged).
constexpr size_t kMaxEventParams = 16;

void SetParamValue(kelto::CMacroValue& value, EventParamType type, int32_t number) {
    switch (type) {
        case EventParamType::kShort: value.SetShort(static_cast<int16_t>(number)); break;
        case EventParamType::kBool: value.SetBool(number != 0 ? 1 : 0); break;
        case EventParamType::kLong:
        case EventParamType::kScode:
        case EventParamType::kXPos:
        case EventParamType::kYPos: value.SetLong(number); break;
        default: break;
    }
}

// Stores one typed macro argument in element `index`; false for a type the recorder does not know.
bool StoreMacroArg(kelto::MacroArray& array, int32_t index, const CVireonControl::MacroArg& arg) {
    kelto::CMacroValue key;
    key.SetLong(index);
    kelto::CMacroValue element;
    switch (arg.type) {
        case macro_arg_type::kEmpty: break;
        case macro_arg_type::kShort: element.SetShort(static_cast<int16_t>(arg.value)); break;
        case macro_arg_type::kLong: element.SetLong(arg.value); break;
        case macro_arg_type::kDouble: element.SetDouble(arg.number); break;
        case macro_arg_type::kString: SetStringResult(element, arg.text); break;
        default: return false;
    }
    array.Store({&key, 1}, element);
    return true;
}

// Makes `array` an array of `count` empty elements, then lets `fill` store its elements; false
// when `fill` refuses or memory runs out (the recording step is then dropped: the edit it
// records has happened and stands).
template <class Fill>
bool BuildMacroArray(kelto::CMacroValue& array, int32_t count, Fill fill) {
    try {
        array.MakeArray();
        for (int32_t i = 0; i < count; ++i) (void)StoreMacroArg(*array.GetArray(), i, {macro_arg_type::kEmpty, 0, {}});
        return fill(*array.GetArray());
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // the runtime raised its memory error
        return false;
    }
}

}  // namespace

void CVireonControl::FireEvent(int32_t dispid, std::span<kelto::CMacroValue> values) {
    if (eventSink_ == nullptr) return;
    const ControlEventInfo* event = FindControlEvent(dispid);
    if (event == nullptr || event->params.size() != values.size()) return;
    eventSink_->Event(*event, values);
}

void CVireonControl::FireEventValues(int32_t dispid, std::initializer_list<int32_t> numbers) {
    if (eventSink_ == nullptr) return;
    const ControlEventInfo* event = FindControlEvent(dispid);
    if (event == nullptr) return;
    // On the stack: an event fired while memory runs out still reaches the host.
    std::array<kelto::CMacroValue, kMaxEventParams> values;
    if (event->params.size() > values.size()) return;
    const int32_t* number = numbers.begin();
    for (size_t i = 0; i < event->params.size(); ++i) {
        SetParamValue(values[i], event->params[i].type, number != numbers.end() ? *number++ : 0);
    }
    eventSink_->Event(*event, std::span(values.data(), event->params.size()));
}

int32_t CVireonControl::FireInquireInstruction(uint32_t messageCode, int32_t buttonSet) {
    // A drag or a tracker that holds the mouse lets go before the host asks.
    if (const plat::win::WindowHandle capture = plat::win::GetCapture(); capture != 0) {
        plat::win::SendMessage(capture, plat::win::WM_CANCELMODE, 0, 0);
    }
    // The host's message box needs the control drawn behind it.
    const bool drawForQuestion = redrawSite_ != nullptr && redrawSite_->GetDrawingState() == 0;
    if (drawForQuestion) redrawSite_->SetRedraw(true);
    inquiryResult_ = -1;
    FireEventValues(event_id::kInquireInstruction,
                    {static_cast<int32_t>(messageCode), buttonSet, static_cast<int32_t>(window_)});
    if (inquiryResult_ == -1 && eventSink_ != nullptr) {
        inquiryResult_ = eventSink_->InquireInstruction(messageCode, buttonSet, window_);
    }
    if (drawForQuestion) redrawSite_->SetRedraw(false);
    return inquiryResult_;
}

int32_t CVireonControl::ConfirmInstruction(uint32_t messageCode, int32_t buttonSet) {
    switch (FireInquireInstruction(messageCode, buttonSet)) {
        case 4: case 6: case 20: case -1: return 1;
        default: return 0;
    }
}

void CVireonControl::ShowMessage(uint32_t messageCode) {
    lastError_ = static_cast<int32_t>(messageCode);
    if (inInquiry_) return;
    inInquiry_ = true;
    (void)FireInquireInstruction(messageCode, kMessageButtonSet);
    inInquiry_ = false;
    // A message that arrived during this one stays for the window procedure to show.
    if (lastError_ == static_cast<int32_t>(messageCode)) lastError_ = 0;
}

bool CVireonControl::FirePostCardPrinted() {
    kelto::CMacroValue answer;
    answer.SetBool(0);
    kelto::CMacroValue reference;
    reference.SetValueRef(&answer);
    FireEvent(event_id::kPostCardPrinted, {&reference, 1});
    const kelto::CMacroValue& given = reference.GetType() == kelto::macro_type::kValueRef ? answer : reference;
    return given.ToBool();
}

void CVireonControl::FireDocumentButtonClicked(std::u16string_view tagText, int32_t tagType, int32_t shiftState) {
    if (eventSink_ == nullptr) return;
    try {
        kelto::CMacroValue values[3];
        SetStringResult(values[0], tagText);
        values[1].SetLong(tagType);
        values[2].SetLong(shiftState);
        FireEvent(event_id::kDocumentButtonClicked, values);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // no memory for the tag's copy: the click is dropped
    }
}

void CVireonControl::FireGuidance(int32_t code) { FireEventValues(event_id::kGuidance, {code}); }

void CVireonControl::FireWaitGuidance(int32_t mode) { FireEventValues(event_id::kWaitGuidance, {mode}); }

bool CVireonControl::FireInquirePassword(std::u16string& password) {
    FireEventValues(event_id::kInquirePassword, {});
    return eventSink_ != nullptr && eventSink_->InquirePassword(password);
}

void CVireonControl::FireRangeStatusChanged(int32_t type, int32_t status) {
    FireEventValues(event_id::kRangeStatusChanged, {type, status});
}

void CVireonControl::FireFunctionModeEvent(bool entered, int32_t mode) {
    FireEventValues(entered ? event_id::kFunctionIn : event_id::kFunctionOut, {mode});
}

int32_t CVireonControl::FireMacroEvent(int32_t function, const kelto::CMacroValue& argument) {
    kelto::CMacroValue values[2];
    values[0].SetLong(function);
    values[1].CopyShallow(argument);  // a borrowed view: the caller keeps the payload
    FireEvent(event_id::kMacroRecord, values);
    return 1;
}

int32_t CVireonControl::FireMacroRecordValues(int32_t function, std::span<const int32_t> values) {
    if (!macroRecording_) return 0;
    kelto::CMacroValue array;
    const bool built = BuildMacroArray(array, static_cast<int32_t>(values.size()), [&](kelto::MacroArray& elements) {
        for (size_t i = 0; i < values.size(); ++i) {
            (void)StoreMacroArg(elements, static_cast<int32_t>(i), {macro_arg_type::kLong, values[i], {}});
        }
        return true;
    });
    if (built) (void)FireMacroEvent(function, array);
    return 1;
}

void CVireonControl::FireMacroRecord(int32_t function, std::initializer_list<int32_t> values) {
    (void)FireMacroRecordValues(function, {values.begin(), values.size()});
}

int32_t CVireonControl::RecordMacroCall(int32_t function) { return FireMacroRecordValues(function, {}); }

int32_t CVireonControl::RecordMacroCall1(int32_t function, int32_t value) {
    return FireMacroRecordValues(function, {&value, 1});
}

int32_t CVireonControl::FireMacroRecordTyped(int32_t function, std::span<const MacroArg> args) {
    if (!macroRecording_) return 0;
    kelto::CMacroValue array;
    const bool built = BuildMacroArray(array, 0, [&](kelto::MacroArray& elements) {
        for (size_t i = 0; i < args.size(); ++i) {
            if (!StoreMacroArg(elements, static_cast<int32_t>(i), args[i])) return false;
        }
        return true;
    });
    return built ? FireMacroEvent(function, array) : 0;
}

void CVireonControl::FireMacroString(int32_t function, int32_t type, std::u16string_view text) {
    const MacroArg arg{type, 0, text};
    (void)FireMacroRecordTyped(function, {&arg, 1});
}

int32_t CVireonControl::FireMacroRecordPlaced(int32_t function, int32_t count, std::span<const PlacedMacroArg> args) {
    if (!macroRecording_ || count < 0) return 0;
    kelto::CMacroValue array;
    const bool built = BuildMacroArray(array, count, [&](kelto::MacroArray& elements) {
        for (const PlacedMacroArg& placed : args) {
            if (placed.offset < 0 || placed.offset >= count) return false;
            if (!StoreMacroArg(elements, placed.offset, placed.arg)) return false;
        }
        return true;
    });
    return built ? FireMacroEvent(function, array) : 0;
}

int32_t CVireonControl::FireMacroRecordVariant(int32_t function, const kelto::CMacroValue& value) {
    return macroRecording_ ? FireMacroEvent(function, value) : 0;
}

}  // namespace vlk
