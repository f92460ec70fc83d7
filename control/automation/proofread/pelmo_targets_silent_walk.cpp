// The walks of the "Undo" step: through the targets to a paragraph without handing anything out,
// and one paragraph from where the current target stands.

#include "control/automation/proofread/pelmo_interface.h"

namespace vlk {

bool CIPelmoIf::WalkSilentlyTo(uint16_t textId, int32_t position) {
    if (!BuildTargets(false)) return false;
    // No target left standing there leaves the list without a current target, which the
    // walk of the current paragraph then reports.
    static_cast<void>(WalkQuietlyUntil(textId, position));
    return true;
}

bool CIPelmoIf::WalkCurrent(CPelmoParagraph& paragraph) {
    paragraph.Reset(true);
    CPelmoTarget* target = targets_ != nullptr ? targets_->GetCurrent() : nullptr;
    if (target == nullptr) return false;
    paragraph.Begin(target->area.Kind, target->textId, target->current, target->nesting);
    if (!WalkParagraph(paragraph, *target)) return false;
    // Where the walk stopped inside a paragraph, the next one goes on from this one.
    if (!target->IsFinished() && !IsHeadAt(target->textId, target->current)) {
        paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
    }
    return true;
}

}  // namespace vlk
