// Finding the proofreading paragraph that holds a position: after an edit moved a paragraph's
// start, the walk from the beginning tells where the paragraph holding the new start begins.

#include <new>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"

namespace vlk {

bool CIPelmoIf::FindParagraphStart(uint16_t textId, int32_t& position, int32_t& nesting) {
    auto* made = new (std::nothrow) CPelmoParagraph(control_, *this);
    if (made == nullptr) control_.ThrowOutOfMemory();
    const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(made);
    CPelmoParagraph& probe = *made;
    if (!BuildTargets()) return false;
    int32_t start = 0;
    int32_t nestingAt = 0;
    // Every walked paragraph moves its target on by at least one unit: the walk ends.
    for (;;) {
        if (!WalkNext(probe)) return false;
        const CPelmoTarget* target = targets_->GetCurrent();
        if (target == nullptr) break;
        if (target->textId != textId) continue;
        const int32_t at = probe.GetRange().start;
        if (position < target->start || position < at) break;
        start = at;
        nestingAt = probe.GetNesting();
        if (at == position) break;
    }
    // The targets are walked again up to the paragraph found, so that they stand at it.
    if (!BuildTargets()) return false;
    probe.Reset(false);
    for (;;) {
        CPelmoTarget* next = targets_->NextUnfinished();
        if (next == nullptr) break;
        if (next->textId == textId && next->current == start) {
            // The next step moves on from this target.
            targets_->SetCurrent(next);
            break;
        }
        if (!WalkNext(probe)) return false;
    }
    position = start;
    nesting = nestingAt;
    return true;
}

}  // namespace vlk
