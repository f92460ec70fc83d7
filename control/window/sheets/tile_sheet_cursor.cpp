// The cursor a sheet shows for the point under the pointer, by the control's function mode: the
// feedback marks' handles, a hyperlink frame's link with its text in the link tip, and the text
// I-beams.

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/frameobjects/frame_controller.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/sheets/sheet_cursor.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/tip_control.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kPointChoosingMode = 5;
constexpr int32_t kHandleMode = 13;
// The frame mode's sub-mode that chooses a point, and the one of a running operation whose
// resizing stages (3 and 4) show the handles' cursors.
constexpr int32_t kFramePointSubMode = 3;
constexpr int32_t kFrameOperationSubMode = 4;
constexpr int32_t kFrameResizeStage = 3;
constexpr int32_t kFrameZoomStage = 4;

// The modes whose cursor is the text's: the editing modes.
bool IsTextMode(int32_t mode) { return mode == 1 || mode == 4 || mode == 7 || mode == 9 || mode == 14; }

// The controller's shapes that are a text I-beam.
bool IsTextIBeamShape(int32_t shape) {
    switch (shape) {
        case cursor_shape::kText:
        case cursor_shape::kSecondText:
        case cursor_shape::kBoxKind4Text:
        case cursor_shape::kSecondBoxKind4Text:
        case cursor_shape::kBoxKind9Text: return true;
        default: return false;
    }
}

// The area under a client point of the print image, and whether its text runs vertically there;
// false when no area lies there.
bool AreaAt(CEditPublic& root, plat::gfx::Point point, CALayoutKey& key, bool& vertical) {
    int32_t page = -1;
    CALayoutPoint at;
    if (!root.ViewSite().ClientToPage(point, page, at) || page < 0) return false;
    CTextAccess& access = root.GetCaret().GetCursor().GetTextAccess();
    if (BoxKeyAtPoint(access, page, at.X, at.Y, key) == 0) return false;
    vertical = access.IsVerticalAt(key, page, false) != 0;
    return true;
}

// The areas whose text answers the border and field test: the text areas (kinds 2 and 3), frame
// boxes (4) and headers and footers (9).
bool AnswersTextTests(int32_t areaKind) { return areaKind == 2 || areaKind == 3 || areaKind == 4 || areaKind == 9; }

// The cursor of a border or field answer; 0 for no answer or a field without a cursor of its own.
// A border across the writing runs vertically on the screen in horizontal writing.
uint32_t TextAnswerCursorId(const PointerTextAnswer& answer, bool vertical) {
    constexpr int32_t kCommandField = 34;
    if (answer.kind == PointerTextAnswer::kBorder) {
        const bool acrossScreen = (answer.orientation == PointerTextAnswer::kAcrossWriting) != vertical;
        return acrossScreen ? sheet_cursor::kVerticalBorder : sheet_cursor::kHorizontalBorder;
    }
    if (answer.kind != PointerTextAnswer::kField) return 0;
    return answer.fieldKind == kCommandField || answer.fieldKind == PointerTextAnswer::kLinkFieldKind ? sheet_cursor::kLink
                                                                                                      : 0;
}

// The text of the hyperlink frame's link under a page point: its target, and "#" with its anchor
// when it has one; empty when no link lies there or links are not followed now.
std::u16string LinkTextAt(const CVireonControl& control, CEditPublic& root, int32_t page, const CALayoutPoint& at) {
    CDocumentModel* model = GetDocumentModel(control);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    const char16_t* address = nullptr;
    const char16_t* anchor = nullptr;
    if (frames == nullptr || !FollowsLinks(control, root) || frames->HitTestFrameLink(page, at, address, anchor) < 0 ||
        address == nullptr) {
        return {};
    }
    std::u16string text(address);
    if (anchor != nullptr && *anchor != u'\0') text.append(u"#").append(anchor);
    return text;
}

// The frame mode shows the handles' cursors while one frame is selected and, during an operation,
// only while it resizes.
bool FrameHandlesShowCursors(const CVireonControl& control, IEditControllerSite& controller) {
    const CATrackerList* marks = GetTrackerList(&control);
    const auto* frames = marks != nullptr ? dynamic_cast<const CAFrameTracker*>(marks->FindKind(kFrameMark)) : nullptr;
    if (frames == nullptr || frames->FrameCount() != 1) return false;
    if (controller.FrameSubMode() != kFrameOperationSubMode) return true;
    const int32_t stage = controller.FrameStage();
    return stage == kFrameResizeStage || stage == kFrameZoomStage;
}

