/*
 * Adapts the editing engine and page layout of one control to the interfaces the ruled-line
 * manager works with. A cursor wrapper passes seeks and queries on to an engine cursor, while the
 * site turns caret places into layout keys and lines into pages. FindLayoutObject leaves its
 * result in foundPage_, and Relayout, EraseObject and DrawObject act on that page, so a successful
 * find has to come before them. A failed find sets the page to -1, which leaves the three with
 * nothing to do.
 */
#include "control/tablerows/keisen_edit_site_impl.h"

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_text_pos.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The manager's line cursor: the editing engine's cursor on the edit root's layout state.
class CEngineKeisenCursor final : public IKeisenParaCursor {
public:
    explicit CEngineKeisenCursor(CEditLayoutState& state) : cursor_(state) {}

    CParaCursor& Cursor() { return cursor_; }

    bool SeekLayoutKey(const KeisenLayoutKey& key, int32_t page) override {
        const CALayoutKey layoutKey{key.Kind, key.Number, key.Extra1, key.Extra2, key.Extra3};
        return cursor_.SeekLayoutKey(layoutKey, page) != 0;
    }
    // A yes needs both: the cursor must stand on an area layout itself, and the asked line must
    // resolve to one too.
    bool HasAreaLayout(int32_t para) override {
        return cursor_.GetAreaLayout() != nullptr && cursor_.GetAreaLayoutOf(para) != nullptr;
    }
    // 0 stands for "no text": a missing accessor and a missing store end in the same answer.
    uint32_t GetTextId() override {
        const CTextAccessor* accessor = cursor_.GetTextAccessor();
        const CTextStore* store = accessor != nullptr ? accessor->GetTextStore() : nullptr;
        return store != nullptr ? store->GetId() : 0;
    }
    int32_t SeekPara(int32_t para) override { return cursor_.SeekPara(para); }
    int32_t SeekCharIndex(int32_t position) override { return cursor_.SeekCharIndex(position); }
    int32_t GetParaStart() override { return cursor_.GetParaStart(); }
    int32_t GetParaLength() override { return cursor_.GetParaLength(); }
    int32_t GetPosAtColumn(int32_t column, int32_t half) override { return cursor_.GetHalfLinePos(column, half); }
    bool NeedsLayout(int32_t para) override { return cursor_.NeedsLayout(para) != 0; }
    bool IsParaShown(int32_t para) override { return cursor_.IsParaShown(para) != 0; }
    int32_t GetLastVisiblePara() override { return cursor_.GetLastVisiblePara(); }
    void RedrawParas(int32_t count) override { cursor_.RedrawParas(count, true, 0); }
    // A line without an area layout, or with a negative advance, counts as 0 cells wide, so the
    // result is never negative.
    int32_t GetLineCells(int32_t para) override {
        CAAreaLayout* area = cursor_.GetAreaLayoutOf(para);
        return area != nullptr ? std::max(area->Lines().GetLineAdvanceAt(para), 0) : 0;
    }
    bool IsParaOutOfPageView(int32_t para) override { return cursor_.GetTable().TestParaBit3(para) != 0; }
    void LayOutTo(int32_t para) override { static_cast<void>(cursor_.RelayoutTo(para)); }

private:
    CParaCursor cursor_;
};

}  // namespace

// The cast also gives null for an edit root of another type, so callers need one null test for
// both cases.
CEditPublic* KeisenEditRootOf(const CVireonControl& control) {
    return dynamic_cast<CEditPublic*>(control.GetEditRoot());
}

CKeisenEditSiteImpl::CKeisenEditSiteImpl(CVireonControl& control) : control_(control), areaLines_(control) {}

// Unlike the site, the cursor does not look the root up again: it stays with the layout state of
// the root found here.
std::unique_ptr<IKeisenParaCursor> CKeisenEditSiteImpl::MakeCursor() {
    CEditPublic* root = KeisenEditRootOf(control_);
    if (root == nullptr) return nullptr;
    return std::make_unique<CEngineKeisenCursor>(root->GetLayoutState());
}

// A found key of Kind 0 means that the place has none. That test comes before the writes, so key
// and page keep the caller's values whenever the answer is false.
bool CKeisenEditSiteImpl::GetLayoutKey(const KeisenTextPos& pos, KeisenLayoutKey& key, int32_t& page) {
    CEditPublic* root = KeisenEditRootOf(control_);
    if (root == nullptr || pos.Para < 0) return false;
    CTextPos place = FromKeisenTextPos(pos);
    CEditLayoutState& state = root->GetLayoutState();
    const CALayoutKey found = place.GetLayoutKey(state);
    if (found.Kind == 0) return false;
    key = KeisenLayoutKey{found.Kind, found.Number, found.Extra1, found.Extra2, found.Extra3};
    page = place.ComputePage(state);
    return true;
}

bool CKeisenEditSiteImpl::FindLayoutObject(IKeisenParaCursor& cursor, int32_t para) {
    // Cleared before any check, so that a failed search cannot leave Relayout or a repaint working
    // on the page of an earlier line.
    foundPage_ = -1;
    // The area comes from the passed cursor but the layout manager from the current edit root, so
    // both have to belong to the same layout state; the cast checks just the cursor's class.
    auto* engineCursor = dynamic_cast<CEngineKeisenCursor*>(&cursor);
    CEditPublic* root = KeisenEditRootOf(control_);
    if (engineCursor == nullptr || root == nullptr || para < 0) return false;
    const CAAreaLayout* area = engineCursor->Cursor().GetAreaLayoutOf(para);
    if (area == nullptr) return false;
    const CALayoutManager& layout = root->GetLayoutState().GetLayoutManager();
    // The page, not the object: the object may be renewed before the re-layout asks for it.
    const CALayoutObject* object = layout.FindObjectForLine(area, para);
    if (object != nullptr) foundPage_ = layout.GetPageOfObject(object);
    return foundPage_ >= 0;
}

void CKeisenEditSiteImpl::RepaintFoundPaper() {
    CEditPublic* root = KeisenEditRootOf(control_);
    if (root == nullptr || foundPage_ < 0) return;
    // Views are invalidated by paper, not by page, so the page number is converted first; with a
    // negative paper nothing is repainted.
    const int32_t paper = root->GetLayoutState().GetLayoutManager().PageToPaper(foundPage_);
    if (paper >= 0) root->ViewSite().InvalidatePaper(paper, nullptr);
}

// Any RelayoutPage result other than 1 counts as failure. foundPage_ is kept, so a later repaint
// still reaches the same page.
bool CKeisenEditSiteImpl::Relayout() {
    CEditPublic* root = KeisenEditRootOf(control_);
    if (root == nullptr || foundPage_ < 0) return false;
    return root->GetLayoutState().GetLayoutManager().RelayoutPage(foundPage_) == 1;
}

}  // namespace vlk
