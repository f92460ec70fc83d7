#include "control/automation/edit/selection_drop_target.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/automation/edit/frame_drag.h"
#include "control/automation/edit/frame_placing.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/clipboard/drag_transfer.h"
#include "control/clipboard/paste_negotiation.h"
#include "control/core/olebase/clip_data_object.h"
#include "control/clipboard/transfer_error.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/drag_edge_zone.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/com/drop_source.h"
#include "platform/com/ref_count.h"
#include "platform/util/saturate.h"
#include "platform/win/drag_drop.h"
#include "platform/win/messages.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr uint32_t kReadOnlyDocumentBit = 0x2;
constexpr int32_t kEditingMode = 1;
constexpr int32_t kEditingMode9 = 9;
// The control's command that shows every pane in the print image.
constexpr uintptr_t kShowPrintImageCommand = 2042;

// The macro calls a drop of a drag from this control records: the drop (a copy or a move), the
// start of the paste, the drop point (x / 100, y / 100, page from 1), its end and the paste's
// settings.
constexpr int32_t kCopyDropMacro = 1218;
constexpr int32_t kMoveDropMacro = 1223;
constexpr int32_t kPasteBeginMacro = 1123;
constexpr int32_t kDropPointMacro = 1673;
constexpr int32_t kPasteEndMacro = 1122;
constexpr int32_t kPasteSettingsMacro = 1228;

// Dropped frames stand where the drag holds them: the union of the frames the drop anchored
// between `start` and the caret gets its top left corner at the drop point less the hold, in the
// box under the drop point that takes their anchors, pushed inside it at its edges. Without a
// hold, or where no box takes them, they stay where their anchors put them.
void PlaceDroppedFrames(CEditPublic& root, plat::IDataObject* data, int32_t start, const CEditMouse::CPagePoint& at) {
    const std::optional<plat::gfx::Point> hold = DroppedFramesHold(data);
    CFrameController* controller = FrameControllerOf(root);
    if (!hold || controller == nullptr) return;
    const std::vector<int32_t> frames = FramesAnchoredBeforeCaret(root, start);
    std::vector<CALayoutRect> rects;
    CALayoutRect bounds;
    for (const int32_t frame : frames) {
        CALayoutRect rect;
        if (root.GetLayoutManager().GetFrameRect(frame, rect) == 0) return;
        if (rects.empty()) bounds = rect;
        bounds = {std::min(bounds.Left, rect.Left), std::min(bounds.Top, rect.Top), std::max(bounds.Right, rect.Right),
                  std::max(bounds.Bottom, rect.Bottom)};
        rects.push_back(rect);
    }
    if (rects.empty()) return;
    // The frames' rectangles relative to the drop point.
    const int64_t dx = -int64_t{bounds.Left} - hold->x;
    const int64_t dy = -int64_t{bounds.Top} - hold->y;
    for (CALayoutRect& rect : rects) {
        rect = {plat::SaturateInt32(rect.Left + dx), plat::SaturateInt32(rect.Top + dy), plat::SaturateInt32(rect.Right + dx),
                plat::SaturateInt32(rect.Bottom + dy)};
    }
    CFrameOperation drop(*controller, CFrameOperation::kDrop);
    drop.SetDropFrames(frames, rects);
    const CFrameStepPoint point{at.point.X, at.point.Y, at.page};
    if (drop.Begin(point, 0) == 0 && drop.End(point, 0) == 0) static_cast<void>(drop.Apply());
}

// The effect a drop offers from what the source allows: a move when allowed (else the allowed
// set as it is); with Control a link when Shift is down too and a link can be made, else a copy
// when allowed.
uint32_t WantedEffect(uint32_t keyState, uint32_t allowed, bool linkPossible) {
    uint32_t effect = (allowed & plat::DROPEFFECT_MOVE) != 0 ? plat::DROPEFFECT_MOVE : allowed;
    if ((keyState & plat::win::MK_CONTROL) != 0) {
        if ((keyState & plat::win::MK_SHIFT) != 0 && linkPossible) {
            effect = plat::DROPEFFECT_LINK;
        } else if ((allowed & plat::DROPEFFECT_COPY) != 0) {
            effect = plat::DROPEFFECT_COPY;
        }
    }
    return effect;
}

