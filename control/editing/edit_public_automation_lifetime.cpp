// The lifetime of the edit root object and its caret as automation objects: the control's drop
// tears the engine parts down at once; a client's kept reference holds only a shell that
// answers nothing, freed at the last release.

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_record_owner.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_setup.h"
#include "control/editing/table_calc_highlight.h"
#include "control/fileio/style_record_streams.h"

namespace vlk {

void CEditCaretRelease::operator()(CEditCaret* caret) const {
    caret->TearDown();
    caret->ExternalRelease();
}

void CEditPublic::ReleaseFromControl() {
    TearDown();
    ExternalRelease();
}

// The table calculation's pointing highlight of this root's view goes first, while the view is
// reached; held typing goes in next; then the parts go in this order: the edit cursor, the mouse
// state (which refers to the caret), the edit setup (its input style too), the caret, the range
// list, the controller, the held frame item; then the layout state with its anchor.
void CEditPublic::TearDown() {
    CTableCalcHighlight::DropOf(*this);
    if (state_ != nullptr) {
        CVireClientDoc* document = dynamic_cast<CVireClientDoc*>(GetControl().GetClientDoc());
        if (document != nullptr && document->GetFrameItemSource() == this) document->SetFrameItemSource(nullptr);
        CStyleStreamState& streams = GetControl().StyleStreams();
        if (caretRecord_ != nullptr && streams.GetOwner(style_record_tag::kCaretSettings) == caretRecord_.get()) {
            streams.SetOwner(style_record_tag::kCaretSettings, nullptr);
        }
    }
    FinishTyping();
    editCursor_.reset();
    mouse_.reset();
    caretRecord_.reset();
    setup_.reset();
    caret_.reset();
    ranges_.reset();
    controllerSite_ = nullptr;
    ownedController_.reset();
    itemBeingCreated_.reset();
    state_.reset();
    viewSite_ = nullptr;
    documentSite_ = nullptr;
    paraInsertBracket_ = nullptr;
}

// The parts go in the order the members were destroyed before the caret could outlive its edit
// root object: the range, the jump-back record, the saved position, the mode object, the cursor.
void CEditCaret::TearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    if (root_.GetLayoutState().GetCaretLink() == this) root_.GetLayoutState().SetCaretLink(nullptr);
    currentRange_.reset();
    jumpBack_.reset();
    savedPosition_.reset();
    modeObject_.reset();
    cursor_.reset();
}

}  // namespace vlk
