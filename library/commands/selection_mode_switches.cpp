/*
 * Each pair writes the same two places: parbFunctionMode in the shared selection state, then the
 * mode property of the host's Document. A suspend leaves startRangeUnit and savedCursorType
 * untouched and the matching resume reads them back. Nothing here tests whether a selection is
 * running, so the caller must pick the pair that fits.
 */
#include "library/commands/selection_mode_switches.h"

#include "library/commands/host_calls.h"
#include "library/commands/range_selection_state.h"

namespace klib {

using kelto::CMacroArgSpec;

void SuspendRangeMode() {
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    PutOnGlobal(u"Document", u"RangeMode", CMacroArgSpec().SetShort(0));
}

void ResumeRangeMode() {
    RangeSelectionState& state = SelectionState();
    state.parbFunctionMode = parb_mode::kRangeSelection;
    // The unit goes to the document before RangeMode is switched on, so that the mode starts with
    // it.
    PutOnGlobal(u"Document", u"UnitRange", CMacroArgSpec().SetShort(static_cast<int16_t>(state.startRangeUnit)));
    PutOnGlobal(u"Document", u"RangeMode", CMacroArgSpec().SetShort(1));
}

void SuspendPointMode() {
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    PutOnGlobal(u"Document", u"PointMode", CMacroArgSpec().SetShort(0));
}

void ResumePointMode() {
    RangeSelectionState& state = SelectionState();
    state.parbFunctionMode = parb_mode::kPointSelection;
    // Without a Cursor object only the cursor type is left out; PointMode still goes on.
    if (const plat::ComPtr<kelto::CDispatchPart> cursor = ObjectOnGlobal(u"Document", u"Cursor")) {
        static_cast<void>(PutPropertyByName(*cursor, u"Type", CMacroArgSpec().SetLong(state.savedCursorType)));
    }
    PutOnGlobal(u"Document", u"PointMode", CMacroArgSpec().SetShort(1));
}

void SuspendFrameSelectMode() {
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    PutOnGlobal(u"Document", u"FrameSelectMode", CMacroArgSpec().SetShort(0));
}

void ResumeFrameSelectMode() {
    SelectionState().parbFunctionMode = parb_mode::kFrameSelection;
    PutOnGlobal(u"Document", u"FrameSelectMode", CMacroArgSpec().SetShort(1));
}

}  // namespace klib
