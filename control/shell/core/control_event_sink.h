#pragma once
// The control's events as its host receives them. The host (kelto, a test) installs one sink on
// the control; an event without a sink goes nowhere and an inquiry without one has no answer.
// Events may re-enter the control: the host answers an inquiry from inside it.

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

class IControlEventSink {
public:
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

protected:
    ~IControlEventSink() = default;
};

}  // namespace vlk
