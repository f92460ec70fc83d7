#pragma once
// Sites and hosts of the editing engine for tests: a view with the focus that logs the pane
// caret, a controller whose mode objects start or refuse as told, key tables that refuse some
// ids, and a host that logs the function-mode events.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_view_site.h"

namespace vlk::testing {

class FakeViewSite final : public IEditViewSite {
public:
    bool focus = true;
    bool paneCaretShown = false;
    int32_t defaultScreenType = 1;
    int32_t activeTileScreenType = 1;
    std::vector<int32_t> redraws;

    bool HasFocus() const override { return focus; }
    void ShowPaneCaret() override { paneCaretShown = true; }
    void HidePaneCaret() override { paneCaretShown = false; }
    int32_t DefaultScreenType() const override { return defaultScreenType; }
    int32_t ActiveTileScreenType() const override { return activeTileScreenType; }
    void RedrawView(int32_t viewMode) override { redraws.push_back(viewMode); }
};

class FakeModeObject final : public IEditModeObject {
public:
    FakeModeObject(bool starts, std::vector<std::pair<int32_t, int32_t>>* log) : starts_(starts), log_(log) {}
    bool Start(int32_t stage) override {
        log_->push_back({1, stage});
        return starts_;
    }
    void Finish() override { log_->push_back({2, 0}); }

private:
    bool starts_;
    std::vector<std::pair<int32_t, int32_t>>* log_;
};

class FakeControllerSite final : public IEditControllerSite {
public:
    std::set<int32_t> refusingModes;
    int32_t keyTableOverride = 0;
    // {1, stage} a start, {2, 0} a finish.
    std::vector<std::pair<int32_t, int32_t>> objectLog;

    std::unique_ptr<IEditModeObject> MakeModeObject(int32_t caretMode) override {
        return std::make_unique<FakeModeObject>(refusingModes.count(caretMode) == 0, &objectLog);
    }
    int32_t KeyTableOverride() const override { return keyTableOverride; }
};

class FunctionModeHost final : public IControlEventSink {
public:
    // {0 out / 1 in, mode}.
    std::vector<std::pair<int32_t, int32_t>> events;

    void FunctionOut(int32_t mode) override { events.push_back({0, mode}); }
    void FunctionIn(int32_t mode) override { events.push_back({1, mode}); }
};

}  // namespace vlk::testing
