#pragma once
// The control's events as its host receives them. The host (kelto, a test) installs one sink on
// the control; an event without a sink goes nowhere and an inquiry without one has no answer.
// Events may re-enter the control: the host answers an inquiry from inside it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelto {
class CMacroValue;
}

namespace vlk {

struct ControlEventInfo;

class IControlEventSink {
public:
    // Every event of IVLKeltoEvents (control_events.h) as it is fired, with one value a parameter
    // in the event's order; the host may overwrite the by-reference values. The named forms
    // below are called besides, for the events that have one: a host that prints every event
    // listens here and keeps the named forms to what they answer.
    virtual void Event(const ControlEventInfo& /*event*/, std::span<kelto::CMacroValue> /*values*/) {}

    // xvlInquireInstruction: a question by message code and button set, asked of the host's
    // window; the answer that the host stored, -1 when it stored none.
    virtual int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t window) = 0;
    // xvlGuidance with its guidance code.
    virtual void Guidance(int32_t code) = 0;
    // xvlInquirePassword: the host gives the password of the file being loaded (true) or cancels
    // (false). The caller wipes what it receives.
    virtual bool InquirePassword(std::u16string& password) = 0;
    // The document was renamed (loaded, or made anew): the path of its file, empty without one.
    virtual void Renamed(std::u16string_view path) = 0;

    // ---- Events of editing; a host that does not listen to them keeps these empty forms ----
    // xvlRangeStatusChanged with its Type and Status.
    virtual void RangeStatusChanged(int32_t /*type*/, int32_t /*status*/) {}
    // xvlMacroRecord: a macro function number (or a marker) with its 32-bit values.
    virtual void MacroRecord(int32_t /*function*/, std::span<const int32_t> /*values*/) {}
    // xvlMacroRecord with one string argument of a value type.
    virtual void MacroString(int32_t /*function*/, int32_t /*type*/, std::u16string_view /*text*/) {}
    // xvlFunctionOut with the mode left, xvlFunctionIn with the mode entered.
    virtual void FunctionOut(int32_t /*mode*/) {}
    virtual void FunctionIn(int32_t /*mode*/) {}
    // The control's refusal sound.
    virtual void Beep() {}
    // xvlDocumentButtonClicked: a document button's tag text and tag type, and a third value 0.
    virtual void DocumentButtonClicked(std::u16string_view /*tagText*/, int32_t /*tagType*/, int32_t /*reserved*/) {}
    // xvlInputStyleChanged: five flags of the input style the sheets report after an edit.
    virtual void InputStyleChanged(bool /*first*/, bool /*second*/, bool /*third*/, bool /*fourth*/, bool /*fifth*/) {}

protected:
    ~IControlEventSink() = default;

    // ---- Mouse tracking and caret surroundings, continued ----
public:
    // xvlPresentStyleChanged: which of the font, the point size and the paragraph style of the
    // character at the caret changed.
    virtual void PresentStyleChanged(bool /*font*/, bool /*point*/, bool /*paragraphStyle*/) {}

protected:
    // ---- end of mouse tracking and caret surroundings, continued ----

    // ---- Events of background printing ----
public:
    // xvlWaitGuidance with its Mode: 1 while a background print job is being made, then 0.
    virtual void WaitGuidance(int32_t /*mode*/) {}

protected:
    // ---- end of events of background printing ----
};

}  // namespace vlk
