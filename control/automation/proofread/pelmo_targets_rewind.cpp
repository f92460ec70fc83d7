// Finding where a paragraph the engine was given begins, as a walk from the start of the
// targets meets it, and standing the targets there; and redrawing the targets' paragraphs after
// their hyphen marks changed.

#include <new>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

// Walks one paragraph into a single object that is made on first use and kept for later calls,
// held through quietParagraphRef_. A failed walk finishes the target, so callers can drop the
// result and simply ask for the next unfinished target.
bool CIPelmoIf::WalkQuietly(CPelmoTarget& target) {
    if (quietParagraph_ == nullptr) {
        auto* made = new (std::nothrow) CPelmoParagraph(control_, *this);
        if (made == nullptr) control_.ThrowOutOfMemory();
        quietParagraph_ = made;
        quietParagraphRef_ = kelto::AdoptDispatch(made);
    }
    const int32_t before = target.current;
    quietParagraph_->Reset(false);
    quietParagraph_->Begin(target.area.Kind, target.textId, target.current, target.nesting);
    const bool walked = WalkParagraph(*quietParagraph_, target);
    // A walk that could not move on ends the target, so that the silent walks always end.
    if (!walked || (target.current <= before && !target.IsFinished())) target.finished = true;
    return walked;
}

// Succeeds only where a target comes to stand exactly at the position; a position inside a
// paragraph is stepped over, and the answer is false once no target is left unfinished.
bool CIPelmoIf::WalkQuietlyUntil(uint16_t textId, int32_t position) {
    for (;;) {
        CPelmoTarget* target = targets_->NextUnfinishedAsCurrent();
        if (target == nullptr) return false;
        if (target->textId == textId && target->current == position) return true;
        static_cast<void>(WalkQuietly(*target));
    }
}

// With paragraphs starting at 0, 12 and 30, position 20 records 0, then 12, and stops at 30, so 12
// is the answer. The search has then moved beyond that start, so the targets are built anew and
// walked up to it. Position and nesting keep their values unless a start was met and the second
// build succeeded.
bool CIPelmoIf::FindParagraphStart(uint16_t textId, int32_t& position, int32_t& nesting) {
    if (!BuildTargets(true)) return false;
    int32_t start = 0;
    int32_t startNesting = 0;
    bool met = false;
    for (;;) {
        CPelmoTarget* target = targets_->NextUnfinishedAsCurrent();
        if (target == nullptr) break;
        if (target->textId == textId) {
            if (target->current == position) {
                start = position;
                startNesting = target->nesting;
                met = true;
                break;
            }
            if (position < target->start || position < target->current) break;
            start = target->current;
            startNesting = target->nesting;
            met = true;
        }
        static_cast<void>(WalkQuietly(*target));
    }
    if (!met || !BuildTargets(true)) return false;
    position = start;
    nesting = startNesting;
    return WalkQuietlyUntil(textId, start);
}

bool CIPelmoIf::RedrawTargets() {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || targets_ == nullptr) return false;
    bool ranges = false;
    for (const auto& target : targets_->Targets()) {
        CParaCursor cursor(root->GetLayoutState());
        if (cursor.SelectText(target->textId) == 0) return false;
        if (target->range == nullptr) {
            if (cursor.SeekCharIndex(target->start) < 0) return false;
            static_cast<void>(cursor.RelayoutTo(-2));
            continue;
        }
        ranges = true;
        // The end is sought first, so that the cursor is left at the start for the relayout and
        // the redraw. First 4 and last 6 redraw 3 paragraphs.
        const int32_t last = cursor.SeekCharIndex(target->end);
        const int32_t first = cursor.SeekCharIndex(target->start);
        if (first < 0 || last < first) return false;
        static_cast<void>(cursor.RelayoutTo(last));
        cursor.RedrawParas(last - first + 1, true, 0);
    }
    if (!ranges) root->RedrawView(0);
    // An early return above leaves the redraw pending.
    redrawPending_ = false;
    return true;
}

}  // namespace vlk
