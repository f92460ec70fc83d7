#pragma once
// A control with its engine over a laid-out body text, a text caret in function mode 1, macro
// recording on, the command handlers, a controller whose answers the test sets, and the log of
// what the host heard.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/commands/control_commands.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/macro_step.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {

// What the host heard: the events with their values as longs (macro records apart), the macro
// records and the beeps.
class HostLog : public IControlEventSink {
public:
    struct Fired {
        int32_t dispid;
        std::vector<int32_t> values;
        friend bool operator==(const Fired&, const Fired&) = default;
    };
    struct Record {
        int32_t function;
        std::vector<int32_t> values;
        friend bool operator==(const Record&, const Record&) = default;
    };

    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kMacroRecord && event.dispid != event_id::kRangeStatusChanged) {
            Fired fired{event.dispid, {}};
            for (const kelto::CMacroValue& value : values) fired.values.push_back(value.ToLong());
            events.push_back(std::move(fired));
        }
        IControlEventSink::Event(event, values);
    }
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        records.push_back({function, std::vector<int32_t>(values.begin(), values.end())});
    }
    void RangeStatusChanged(int32_t type, int32_t status) override { ranges.emplace_back(type, status); }
    void Beep() override { ++beeps; }
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        questions.push_back(messageCode);
        return -1;
    }
    void Clear() { *this = HostLog(); }

    std::vector<Fired> events;
    std::vector<Record> records;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<uint32_t> questions;
    int beeps = 0;
};

inline void PrintTo(const HostLog::Fired& fired, std::ostream* out) {
    *out << "event " << fired.dispid << " (";
    for (const int32_t value : fired.values) *out << value << " ";
    *out << ")";
}
inline void PrintTo(const HostLog::Record& record, std::ostream* out) {
    *out << "record " << record.function << " (";
    for (const int32_t value : record.values) *out << value << " ";
    *out << ")";
}

// A controller whose answers the test sets; it counts the editing keys it was asked to run.
class ScriptedController : public IEditControllerSite {
public:
    int32_t RunEditKey(EditKey key, int32_t argument, CMacroStep& step) override {
        keys.emplace_back(key, argument);
        if (editResult != 0) step = stepToRecord;
        return editResult;
    }
    int32_t RunEditOperation(int32_t code, void*) override {
        operations.push_back(code);
        return operationResult;
    }
    int32_t RunModeObjectCommand(uint32_t command) override {
        modeCommands.push_back(command);
        return modeResult;
    }
    bool IsFrameBeingEdited() const override { return frameBeingEdited; }
    bool IsFrameObjectActive() const override { return frameActive; }
    int32_t FrameObjectState() const override { return frameState; }
    int32_t FrameSubMode() const override { return frameSubMode; }
    bool IsFrameOperationRunning() const override { return frameOperation; }
    bool IsRuledTrackRunning() const override { return ruledTrack; }
    bool IsMoveCursorOn() const override { return moveCursor; }
    bool ClickHyperlinkAtCaret() override { return onHyperlink; }

    int32_t editResult = 1;
    CMacroStep stepToRecord;
    int32_t operationResult = 1;
    int32_t modeResult = 1;
    bool frameBeingEdited = false;
    bool frameActive = false;
    int32_t frameState = 0;
    int32_t frameSubMode = 0;
    bool frameOperation = false;
    bool ruledTrack = false;
    bool moveCursor = false;
    bool onHyperlink = false;
    std::vector<std::pair<EditKey, int32_t>> keys;
    std::vector<int32_t> operations;
    std::vector<uint32_t> modeCommands;
};

// Three paragraphs of one letter each: ten letters, three and three.
inline constexpr char16_t kThreeLines[] = u"aaaaaaaaaa\naaa\naaa";

class CommandFixture : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(kThreeLines);
        Start();
    }
    void TearDown() override {
        if (CEditPublic* root = FindEditRoot(Control())) root->SetControllerSite(nullptr);
        Control().SetEventSink(nullptr);
        EditEngineFixture::TearDown();
    }
    // The caret at line 0 item 0, the sinks in place, recording on.
    void Start() {
        ASSERT_EQ(Caret().GetFunctionMode(), 1);
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
        EditRoot().SetControllerSite(&controller_);
        Control().SetEventSink(&log_);
        Control().SetMacroRecording(true);
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // Places the caret on an item of a line and forgets what the host heard so far.
    void Place(int32_t line, int32_t item) {
        ASSERT_EQ(Caret().MoveTo(item, line, -1, -1, 0, 1), 1);
        log_.Clear();
    }
    std::pair<int32_t, int32_t> CaretPlace() { return {Caret().GetPosition().Line, Caret().GetPosition().Item}; }
    // Runs a command that must have a handler; the handler's answer.
    int32_t Run(uint32_t command) {
        CControlCommands commands(Control());
        EXPECT_TRUE(commands.Run(command)) << command;
        return commands.LastAnswer();
    }

    HostLog log_;
    ScriptedController controller_;
};

}  // namespace vlk::testing