// The frame handle under the pointer is drawn hot; none when the hit is not a handle.
void FollowHotHandle(const CVireonControl& control, const MarkHit& hit) {
    const CATrackerList* marks = GetTrackerList(&control);
    auto* frames = marks != nullptr ? dynamic_cast<CAFrameTracker*>(marks->FindKind(kFrameMark)) : nullptr;
    if (frames == nullptr) return;
    const bool onHandle = hit.code == kHitHandle && hit.mark == frames;
    auto* frame = onHandle ? static_cast<CFrameMarkRecord*>(hit.frame) : nullptr;
    const int32_t bit = onHandle ? hit.handle : 0;
    if (frames->HotFrame() != frame || frames->HotHandle() != bit) static_cast<void>(frames->SetHotHandle(frame, bit));
}

}  // namespace

bool AllowsHyperlinks(const CVireonControl& control) {
    constexpr int32_t kRangeMode = 4;
    constexpr int32_t kTextMode9 = 9;
    constexpr int32_t kLinkBlockingFlags[] = {129, 30, 69, 70};
    const int32_t mode = control.GetFunctionMode();
    if (mode == kRangeMode || mode == kTextMode9) return false;
    for (const int32_t flag : kLinkBlockingFlags) {
        if (control.TestStatusFlag(flag)) return false;
    }
    return true;
}

bool FollowsLinks(const CVireonControl& control, CEditPublic& root) {
    constexpr uint32_t kDisapproveEditingBit = 1U << 29;
    return AllowsHyperlinks(control) && (root.DocumentSite().StateWord() & kDisapproveEditingBit) == 0 &&
           (plat::win::GetKeyState(plat::win::VK_CONTROL) & 0x8000) == 0;
}

std::optional<CTrackPos> CTileSheet::MarkPointAt(plat::gfx::Point point) {
    DrawHint page;
    plat::gfx::Point at;
    if (PageAtPoint(point.x, point.y, page) == 0 || DeviceToPagePoint(&page, point.x, point.y, at) == 0) return std::nullopt;
    return CTrackPos{at.x, at.y, page};
}

bool CTileSheet::HitTestMarks(plat::gfx::Point point, std::vector<MarkHit>& hits) {
    const CATrackerList* marks = GetTrackerList(GetControl());
    if (marks == nullptr || marks->Count() == 0) return false;
    const std::optional<CTrackPos> at = MarkPointAt(point);
    return at && marks->HitTestAt(plat::win::GetDlgCtrlID(GetHandle()), *at, hits);
}

MarkHit CTileSheet::HandleHitAt(plat::gfx::Point point) {
    const CATrackerList* marks = GetTrackerList(GetControl());
    if (marks == nullptr || marks->Count() == 0) return {};
    const std::optional<CTrackPos> at = MarkPointAt(point);
    return at ? marks->HandleHitAt(plat::win::GetDlgCtrlID(GetHandle()), *at) : MarkHit{};
}

bool CTileSheet::OnSetCursor(plat::win::WindowHandle window) {
    if (window == GetHandle()) return true;
    static_cast<void>(ShowSheetCursor(plat::win::IDC_ARROW));
    RemoveLinkTip();
    return false;
}

void CTileSheet::ShowLinkTip(const std::u16string& text, plat::gfx::Point point) {
    if (text.empty()) {
        RemoveLinkTip();
        return;
    }
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client) return;
    // A tip that cannot be made leaves the sheet as it was.
    if (linkTip_ == nullptr) linkTip_.reset(new (std::nothrow) plat::win::TipControl(GetHandle(), *client, text));
    if (linkTip_ == nullptr) return;
    if (linkTip_->GetText() != text) linkTip_->SetText(text);
    linkTip_->RelayEvent(plat::win::Message{GetHandle(), plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam(point)});
}

void CTileSheet::RemoveLinkTip() { linkTip_.reset(); }

bool CTileSheet::ShowFrameModeFieldLink(CEditPublic& root, plat::gfx::Point point, PointerTextAnswer& tested) {
    const int32_t subMode = root.ControllerSite().FrameSubMode();
    CALayoutKey area;
    bool vertical = false;
    if (subMode == kFramePointSubMode || subMode == kFrameOperationSubMode || root.IsDraftView() ||
        !AreaAt(root, point, area, vertical) || (area.Kind != 2 && area.Kind != 3 && area.Kind != 9)) {
        return false;
    }
    tested = BorderOrFieldAt(point);
    if (tested.kind != PointerTextAnswer::kField || tested.fieldKind != PointerTextAnswer::kLinkFieldKind ||
        !ShowSheetCursor(sheet_cursor::kLink)) {
        return false;
    }
    ShowLinkTip(tested.linkText, point);
    return true;
}

