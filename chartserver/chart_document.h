#pragma once
// One chart's state behind its automation objects: the model, the one undo step kept, the
// screen-update lock and whom to tell of edits (the embedded object, so that its container
// redraws and saves it). Every object of a chart shares it.

#include <cstdint>
#include <functional>
#include <optional>

#include "chartserver/chart_paste_layout.h"
#include "chartserver/chart_view.h"
#include "platform/chart/chart_elements.h"
#include "platform/chart/chart_model.h"

namespace kchart {

class ChartDocument {
public:
    explicit ChartDocument(plat::chart::ChartModel model) : model_(std::move(model)) {}

    const plat::chart::ChartModel& Model() const { return model_; }
    // Changes the model and tells of the edit (after the update lock is let go, when held).
    void Edit(const std::function<void(plat::chart::ChartModel&)>& change);
    // Replaces the model as a load does: no undo step, nobody told.
    void Replace(plat::chart::ChartModel model) { model_ = std::move(model); }

    // Keeps the model as it stands as the state an undo goes back to.
    void StartUndoStep() { undo_ = model_; }
    // Swaps the model with the kept state, so that a second undo redoes; nothing without one.
    void Undo();
    bool undoStatus = true;  // the caller's note of the undo direction, kept for it
    ChartView view;          // how the chart is shown (chart_guidance_view.cpp)
    // The element the user selected (chart_selection.h); none: the chart as a whole.
    plat::chart::ChartElement selection;
    // Selects the element, telling the view listener when the selection changed (its mark is
    // drawn in the window).
    void Select(const plat::chart::ChartElement& element);
    // The table pasted last, as it came, and how it is laid out (PASTEDATAINFO).
    std::u16string pastedTable;
    PasteLayout pasteLayout;

    // While a lock is held edits are told once, when the last lock is let go.
    void Lock() { ++locks_; }
    void Unlock();

    // Who hears of edits (null: nobody).
    void SetEditListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Who hears that what the chart shows changed without an edit (null: nobody).
    void SetViewListener(std::function<void()> listener) { viewListener_ = std::move(listener); }

private:
    void Tell();

    plat::chart::ChartModel model_;
    std::optional<plat::chart::ChartModel> undo_;
    int32_t locks_ = 0;
    bool pending_ = false;
    std::function<void()> listener_;
    std::function<void()> viewListener_;
};

}  // namespace kchart
