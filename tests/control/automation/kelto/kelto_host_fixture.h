/*
 * Turns a call on the control's automation object, and the events that the call causes, into short
 * strings that a test can compare directly. CallMember looks a name up, fills long arguments,
 * invokes the member and passes the result to Describe. RecordingHost writes fired events through
 * the same Describe, so results and event arguments read alike. KeltoHostTest joins a control
 * without panes, a recording host and the object. The host must be taken off the control before it
 * is destroyed.
 */
#pragma once
// A control with its IVLKelto object and a host that records every event the control fires,
// in the generic form, as text: "xvlFunctionIn(S1)". Members are called by name through the
// object's member table, as the host's scripts call them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/kelto/kelto_object.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"

namespace vlk::test {

// A value as short text: S short, L long, B bool, T text, E empty, A[...] array, R reference.
inline std::string Describe(const kelto::CMacroValue& value) {
    // The letter comes from the stored type, so one comparison checks type and value together: a
    // short 1 gives S1 and a long 1 gives L1.
    switch (value.GetType()) {
        case kelto::macro_type::kEmpty: return "E";
        case kelto::macro_type::kShort: return "S" + std::to_string(value.ToLong());
        case kelto::macro_type::kLong: return "L" + std::to_string(value.ToLong());
        case kelto::macro_type::kDouble: {
            char text[32];
            std::snprintf(text, sizeof text, "D%g", value.ToDouble());
            return text;
        }
        case kelto::macro_type::kBool: return value.ToBool() ? "B1" : "B0";
        case kelto::macro_type::kString: {
            kelto::CMacroString text;
            value.ToString(text);
            std::string out = "T";
            for (const char16_t unit : text.View()) {
                // A unit from 0x80 up is written as its decimal number, so 0x3042 becomes <12354>.
                out += unit < 0x80 ? std::string(1, static_cast<char>(unit)) : "<" + std::to_string(unit) + ">";
            }
            return out;
        }
        case kelto::macro_type::kArray: {
            std::string out = "A[";
            value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
                // The text starts as the two characters "A[", so a length above 2 means an element
                // is already there and a comma is due. Keys are dropped: longs 1 and 2 give
                // A[L1,L2].
                out += (out.size() > 2 ? "," : "") + Describe(element);
            });
            return out + "]";
        }
        case kelto::macro_type::kValueRef: return "R" + Describe(*value.GetValueRef());
        default: return "?" + std::to_string(value.GetType());
    }
}

// Calls member `name` of the object with `flags` and long arguments; the result's description.
inline std::string CallMember(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                              std::initializer_list<int32_t> arguments = {}) {
    const int32_t dispid = object.GetDispidOfName(name);
    // This check does not stop the helper: after a failed lookup the call still goes out with the
    // unknown dispid.
    EXPECT_NE(dispid, kelto::kDispidUnknown) << "no member";
    kelto::CMacroArgs args(static_cast<uint16_t>(arguments.size()));
    uint32_t i = 0;
    for (int32_t argument : arguments) args.GetItemAt(i++)->SetLong(argument);
    kelto::CMacroValue result;
    object.InvokeByDispid(dispid, name, flags, args, result);
    return Describe(result);
}

class RecordingHost : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t, int32_t, uintptr_t) override { return namedAnswer; }

    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        std::string line(event.name.begin(), event.name.end());
        line += "(";
        for (size_t i = 0; i < values.size(); ++i) line += (i > 0 ? "," : "") + Describe(values[i]);
        // The line is stored before onInquiry runs, so a handler already finds its own question in
        // events.
        events.push_back(line + ")");
        if (event.dispid == event_id::kInquireInstruction && onInquiry) onInquiry();
    }

    std::vector<std::string> events;
    int32_t namedAnswer = -1;
    std::function<void()> onInquiry;
};

class KeltoHostTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so control_ exists before the object is made from
    // it.
    KeltoHostTest() : object_(MakeKeltoAutomation(control_)) { control_.SetEventSink(&host_); }
    // host_ is destroyed before control_, so the control must let go of the sink here, while both
    // are alive.
    ~KeltoHostTest() override { control_.SetEventSink(nullptr); }

    std::string Call(const char16_t* name, uint32_t flags, std::initializer_list<int32_t> arguments = {}) {
        return CallMember(*object_, name, flags, arguments);
    }
    std::string Get(const char16_t* name) { return Call(name, kelto::invoke_flag::kPropertyGet); }
    void Put(const char16_t* name, int32_t value) { (void)Call(name, kelto::invoke_flag::kPropertyPut, {value}); }

    CVireonControl control_;
    RecordingHost host_;
    plat::ComPtr<kelto::CDispatchPart> object_;
};

}  // namespace vlk::test
