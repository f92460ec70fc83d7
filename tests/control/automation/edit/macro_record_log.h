#pragma once
// A host that keeps each xvlMacroRecord as "function[elements]": longs as they are, doubles with
// two decimals, elements that hold nothing as "-".

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"

namespace vlk::testing {

class MacroRecordLog final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kMacroRecord || values.size() != 2) return;
        std::string line = std::to_string(values[0].ToLong()) + "[";
        const kelto::CMacroValue& argument = values[1];
        if (argument.GetType() == kelto::macro_type::kArray) {
            bool first = true;
            argument.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
                line += first ? "" : ",";
                first = false;
                if (element.GetType() == kelto::macro_type::kDouble) {
                    line += Hundredths(element.ToDouble() * 100.0);
                } else if (element.GetType() == kelto::macro_type::kEmpty) {
                    line += "-";
                } else {
                    line += std::to_string(element.ToLong());
                }
            });
        }
        lines.push_back(line + "]");
    }

    // A length of the layout as the records give it: the units / 100 with two decimals.
    static std::string Hundredths(double units) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", units * 0.01);
        return text;
    }

    std::vector<std::string> lines;
};

}  // namespace vlk::testing