// Whether the source allows a link and its data can become a linked item.
bool CanLinkDroppedData(plat::IDataObject* data, uint32_t allowed) {
    if ((allowed & plat::DROPEFFECT_LINK) == 0) return false;
    CClipDataObject object;
    object.Attach(data);
    return object.CanCreateFrom(CClipDataObject::kLink) != 0;
}

// The class of paste the dropped data makes in the control's document; none when nothing of it
// goes in.
int32_t DroppedPasteClass(const CVireonControl& control, plat::IDataObject* data) {
    int32_t pasteClass = kPasteClassNone;
    static_cast<void>(
        NegotiatePasteFormat(data, PasteDocumentState{control.GetDocumentStateFlags(), 0}, nullptr, &pasteClass));
    return pasteClass;
}

// Frames go into the print image only: over a draft pane they are refused, and the panes are
// asked to show the print image.
bool RefusesFramesHere(CVireonControl& control, CEditPublic& root, plat::IDataObject* data) {
    if (root.ViewSite().ActiveTileScreenType() != kScreenDraft || DroppedPasteClass(control, data) != kPasteClassFrame) {
        return false;
    }
    static_cast<void>(plat::win::PostMessage(control.GetWindow(), plat::win::WM_COMMAND, kShowPrintImageCommand, 0));
    return true;
}

// Another program's dropped object embedded (linked with `link`) in a new frame at the caret, in
// one undo step: the transfer status, 1 or -130 when no item is made or placed.
int32_t PasteDroppedObject(const CVireonControl& control, plat::IDataObject* data, bool link) {
    CDocumentModel* model = GetDocumentModel(control);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    CVadFrameInfo* item = frames != nullptr ? frames->CreateItemFromDataObject(data, link) : nullptr;
    return item != nullptr && frames->InsertItemAsFrame(*item) != 0 ? transfer_code::kOk
                                                                   : transfer_code::kObjectNotPlaced;
}

// The macro steps of a drop at a page point.
void RecordDrop(CVireonControl& control, uint32_t effect, const CEditMouse::CPagePoint& at) {
    static_cast<void>(control.RecordMacroCall(effect == plat::DROPEFFECT_COPY ? kCopyDropMacro : kMoveDropMacro));
    static_cast<void>(control.RecordMacroCall(kPasteBeginMacro));
    const int32_t point[] = {at.point.X / 100, at.point.Y / 100, plat::SaturateInt32(int64_t{at.page} + 1)};
    static_cast<void>(control.FireMacroRecordValues(kDropPointMacro, point));
    static_cast<void>(control.RecordMacroCall(kPasteEndMacro));
    const int32_t settings[] = {0, 1, 1, 1};
    static_cast<void>(control.FireMacroRecordValues(kPasteSettingsMacro, settings));
}

class CSelectionDropTarget final : public plat::IDropTarget {
public:
    explicit CSelectionDropTarget(CVireonControl& control) : control_(control) {}

    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        if (iid == plat::IID_IUnknown || iid == plat::IID_IDropTarget) {
            *out = static_cast<plat::IDropTarget*>(this);
            AddRef();
            return plat::S_OK;
        }
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return references_.Add(); }
    uint32_t Release() override {
        return references_.Release([this] { delete this; });
    }

    plat::HRESULT DragEnter(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point,
                            uint32_t* effect) override {
        if (effect == nullptr || data == nullptr) return plat::E_INVALIDARG;
        CEditPublic* root = FindEditRoot(control_);
        if (root != nullptr && RefusesFramesHere(control_, *root, data)) {
            pastable_ = false;
            *effect = plat::DROPEFFECT_NONE;
            return plat::S_OK;
        }
        pastable_ = CanPasteDroppedData(data) || DroppedPasteClass(control_, data) == kPasteClassOleObject;
        linkPossible_ = CanLinkDroppedData(data, *effect);
        edge_.Clear();
        static_cast<void>(ScrollAtEdge(point));
        *effect = FollowOrEffectAt(keyState, point, *effect);
        return plat::S_OK;
    }
    plat::HRESULT DragOver(uint32_t keyState, plat::gfx::Point point, uint32_t* effect) override {
        if (effect == nullptr) return plat::E_INVALIDARG;
        const bool scrolled = ScrollAtEdge(point);
        *effect = FollowOrEffectAt(keyState, point, *effect);
        if (scrolled && *effect != plat::DROPEFFECT_NONE) *effect |= plat::DROPEFFECT_SCROLL;
        return plat::S_OK;
    }
    plat::HRESULT DragLeave() override {
        pastable_ = false;
        linkPossible_ = false;
        edge_.Clear();
        return plat::S_OK;
    }
    plat::HRESULT Drop(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point, uint32_t* effect) override;

