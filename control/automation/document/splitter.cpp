/*
 * Lets a host steer a running split through automation calls. Each handler looks the split
 * operation up afresh through Operation and passes the value on, so no split state is kept here.
 * When the lookup gives null, getters leave the result unset and puts have no effect. Determine
 * goes further, from the operation over its tracker to the tile whose client area it measures.
 */
#include "control/automation/document/splitter.h"

#include <optional>

#include "control/window/tiles/split_operation.h"
#include "control/window/tiles/split_trackers.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/geometry.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

// Comparing the faces keeps an object from an earlier split from steering a later one of the same
// control.
CSplitOperation* CSplitter::Operation() {
    CSplitOperation* operation = CSplitOperation::Of(control_);
    return operation != nullptr && operation->GetFace() == &DispatchPart() ? operation : nullptr;
}

void CSplitter::GetDirection(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CSplitOperation* operation = Operation()) result.SetLong(operation->GetDirection());
}

void CSplitter::PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool horizontal = args.GetItem(0)->ToBool();
    if (CSplitOperation* operation = Operation()) {
        static_cast<void>(
            operation->SetDirection(horizontal ? CSplitOperation::kHorizontalLine : CSplitOperation::kVerticalLine));
    }
}

void CSplitter::GetLink(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CSplitOperation* operation = Operation()) result.SetLong(operation->GetLink());
}

void CSplitter::PutLink(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t link = args.GetItem(0)->ToLong();
    if (CSplitOperation* operation = Operation()) operation->SetLink(link);
}

void CSplitter::Determine(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Held in 64 bits so that the product with the pane's size cannot overflow before the
    // division.
    const int64_t percent = args.GetItem(0)->ToLong();
    CSplitOperation* operation = Operation();
    const CSplitTracker* tracker = operation != nullptr ? operation->GetTracker() : nullptr;
    CTileChild* tile = tracker != nullptr ? tracker->GetTile() : nullptr;
    const std::optional<plat::gfx::Rect> client =
        tile != nullptr ? plat::win::GetClientRect(tile->GetHandle()) : std::nullopt;
    // One test covers the whole chain: without an operation, tracker, tile or client rectangle
    // there is no value here.
    if (!client) return;
    // The place in the pane's client area, on the axis the line moves along.
    if (operation->GetDirection() != CSplitOperation::kVerticalLine) {
        // At 25 percent of a height of 400 the line lands at y 100; x is unused and passed as 0.
        operation->DetermineAt(*tile, 0, plat::SaturateInt32(percent * client->Height() / 100));
    } else {
        operation->DetermineAt(*tile, plat::SaturateInt32(percent * client->Width() / 100), 0);
    }
}

}  // namespace vlk
