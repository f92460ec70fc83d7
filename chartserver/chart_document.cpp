/*
 * Applies changes to the chart's model and tells the listeners, holding edit notices back while a
 * lock is held.
 */
#include "chartserver/chart_document.h"

namespace kchart {

void ChartDocument::Edit(const std::function<void(plat::chart::ChartModel&)>& change) {
    change(model_);
    Tell();
}

void ChartDocument::Undo() {
    if (!undo_) return;
    // The replaced state becomes the kept one, so undo and redo alternate.
    std::swap(*undo_, model_);
    Tell();
}

void ChartDocument::Select(const plat::chart::ChartElement& element) {
    if (element == selection) return;
    selection = element;
    if (viewListener_) viewListener_();
}

void ChartDocument::Unlock() {
    if (locks_ > 0) --locks_;
    // Three edits under two nested locks give one notice, at the second Unlock.
    if (locks_ == 0 && pending_) Tell();
}

void ChartDocument::Tell() {
    if (locks_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    if (listener_) listener_();
}

}  // namespace kchart
