#pragma once
// The control's events as its host receives them. The host (kelto, a test) installs one sink on
// the control; an event without a sink goes nowhere and a question without one has no answer.
// Events may re-enter the control: the host answers an inquiry from inside it.
//
// The control fires every event once, through Event. The sink's own Event hands the events that
// have a named form below to that form; a host that overrides Event (to print every event, say)
// calls IControlEventSink::Event from its override to keep the named forms it also overrides.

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
    // in the event's order; the host may overwrite the by-reference values. This form calls the
    // named form of the event, when it has one and its values have the types the event declares.
    virtual void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values);

    // ---- Questions: asked after their event when it brought no answer ----
    // xvlInquireInstruction: a question by message code and button set, asked of the host's
    // window; the answer the host gives, -1 for none (the host may instead answer during the
    // event, through SetInquireInstructionResult, and is then not asked here).
    virtual int32_t InquireInstruction(uint32_t /*messageCode*/, int32_t /*buttonSet*/, uintptr_t /*window*/) {
        return -1;
    }
    // xvlInquirePassword: the host gives the password of the file being loaded (true) or cancels
    // (false). The caller wipes what it receives.
    virtual bool InquirePassword(std::u16string& /*password*/) { return false; }

    // ---- Notices of the control that are no events ----
    // The document was renamed (loaded, or made anew): the path of its file, empty without one.
    virtual void Renamed(std::u16string_view /*path*/) {}
    // The control's refusal sound.
    virtual void Beep() {}

    // ---- Named forms of events, called by Event; a host that does not listen keeps them empty ----
    // xvlGuidance with its guidance code.
    virtual void Guidance(int32_t /*code*/) {}
    // xvlRangeStatusChanged with its Type and Status.
    virtual void RangeStatusChanged(int32_t /*type*/, int32_t /*status*/) {}
    // xvlMacroRecord whose argument is an array of 32-bit values only (none for an empty array).
    virtual void MacroRecord(int32_t /*function*/, std::span<const int32_t> /*values*/) {}
    // xvlMacroRecord whose argument is an array of one string, with the string's value type.
    virtual void MacroString(int32_t /*function*/, int32_t /*type*/, std::u16string_view /*text*/) {}
    // xvlFunctionOut with the mode left, xvlFunctionIn with the mode entered.
    virtual void FunctionOut(int32_t /*mode*/) {}
    virtual void FunctionIn(int32_t /*mode*/) {}
    // xvlDocumentButtonClicked: a document button's tag text, its tag type and the shift state.
    virtual void DocumentButtonClicked(std::u16string_view /*tagText*/, int32_t /*tagType*/, int32_t /*shiftState*/) {}
    // xvlInputStyleChanged: its first five flags (the ones the sheets report after an edit).
    virtual void InputStyleChanged(bool /*first*/, bool /*second*/, bool /*third*/, bool /*fourth*/, bool /*fifth*/) {}
    // xvlPresentStyleChanged: which of the font, the point size and the paragraph style of the
    // character at the caret changed.
    virtual void PresentStyleChanged(bool /*font*/, bool /*point*/, bool /*paragraphStyle*/) {}
    // xvlWaitGuidance with its Mode: 1 while a background print job is being made, then 0.
    virtual void WaitGuidance(int32_t /*mode*/) {}

protected:
    ~IControlEventSink() = default;
};

}  // namespace vlk
