#pragma once
// The layout state of the edit root object that text positions, text accesses, line tables and
// line cursors share: the control with its page layout and text stores, the layout key cache,
// the line-query state, the layout anchor and the view flags. The edit root object (CEditPublic)
// owns one and hands it out (GetLayoutState); the engine's helpers bind to it.

#include <cstdint>
#include <memory>

#include "control/editing/layout_key_cache.h"
#include "control/editing/line_query_state.h"

namespace vlk {

class CALayoutManager;
class CALayoutObjectContext;
class CDocTextStores;
class CEditPublic;
class CTextAccessor;
class CVireonControl;

// What a line table asks of the caret around loading a line's items. The default bodies do
// nothing (no caret).
class IEditCaretLink {
public:
    // Before the items of a line of the text are loaded: the caret moves its text-area position
    // to its character index when it stands in that text.
    virtual void PrepareItemLoad(CTextAccessor& text) { static_cast<void>(text); }
    // The items were laid out anew: the caret reconciles its remembered area position.
    virtual void SyncAreaPosition() {}

protected:
    ~IEditCaretLink() = default;
};

class CEditLayoutState {
public:
    CEditLayoutState(CVireonControl& control, CALayoutManager& manager, CDocTextStores& stores);
    ~CEditLayoutState();
    CEditLayoutState(const CEditLayoutState&) = delete;
    CEditLayoutState& operator=(const CEditLayoutState&) = delete;

    CVireonControl& GetControl() const { return control_; }
    CALayoutManager& GetLayoutManager() const { return *manager_; }
    CDocTextStores& GetTextStores() const { return *stores_; }
    // The document was replaced: the state works over its new page layout and text stores, with
    // no anchor and empty caches.
    void Rebind(CALayoutManager& manager, CDocTextStores& stores);
    CLayoutKeyCache& GetKeyCache() { return keyCache_; }
    CLineQueryState& GetLineQuery() { return lineQuery_; }

    // The edit root object that owns this state; null while none is linked.
    CEditPublic* GetEditRoot() const { return editRoot_; }
    void SetEditRoot(CEditPublic* edit) { editRoot_ = edit; }
    // The caret's link (not owned); null: none.
    IEditCaretLink* GetCaretLink() const { return caretLink_; }
    void SetCaretLink(IEditCaretLink* caret) { caretLink_ = caret; }

    // The layout anchor, made on first use; null when it cannot be made.
    CALayoutObjectContext* GetAnchor();
    void DropAnchor();

    // The view flags: the draft screen shown, the print screen shown, the body limited to its
    // pages (page end), hidden lines shown (the view's display option bit 10).
    bool IsDraftView() const { return draftView_; }
    void SetDraftView(bool on) { draftView_ = on; }
    bool IsPrintView() const { return printView_; }
    void SetPrintView(bool on) { printView_ = on; }
    void SetPageEndFlag(bool on) { pageEnd_ = on; }
    // Page end and not the draft view.
    bool HasPageEnd() const { return !draftView_ && pageEnd_; }
    bool ShowsHiddenParas() const { return showsHiddenParas_; }
    void SetShowsHiddenParas(bool on) { showsHiddenParas_ = on; }

    // The caching of one caret placement (brackets nest): key cache Begin and the span cache
    // emptied; End, and the span cache disabled when the outermost bracket closes. ResetCaches
    // empties both.
    void BeginCaching();
    void EndCaching();
    void ResetCaches();

private:
    CVireonControl& control_;
    CALayoutManager* manager_;
    CDocTextStores* stores_;
    CEditPublic* editRoot_ = nullptr;
    IEditCaretLink* caretLink_ = nullptr;
    CLayoutKeyCache keyCache_;
    CLineQueryState lineQuery_;
    int32_t cachingDepth_ = 0;  // open BeginCaching brackets
    std::unique_ptr<CALayoutObjectContext> anchor_;
    bool draftView_ = false;
    bool printView_ = false;
    bool pageEnd_ = false;
    bool showsHiddenParas_ = false;
};

}  // namespace vlk
