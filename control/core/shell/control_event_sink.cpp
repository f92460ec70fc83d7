// The sink's own handling of an event: the events that have a named form reach it with their
// values read back from the event's values.

#include "control/core/shell/control_event_sink.h"

#include <array>
#include <new>
#include <variant>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"
#include "control/core/shell/control_events.h"

namespace vlk {

namespace {

namespace type = kelto::macro_type;

// The number a value of an integer or boolean type holds; false for any other type (a host's
// Event override may have overwritten a value with one of another type).
bool NumberOf(const kelto::CMacroValue& value, int32_t& number) {
    switch (value.GetType()) {
        case type::kBool:
        case type::kShort:
        case type::kLong: number = value.ToLong(); return true;
        default: return false;
    }
}

// The numbers of the first N values; false when one is no number.
template <size_t N>
bool NumbersOf(std::span<const kelto::CMacroValue> values, std::array<int32_t, N>& numbers) {
    if (values.size() < N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!NumberOf(values[i], numbers[i])) return false;
    }
    return true;
}

std::u16string_view TextOf(const kelto::CMacroValue& value) {
    const kelto::MacroBuffer* buffer = value.GetStringBuffer();
    return buffer != nullptr ? buffer->View() : std::u16string_view();
}

// xvlMacroRecord's argument, when it is an array the named forms describe: longs only at the
// indices 0, 1, ... (MacroRecord) or one string at index 0 (MacroString).
void RecordMacro(IControlEventSink& sink, int32_t function, const kelto::CMacroValue& argument) {
    if (argument.GetType() != type::kArray || argument.GetArray() == nullptr) return;
    const kelto::MacroArray& array = *argument.GetArray();
    if (array.Count() == 1) {
        const kelto::CMacroValue* only = array.Find(int32_t{0});
        if (only != nullptr && only->GetType() == type::kString) {
            sink.MacroString(function, macro_arg_type::kString, TextOf(*only));
            return;
        }
    }
    std::vector<int32_t> numbers;
    try {
        numbers.reserve(array.Count());
    } catch (const std::bad_alloc&) {
        return;  // the named form misses this step; the generic form had it
    }
    bool longsOnly = true;
    array.ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
        const int32_t* index = std::get_if<int32_t>(&key);
        if (index == nullptr || *index != static_cast<int32_t>(numbers.size()) || element.GetType() != type::kLong) {
            longsOnly = false;
        } else if (longsOnly) {
            numbers.push_back(element.ToLong());
        }
    });
    if (longsOnly) sink.MacroRecord(function, numbers);
}

}  // namespace

void IControlEventSink::Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) {
    if (values.size() != event.params.size()) return;
    switch (event.dispid) {
        case event_id::kGuidance:
            if (int32_t code = 0; NumberOf(values[0], code)) Guidance(code);
            return;
        case event_id::kWaitGuidance:
            if (int32_t mode = 0; NumberOf(values[0], mode)) WaitGuidance(mode);
            return;
        case event_id::kFunctionIn:
            if (int32_t mode = 0; NumberOf(values[0], mode)) FunctionIn(mode);
            return;
        case event_id::kFunctionOut:
            if (int32_t mode = 0; NumberOf(values[0], mode)) FunctionOut(mode);
            return;
        case event_id::kMacroRecord:
            if (int32_t function = 0; NumberOf(values[0], function)) RecordMacro(*this, function, values[1]);
            return;
        case event_id::kRangeStatusChanged: {
            std::array<int32_t, 2> n;
            if (NumbersOf(values, n)) RangeStatusChanged(n[0], n[1]);
            return;
        }
        case event_id::kPresentStyleChanged: {
            std::array<int32_t, 3> n;
            if (NumbersOf(values, n)) PresentStyleChanged(n[0] != 0, n[1] != 0, n[2] != 0);
            return;
        }
        case event_id::kInputStyleChanged: {
            std::array<int32_t, 5> n;
            if (NumbersOf(values, n)) InputStyleChanged(n[0] != 0, n[1] != 0, n[2] != 0, n[3] != 0, n[4] != 0);
            return;
        }
        case event_id::kDocumentButtonClicked: {
            std::array<int32_t, 2> n;
            if (values[0].GetType() == type::kString && NumbersOf(values.subspan(1), n)) {
                DocumentButtonClicked(TextOf(values[0]), n[0], n[1]);
            }
            return;
        }
        default: return;
    }
}

}  // namespace vlk
