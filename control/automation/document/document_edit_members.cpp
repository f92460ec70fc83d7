// The IDocument members that reach the editing engine: the edit root object, its caret, its
// range list and its edit settings, the frame selection, the frame collections and the frame
// setup, the undo journal's Undo and Redo, the current-character object, the reference point
// object, and the key filter's key-event translation switch.

#include <new>

#include "control/automation/document/current_character.h"
#include "control/automation/document/current_paragraph.h"
#include "control/automation/document/keisen_cell_contents_object.h"
#include "control/automation/document/paste_setup.h"
#include "control/automation/document/present_object.h"
#include "control/automation/document/ranges_object.h"
#include "control/automation/document/refer_point_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/edit/edit_setup_object.h"
#include "control/automation/edit/frame_selections_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_refer_point.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"

namespace vlk {

namespace {

// The frame controller of the control's document model; null without one.
CFrameController* DocumentFrameController(CVireonControl& control) {
    // Both steps can come back null, and callers see one null for either, so they need a single
    // test.
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetFrameController() : nullptr;
}

}  // namespace

// Without an edit root the result is cleared, so the caller gets an empty value and not whatever
// result held before. GetCursor, GetEditSetup and GetFrameSelections do the same.
void CVireonDocument::GetEdit(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = vlk::GetEditRoot(control_);
    if (root == nullptr) {
        result.Clear();
        return;
    }
    result.SetObject(&root->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetCursor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = vlk::GetEditRoot(control_);
    if (root == nullptr) {
        result.Clear();
        return;
    }
    // The caret belongs to the edit root; the document keeps no pointer to it and asks the root
    // again at each call.
    result.SetObject(&root->GetCaret().DispatchPart(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetCurrentCharacter(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The making is passed as a function, so SetKeptChild decides when it runs. The nothrow form
    // makes it return null when memory is short, not throw. The current paragraph, present and
    // paste setup objects are handed out the same way.
    SetKeptChild(currentCharacter_, result, [this] { return new (std::nothrow) CCurrentCharacter(control_); });
}

void CVireonDocument::GetCurrentParagraph(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(currentParagraph_, result, [this] { return new (std::nothrow) CCurrentParagraph(control_); });
}

void CVireonDocument::GetPresent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(present_, result, [this] { return new (std::nothrow) CPresent(control_); });
}

void CVireonDocument::GetPasteSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(pasteSetup_, result, [this] { return new (std::nothrow) CPasteSetup(control_); });
}

void CVireonDocument::GetKeisenCellContents(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Kept by hand and not through SetKeptChild; the object is also given the document's own
    // dispatch part. After a failed allocation both members stay unset and a later call tries
    // again.
    if (keisenCellContents_ == nullptr) {
        auto* made = new (std::nothrow) CKeisenCellContentsObject(control_, &DispatchPart());
        if (made == nullptr) return;
        keisenCellContents_ = made;
        keisenCellContentsRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(keisenCellContentsRef_.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetReferPoint(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Having no edit root or no reference point is an ordinary case here: result is left
    // untouched, not cleared.
    const CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr || root->GetReferPoint() == nullptr) return;
    // The kept object stands for one particular reference point, so it is reused only while the
    // root still has that one. If it was made for point A and the root now has point B, Holds
    // fails and a new object takes its place; without this test the caller would be given an
    // object for A.
    if (referPoint_ == nullptr || !referPoint_->Holds(root->GetReferPoint())) {
        auto* made = new (std::nothrow) CReferPointObject(control_, root->GetReferPoint());
        if (made == nullptr) return;
        // Replacing the reference drops only the document's hold on the earlier object; a caller
        // that still has its own reference keeps it alive. If the allocation above failed, the
        // earlier object stays kept but is not handed out.
        referPointRef_ = kelto::AdoptDispatch(made);
        referPoint_ = made;
    }
    result.SetObject(referPointRef_.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetEditSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = vlk::GetEditRoot(control_);
    if (root == nullptr) {
        result.Clear();
        return;
    }
    // The document does not keep this object. The local pointer lets go at the end of the
    // function, so the reference added by SetObject is what the caller lives on.
    const plat::ComPtr<kelto::CDispatchPart> setup = MakeEditSetupDispatch(*root);
    result.SetObject(setup.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetFrameSelections(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = vlk::GetEditRoot(control_);
    if (root == nullptr) {
        result.Clear();
        return;
    }
    const plat::ComPtr<kelto::CDispatchPart> selections = MakeFrameSelectionsDispatch(*root);
    result.SetObject(selections.Get(), kelto::macro_ref::kAddRef);
}

// Shared by the layout box, OLE object and merge field members, which differ only in the CDocFrame
// kind they pass. A missing controller or a kind without a collection leaves result untouched.
void CVireonDocument::SetFrameCollection(uint16_t kind, kelto::CMacroValue& result) {
    CFrameController* controller = DocumentFrameController(control_);
    CFrameCollection* collection = controller != nullptr ? controller->GetCollectionOfKind(kind) : nullptr;
    if (collection == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> part = collection->GetCollectionDispatch();
    result.SetObject(part.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetLayoutBoxes(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetFrameCollection(CDocFrame::kLayoutBox, result);
}

void CVireonDocument::GetOleObjects(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetFrameCollection(CDocFrame::kEmbeddedObject, result);
}

void CVireonDocument::GetMergeFields(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetFrameCollection(CDocFrame::kMergeField, result);
}

void CVireonDocument::GetFrameSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = DocumentFrameController(control_);
    // No controller and a controller without a setup object both end as a null pointer, so the one
    // test below covers the two.
    const plat::ComPtr<kelto::CDispatchPart> setup = controller != nullptr ? controller->GetFrameSetupDispatch() : nullptr;
    if (setup.Get() != nullptr) result.SetObject(setup.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::GetRanges(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // No typed pointer is kept beside this reference, as nothing here calls into the object; the
    // reference itself tells whether it has been made.
    if (ranges_.Get() == nullptr) {
        auto* made = new (std::nothrow) CRangesObject(control_);
        if (made == nullptr) return;
        ranges_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(ranges_.Get(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::CallUndo(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // A composition under way in the input method is finished before the journal steps back, so
    // that the undo does not run in the middle of unfinished input.
    if (CImeHelper* ime = GetImeHelper(&control_)) static_cast<void>(ime->FinishComposition());
    // The journal's answer is dropped and result is not written, so a caller cannot tell from the
    // call whether anything was undone. Without a journal the call does nothing; Redo treats both
    // cases alike.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->Undo());
}

void CVireonDocument::CallRedo(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->Redo());
}

void CVireonDocument::GetTranslateKeyEvent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The switch is held by the control, not by this object, so both members go straight to
    // control_ and no copy here can fall out of step.
    result.SetBool(control_.IsKeyEventTranslation() ? 1 : 0);
}

void CVireonDocument::PutTranslateKeyEvent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    control_.SetKeyEventTranslation(args.GetItem(0)->ToBool());
}

}  // namespace vlk
