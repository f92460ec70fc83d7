#pragma once
// The edit bracket of the edit root object around one edit operation: its caret-work bracket
// (key cache, span cache, the document's passed-time clock paused), closed on every way out.

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"

namespace vlk {

class CEditBracket {
public:
    explicit CEditBracket(CEditLayoutState& state) : CEditBracket(state.GetEditRoot()) {}
    explicit CEditBracket(CEditPublic* root) : root_(root) {
        if (root_ != nullptr) root_->BeginCaretWork();
    }
    ~CEditBracket() {
        if (root_ != nullptr) root_->EndCaretWork();
    }
    CEditBracket(const CEditBracket&) = delete;
    CEditBracket& operator=(const CEditBracket&) = delete;

private:
    CEditPublic* root_;
};

}  // namespace vlk