uint32_t CTileSheet::OffPageCursor(plat::gfx::Point /*point*/) { return plat::win::IDC_ARROW; }

void CTileSheet::UpdateCursor(uint32_t flags, plat::gfx::Point point) {
    const plat::win::WindowHandle capture = plat::win::GetCapture();
    if (capture != 0 && capture != GetHandle()) return;
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return;
    PointerTextAnswer tested;
    DrawHint page;
    if (PageAtPoint(point.x, point.y, page) == 0) {
        static_cast<void>(ShowSheetCursor(OffPageCursor(point)));
        RemoveLinkTip();
    } else {
        ChooseCursor(*root, point, tested);
    }
    const bool counts = tested.kind == PointerTextAnswer::kField &&
                        ((flags & plat::win::MK_LBUTTON) == 0 || capture == GetHandle());
    if (!counts) tested = PointerTextAnswer{};
    root->GetMouse().KeepPointerAnswer(tested.fieldKind, tested.position, tested.linkTarget, tested.linkAnchor);
}

void CTileSheet::ChooseCursor(CEditPublic& root, plat::gfx::Point point, PointerTextAnswer& tested) {
    const CVireonControl* control = GetControl();
    const int32_t mode = control->GetFunctionMode();
    if (mode == kPointChoosingMode) {
        static_cast<void>(ShowSheetCursor(sheet_cursor::kPointArrow));
        return;
    }
    if (mode == kHandleMode) {
        const uint32_t handle = HandleCursorId(HandleHitAt(point).handle);
        static_cast<void>(ShowSheetCursor(handle != 0 ? handle : plat::win::IDC_ARROW));
        return;
    }
    if (mode == kModeFrames) {
        const bool handles = root.ControllerSite().FrameSubMode() != kFramePointSubMode &&
                             FrameHandlesShowCursors(*control, root.ControllerSite());
        const MarkHit hit = handles ? HandleHitAt(point) : MarkHit{};
        FollowHotHandle(*control, hit);
        // A handle's cursor is final.
        const uint32_t handle = HandleCursorId(hit.handle);
        if (handle != 0 && ShowSheetCursor(handle)) return;
    }
    if (mode == kModeFrames || IsTextMode(mode)) {
        // The print-image and frame-mode rules end by showing the link under the pointer in the
        // tip window (none removes it); the point-choosing sub-mode keeps its arrow.
        const bool linked = !root.IsDraftView() &&
                            (mode != kModeFrames || root.ControllerSite().FrameSubMode() != kFramePointSubMode);
        int32_t page = -1;
        CALayoutPoint at;
        const std::u16string link = linked && root.ViewSite().ClientToPage(point, page, at) && page >= 0
                                        ? LinkTextAt(*control, root, page, at)
                                        : std::u16string();
        ShowLinkTip(link, point);
        if (!link.empty() && ShowSheetCursor(sheet_cursor::kLink)) return;
    }
    if (mode == kModeFrames && ShowFrameModeFieldLink(root, point, tested)) return;
    if (!IsTextMode(mode)) {
        static_cast<void>(ShowCursorShape(root.GetMouse().GetCursorShape(point)));
        return;
    }
    if (IsOverSelectedBlock(point)) {
        static_cast<void>(ShowSheetCursor(plat::win::IDC_ARROW));
        return;
    }
    const bool draft = root.IsDraftView();
    CALayoutKey area;
    bool vertical = false;
    const bool onArea = !draft && AreaAt(root, point, area, vertical);
    if (draft || (onArea && AnswersTextTests(area.Kind))) {
        tested = BorderOrFieldAt(point);
        const uint32_t id = TextAnswerCursorId(tested, vertical);
        if (id != 0 && ShowSheetCursor(id)) {
            if (!tested.linkText.empty()) ShowLinkTip(tested.linkText, point);
            return;
        }
    }
    // Off the selected block the text's own cursor shows, selection or not.
    int32_t shape = root.GetMouse().GetTextCursorShape(point);
    if (shape == cursor_shape::kRange) shape = root.GetMouse().PlainTextShape();
    if (IsTextIBeamShape(shape) && onArea) {
        const uint32_t id = TextIBeamCursorId(area.Kind, area.Number, vertical);
        if (id != 0 && ShowSheetCursor(id)) return;
    }
    static_cast<void>(ShowCursorShape(shape));
}

}  // namespace vlk