private:
    ~CSelectionDropTarget() = default;

    // The page point under a screen point of the control's active sheet; none off the layout.
    std::optional<CEditMouse::CPagePoint> PagePointAt(CEditPublic& root, plat::gfx::Point screen) const;
    // What a drop at the screen point would do: none where nothing can go in (no pastable data,
    // a read-only document or one whose editing is disapproved, another function mode than
    // editing, off the text, on the dragged selection itself); else WantedEffect.
    uint32_t EffectAt(uint32_t keyState, plat::gfx::Point screen, uint32_t allowed) const;
    // The frames dragged from this control follow the pointer (see FollowFrameDragHere); other
    // data is only asked EffectAt.
    uint32_t FollowOrEffectAt(uint32_t keyState, plat::gfx::Point screen, uint32_t allowed);
    // The active sheet scrolls while the pointer rests at its edge (CDragEdgeZone); true when it
    // moved by a whole step.
    bool ScrollAtEdge(plat::gfx::Point screen);

    CVireonControl& control_;
    plat::CRefCount references_;
    bool pastable_ = false;
    bool linkPossible_ = false;
    CDragEdgeZone edge_;
};

std::optional<CEditMouse::CPagePoint> CSelectionDropTarget::PagePointAt(CEditPublic& root,
                                                                        plat::gfx::Point screen) const {
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    const std::optional<plat::gfx::Point> client = sheet != 0 ? plat::win::ScreenToClient(sheet, screen) : std::nullopt;
    if (!client) return std::nullopt;
    CEditMouse::CPagePoint at;
    if (!root.ViewSite().ClientToPage(*client, at.page, at.point) || !at.IsOnLayout()) return std::nullopt;
    return at;
}

uint32_t CSelectionDropTarget::EffectAt(uint32_t keyState, plat::gfx::Point screen, uint32_t allowed) const {
    CEditPublic* root = FindEditRoot(control_);
    const int32_t mode = control_.GetFunctionMode();
    if (!pastable_ || root == nullptr || (control_.GetDocumentStateFlags() & kReadOnlyDocumentBit) != 0 ||
        (root->DocumentSite().StateWord() & IEditDocumentSite::kDisapproveEditingBit) != 0 ||
        (mode != kEditingMode && mode != kEditingMode9)) {
        return plat::DROPEFFECT_NONE;
    }
    const std::optional<CEditMouse::CPagePoint> at = PagePointAt(*root, screen);
    if (!at) return plat::DROPEFFECT_NONE;
    if (root->GetMouse().IsDragSourceHere() && root->GetRanges().HitTestPoint(at->page, at->point) == 1) {
        return plat::DROPEFFECT_NONE;
    }
    return WantedEffect(keyState, allowed, linkPossible_);
}

bool CSelectionDropTarget::ScrollAtEdge(plat::gfx::Point screen) {
    const plat::win::WindowHandle window = control_.GetActiveSheet();
    auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(window));
    const std::optional<plat::gfx::Point> client = sheet != nullptr ? plat::win::ScreenToClient(window, screen) : std::nullopt;
    const std::optional<plat::gfx::Rect> area = sheet != nullptr ? plat::win::GetClientRect(window) : std::nullopt;
    if (!client || !area) return false;
    const uint32_t zone = edge_.Track(*area, *client);
    return zone != 0 && ScrollByEdgeZone(*sheet, zone);
}

uint32_t CSelectionDropTarget::FollowOrEffectAt(uint32_t keyState, plat::gfx::Point screen, uint32_t allowed) {
    CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr || !IsFrameDragFromHere(*root)) return EffectAt(keyState, screen, allowed);
    const std::optional<CEditMouse::CPagePoint> at = PagePointAt(*root, screen);
    return FollowFrameDragHere(*root, at ? &*at : nullptr, keyState) ? WantedEffect(keyState, allowed, false)
                                                                    : plat::DROPEFFECT_NONE;
}

