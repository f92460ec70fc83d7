// The editing side of a frame item's commands (see frame_item_edit.h): each call finds the
// control's edit root afresh, so that the site holds nothing that the document could outlive.

#include "control/automation/edit/frame_item_edit.h"

#include <memory>
#include <new>

#include "control/automation/edit/frame_duplication.h"
#include "control/automation/edit/frame_selection_edit.h"
#include "control/clipboard/range_data_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_item_edit_site.h"

namespace vlk {

namespace {

// Each method looks up the edit root for that one call and turns a missing root into the failure
// value of its own return type: false, a null pointer or -1. Delete, cut and copy go through a
// CFrameSelectionEdit built on the spot, which acts on the given frame whether or not it is
// selected.
class CFrameItemEdit final : public IFrameItemEditSite {
public:
    explicit CFrameItemEdit(CVireonControl& control) : control_(control) {}

    bool DeleteFrame(int32_t frame) override {
        CEditPublic* root = FindEditRoot(control_);
        return root != nullptr && CFrameSelectionEdit(*root).DeleteFrame(frame);
    }
    bool CutFrame(int32_t frame) override {
        CEditPublic* root = FindEditRoot(control_);
        return root != nullptr && CFrameSelectionEdit(*root).CutFrame(frame);
    }
    bool CopyFrame(int32_t frame) override {
        CEditPublic* root = FindEditRoot(control_);
        return root != nullptr && CFrameSelectionEdit(*root).CopyFrame(frame);
    }
    plat::ComPtr<plat::IDataObject> GetLeafContent(int32_t frame) override {
        CEditPublic* root = FindEditRoot(control_);
        if (root == nullptr) return nullptr;
        const int32_t frames[] = {frame};
        int32_t status = 0;
        // The status stays local, so the pointer is all that the caller gets back.
        return MakeFramesDataObject(*root, frames, CFrameDragHold{}, status);
    }
    int32_t CopyFrameTo(int32_t frame, const CALayoutKey& box, int32_t page, int32_t left, int32_t top) override {
        CEditPublic* root = FindEditRoot(control_);
        return root != nullptr ? CopyFrameIntoBox(*root, frame, box, page, left, top) : -1;
    }

private:
    CVireonControl& control_;
};

}  // namespace

// The allocation does not throw, so running out of memory arrives as a null pointer and is
// reported as false before the model is touched.
bool InstallFrameItemEdit(CEditPublic& root) {
    CDocumentModel* model = GetDocumentModel(root.GetControl());
    if (model == nullptr) return true;
    std::unique_ptr<CFrameItemEdit> site(new (std::nothrow) CFrameItemEdit(root.GetControl()));
    if (site == nullptr) return false;
    // Ownership passes to the model here. The site keeps only a reference to the control, so the
    // control must still exist whenever the model uses the site.
    model->SetFrameItemEditSite(std::move(site));
    return true;
}

}  // namespace vlk
