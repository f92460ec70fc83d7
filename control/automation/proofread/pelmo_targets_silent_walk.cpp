// The walks of the "Undo" step: through the targets to a paragraph without handing anything out,
// and one paragraph from where the current target stands.

#include <new>

#include "common/dispatch/dispatch_part.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

bool CIPelmoIf::WalkSilentlyTo(uint16_t textId, int32_t position) {
    if (!BuildTargets()) return false;
    auto* made = new (std::nothrow) CPelmoParagraph(control_, *this);
    if (made == nullptr) control_.ThrowOutOfMemory();
    const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(made);
    CPelmoParagraph& silent = *made;
    for (;;) {
        CPelmoTarget* target = targets_->NextUnfinishedAsCurrent();
        if (target == nullptr || (target->textId == textId && target->current == position)) return true;
        const int32_t from = target->current;
        silent.Reset(false);
        silent.Begin(target->area.kind, target->textId, from, target->nesting);
        if (!WalkParagraph(silent, *target)) return false;
        // On past the paragraph, as the next step of a walk goes on; a walk that did not get
        // past its start ends the target, so the loop always ends.
        target->current = silent.GetRange().end + 1;
        if (target->current <= from) target->finished = true;
    }
}

bool CIPelmoIf::WalkCurrent(CPelmoParagraph& paragraph) {
    paragraph.Reset(true);
    CPelmoTarget* target = targets_ != nullptr ? targets_->GetCurrent() : nullptr;
    if (target == nullptr) return false;
    paragraph.Begin(target->area.kind, target->textId, target->current, target->nesting);
    return WalkParagraph(paragraph, *target);
}

}  // namespace vlk