plat::HRESULT CSelectionDropTarget::Drop(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point,
                                         uint32_t* effect) {
    if (effect == nullptr || data == nullptr) return plat::E_INVALIDARG;
    edge_.Clear();
    CEditPublic* root = FindEditRoot(control_);
    if (root != nullptr && IsFrameDragFromHere(*root)) {
        // The frame unit completes its move here; the drop answers a copy, so that the source
        // leaves the frames as they are.
        pastable_ = false;
        const std::optional<CEditMouse::CPagePoint> at = PagePointAt(*root, point);
        *effect = DropFrameDragHere(*root, at ? &*at : nullptr, keyState) ? plat::DROPEFFECT_COPY : plat::DROPEFFECT_NONE;
        return plat::S_OK;
    }
    const bool object = DroppedPasteClass(control_, data) == kPasteClassOleObject;
    pastable_ = CanPasteDroppedData(data) || object;
    linkPossible_ = CanLinkDroppedData(data, *effect);
    const uint32_t chosen = EffectAt(keyState, point, *effect);
    pastable_ = false;
    linkPossible_ = false;
    *effect = plat::DROPEFFECT_NONE;
    // Only an object is linked: a link drop of other data changes nothing.
    if (chosen == plat::DROPEFFECT_NONE || (chosen == plat::DROPEFFECT_LINK && !object) || root == nullptr) {
        return plat::S_OK;
    }
    CEditMouse& mouse = root->GetMouse();
    const std::optional<CEditMouse::CPagePoint> at = PagePointAt(*root, point);
    const bool sourceHere = mouse.IsDragSourceHere();
    if (sourceHere) mouse.BeginDropHere();
    // The dragged selection stays listed while the caret goes to the drop point.
    if (!at || mouse.PlaceCaretAtPoint(*at) == 0) {
        if (sourceHere) mouse.NoteDropFailed();
        return plat::S_OK;
    }
    const CTextPos dropPoint = root->GetCaret().GetPosition();
    // A box moved within this control is cleared before its block goes in (cleared after, its
    // rows could have moved under the block); the drop answers a copy, so that the source
    // leaves it as it is.
    const bool boxMovedHere = sourceHere && chosen == plat::DROPEFFECT_MOVE && IsDroppedBlock(data);
    const CRangeUnit* box = boxMovedHere ? root->GetRanges().GetItem(0) : nullptr;
    const auto placeCaretAtDrop = [&] { return mouse.PlaceCaretAtPoint(*at) != 0; };
    int32_t pasted = transfer_code::kCannotPaste;
    if (object) {
        pasted = PasteDroppedObject(control_, data, chosen == plat::DROPEFFECT_LINK);
        // Data that makes no object (a source offering only a link, dropped as a copy) still
        // goes in as what it offers.
        if (pasted != transfer_code::kOk && chosen != plat::DROPEFFECT_LINK && CanPasteDroppedData(data)) {
            pasted = PasteDroppedData(*root, data, chosen == plat::DROPEFFECT_MOVE);
        }
    } else {
        pasted = !boxMovedHere ? PasteDroppedData(*root, data, chosen == plat::DROPEFFECT_MOVE)
                 : box == nullptr ? transfer_code::kBadStructure
                                  : DropBlocks(*root, data, *box, placeCaretAtDrop);
    }
    if (pasted != transfer_code::kOk) {
        // The paste left the document as it was; the user hears that nothing went in.
        control_.Beep();
        if (sourceHere) mouse.NoteDropFailed();
        return plat::S_OK;
    }
    if (!boxMovedHere && IsDroppedFrameList(data)) PlaceDroppedFrames(*root, data, dropPoint.CharIndex, *at);
    if (sourceHere) {
        mouse.NoteDroppedText(dropPoint);
        mouse.NoteDroppedHere();
        if (control_.IsMacroRecording()) RecordDrop(control_, chosen, *at);
    }
    *effect = boxMovedHere ? plat::DROPEFFECT_COPY : chosen;
    return plat::S_OK;
}

}  // namespace

plat::ComPtr<plat::IDropTarget> MakeSelectionDropTarget(CVireonControl& control) {
    return plat::ComPtr<plat::IDropTarget>::Attach(new (std::nothrow) CSelectionDropTarget(control));
}

bool RegisterSelectionDropTarget(CVireonControl& control) {
    const plat::win::WindowHandle window = control.GetWindow();
    if (window == 0) return false;
    const plat::ComPtr<plat::IDropTarget> target = MakeSelectionDropTarget(control);
    return target && plat::Succeeded(plat::win::RegisterDragDrop(window, target.Get()));
}

}  // namespace vlk
