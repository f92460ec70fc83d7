// The presentation object (see present_object.h): its children and the frame, layout and
// command answers; the ruled-line answers are in present_keisen.cpp.

#include "control/automation/document/present_object.h"

#include <new>
#include <vector>

#include "control/automation/document/caret_line_cursor.h"
#include "control/automation/document/correction_comment_info.h"
#include "control/automation/document/current_object_parts.h"
#include "control/automation/document/keisen_cell_object.h"
#include "control/automation/document/present_character.h"
#include "control/automation/document/present_line.h"
#include "control/automation/document/present_link_objects.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/hyperlink_handler.h"
#include "control/fieldhandlers/memo_field.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Passed by GetFrame in place of one of the CDocFrame kinds, to accept the frame at the caret
// whatever its kind.
constexpr int32_t kAnyFrameKind = -1;

// Whether the innermost field the caret stands for is of the kind.
bool InnermostFieldIs(CVireonControl& control, uint16_t kind) {
    // The fields are collected anew on each call and the front one is taken as the innermost. With
    // a button inside a hyperlink, only the button's kind matches. The empty test must stay first,
    // because front() on an empty vector is undefined.
    CEditPublic* edit = GetEditRoot(control);
    if (edit == nullptr) return false;
    const std::vector<CaretField> fields = CaretFields(*edit);
    return !fields.empty() && fields.front().kind == kind;
}

// The child kept in `kept`, made on the first call that finds the caret at its kind of item;
// nothing when the caret is elsewhere or memory runs out.
template <class Child>
void KeepChildAtCaret(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart>& kept, CMacroValue& result) {
    // The caret is tested before the kept child is considered, so a child made earlier is not
    // handed out while the caret is elsewhere. It stays kept, and the same object is answered once
    // the caret is back at such an item.
    if (!Child::IsAtCaret(control)) return;
    if (kept.Get() == nullptr) {
        auto* made = new (std::nothrow) Child(control);
        // The kept pointer is still null here, so the next call simply tries again.
        if (made == nullptr) return;
        kept = kelto::AdoptDispatch(made);
    }
    // The result takes a reference of its own beside the kept one, so a client can go on holding
    // the child after this object has gone.
    result.SetObject(kept.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

// The cell was given this object as its parent and may live on in a client's hands, so it is told
// before the parent disappears. The destructor's body runs before the members are destroyed, so
// keisenCellRef_ still holds the cell at this point.
CPresent::~CPresent() {
    if (keisenCell_ != nullptr) keisenCell_->DetachParent();
}

void CPresent::AcceptCall(CMacroArgs&, CMacroValue&) {}

void CPresent::GetCharacter(CMacroArgs&, CMacroValue& result) { HandOutChild<CPresentCharacter>(control_, character_, result); }

void CPresent::GetLine(CMacroArgs&, CMacroValue& result) { HandOutChild<CPresentLine>(control_, line_, result); }

// Shared by the four frame members, which differ only in the kind they pass. The local pointer
// gives up its reference on return, so the result has to take its own.
void CPresent::SetFrameItem(int32_t kind, CMacroValue& result) {
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    if (frames == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> item = frames->GetCurrentFrameItem(kind);
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CPresent::GetFrame(CMacroArgs&, CMacroValue& result) { SetFrameItem(kAnyFrameKind, result); }
void CPresent::GetLayoutBox(CMacroArgs&, CMacroValue& result) { SetFrameItem(CDocFrame::kLayoutBox, result); }
void CPresent::GetMergeField(CMacroArgs&, CMacroValue& result) { SetFrameItem(CDocFrame::kMergeField, result); }
void CPresent::GetOleObject(CMacroArgs&, CMacroValue& result) { SetFrameItem(CDocFrame::kEmbeddedObject, result); }

// Makes the cell without testing the caret. The typed pointer and the counted reference are set
// together and must stay in step: the destructor calls DetachParent through the first, while the
// second keeps the cell alive.
void CPresent::GetKeisenCell(CMacroArgs&, CMacroValue& result) {
    if (keisenCell_ == nullptr) {
        auto* made = new (std::nothrow) CKeisenCell(control_, &DispatchPart());
        if (made == nullptr) return;
        keisenCell_ = made;
        keisenCellRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&keisenCell_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPresent::GetCorrection(CMacroArgs&, CMacroValue& result) {
    KeepChildAtCaret<CCorrectionInfo>(control_, correction_, result);
}

void CPresent::GetComment(CMacroArgs&, CMacroValue& result) { KeepChildAtCaret<CCommentInfo>(control_, comment_, result); }

void CPresent::GetDocumentButton(CMacroArgs&, CMacroValue& result) {
    // Tested on every read. When the innermost field is of another kind, the button object kept
    // from an earlier read is neither answered nor replaced.
    if (InnermostFieldIs(control_, document_button::kFieldKind)) {
        HandOutChild<CCurrentDocumentButton>(control_, documentButton_, result);
    }
}

void CPresent::GetMemoField(CMacroArgs&, CMacroValue& result) {
    if (InnermostFieldIs(control_, memo_data::kFieldKind)) HandOutChild<CCurrentMemoField>(control_, memoField_, result);
}

// A hyperlink field in the text wins over a frame's link. Its object keeps the default index
// kTextLink and so follows the caret; only the second route gives the object a frame index.
void CPresent::GetHyperlink(CMacroArgs&, CMacroValue& result) {
    if (InnermostFieldIs(control_, CHyperLinkHandler::kFieldKind)) {
        HandOutChild<CCurrentHyperLink>(control_, hyperlink_, result);
        return;
    }
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    int32_t frame = -1;
    const CHyperlinkRecord* link = nullptr;
    // Returning here leaves the hyperlink object of an earlier read in place. The record found is
    // not passed on: the object gets just the index, say 3, and looks up the record of frame 3
    // again for each get or put.
    if (frames == nullptr || frames->GetHyperlinkFrame(frame, link) == 0) return;
    HandOutChild<CCurrentHyperLink>(control_, hyperlink_, result,
                                    [frame](CCurrentHyperLink& made) { made.SetFrameIndex(frame); });
}

void CPresent::CallIsExecutable(CMacroArgs& args, CMacroValue& result) {
    // Any other command leaves the result empty rather than 0, because 0 is a real answer, given
    // on a table line.
    if (args.GetItem(0)->ToShort() != CTableParaCursor::kQueryCaret) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CTableParaCursor cursor(*root);
    result.SetLong(cursor.Query(CTableParaCursor::kQueryCaret));
}

// Goes from the caret to its line, from there to the area layout and then to the layout object
// that holds the line. A step that yields nothing ends the call with an empty result, so a missing
// layout is not mistaken for a width of 0.
void CPresent::GetStageWidth(CMacroArgs&, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    const CALayoutManager* manager = GetLayoutManager(control_);
    if (root == nullptr || manager == nullptr) return;
    CCaretLineCursor caret(*root);
    CAAreaLayout* area = caret.IsPlaced() ? caret.Cursor().GetAreaLayout() : nullptr;
    const CALayoutObject* box = area != nullptr ? manager->FindObjectForLine(area, caret.Position().Line) : nullptr;
    if (box == nullptr) return;
    const CALayoutRect rect = box->GetAbsoluteRect();
    // The rectangle is in hundredths of a millimetre: Left 1500 and Right 19500 give 18000 * 0.01
    // = 180 mm. The cast makes the subtraction itself run in double.
    result.SetDouble((static_cast<double>(rect.Right) - rect.Left) * 0.01);
}

}  // namespace vlk
