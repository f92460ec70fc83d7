#pragma once
// A laid-out document with the editing controller installed, whose host records the events as
// "name(values)" lines (numbers as they are, booleans 0 or 1).

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/window/tiles/control_panes.h"
#include "tests/control/automation/edit/scripted_keisen_engine.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {

class EventLog final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        std::string line(event.name.begin(), event.name.end());
        line += "(";
        for (size_t i = 0; i < values.size(); ++i) {
            const kelto::CMacroValue& value = values[i];
            line += (i > 0 ? "," : "");
            line += value.GetType() == kelto::macro_type::kBool ? (value.ToBool() ? "1" : "0")
                                                                 : std::to_string(value.ToLong());
        }
        lines.push_back(line + ")");
    }
    std::vector<std::string> lines;
};

class ModeObjectFixture : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdefghij\u3042\u3044\u3046\u3048\u304A");
        ASSERT_TRUE(InstallEditController(EditRoot()));
        Control().SetEventSink(&log_);
    }
    void TearDown() override { Control().SetEventSink(nullptr); }

    // Switches the control's function mode; the caret's mode object of the new mode as T.
    template <class T>
    T* EnterMode(int32_t functionMode) {
        EXPECT_EQ(Control().SetFunctionMode(functionMode), 1);
        log_.lines.clear();
        return CurrentModeObject<T>(EditRoot());
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // The ruled-line cursor of function mode 2 starts engines that follow the script and shows
    // its operations in the control's feedback marks.
    void UseKeisenEngines(KeisenEngineScript& script, std::vector<int32_t>* kinds = nullptr) {
        ASSERT_NE(EnsureControlPanes(Control()), nullptr);
        dynamic_cast<CEditController&>(EditRoot().ControllerSite()).SetKeisenEngineMaker(ScriptedKeisenEngines(script, kinds));
    }

    EventLog log_;
};

}  // namespace vlk::testing
