// The figure editor's drawing controls: starting one, connecting its events by name, the
// control's settings and the drawing tool it names (see figure_editor.h).

#include "control/frameobjects/figure_editor.h"

#include <algorithm>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/frames/figure_memory.h"
#include "platform/com/class_registry.h"

namespace vlk {

namespace {

constexpr char16_t kDrawingCtrlProgId[] = u"VL.DrawingCtrl.1";
constexpr int32_t kPageLayerValue = 0;

}  // namespace

CFigureEditor::CFigureEditor(CFrameController& controller) : controller_(controller) {}

CFigureEditor::~CFigureEditor() {
    // The controller's drop key goes with the controller.
    dropHit_.reset();
    // With the hit already gone, the ClearDropHit inside Disconnect makes no call back into the
    // controller.
    static_cast<void>(Disconnect());
}

plat::HRESULT CFigureEditor::GetDrawingCtrlClsid(plat::CLSID& out) const {
    return plat::TheClassRegistry().ClsidFromProgId(kDrawingCtrlProgId, out);
}

int32_t CFigureEditor::NewHolderId() const {
    // The first gap is taken: with ids 1, 2 and 4 in use the answer is 3. With no holders it is 1,
    // the id whose events DispatchEvent handles.
    int32_t id = 1;
    while (IsHolderId(id)) ++id;
    return id;
}

CDrawingCtrlHolder* CFigureEditor::FindHolder(int32_t id) const {
    for (const auto& holder : holders_) {
        if (holder->GetId() == id) return holder.get();
    }
    return nullptr;
}

int CFigureEditor::Start(plat::win::WindowHandle parent, const plat::gfx::Rect& rect) {
    // The nothrow new turns a lack of memory into a null holder, so it ends in the same 0 as a
    // control that cannot be created. The local pointer frees the holder on either path.
    std::unique_ptr<CDrawingCtrlHolder> holder(new (std::nothrow) CDrawingCtrlHolder(*this));
    if (holder == nullptr || holder->CreateControl(parent, rect, true) == 0) return 0;
    // Connect can fail after the holder went into the list, so Disconnect empties the list again.
    // It closes every holder, including those connected earlier.
    if (Connect(std::move(holder)) == 0) {
        static_cast<void>(Disconnect());
        return 0;
    }
    return 1;
}

int CFigureEditor::Connect(std::unique_ptr<CDrawingCtrlHolder> holder) {
    if (holder == nullptr) return 0;
    try {
        holders_.push_back(std::move(holder));
        // The reference is to the holder itself, not to its slot in the vector, so it stays good
        // when the list grows later.
        CDrawingCtrlHolder& added = *holders_.back();
        // This must come before BindEvents, because it is what fills eventInterface_.
        if (added.GetDispatch() != nullptr) ReadEventInterface(*added.GetDispatch());
        if (eventsRead_) added.BindEvents(eventInterface_);
        // ShowCurrentLayer returns at once without a current holder, so the pointer is set before
        // the settings are sent.
        current_ = &added;
        added.SimpleDraw(true);
        added.DisplayContents(false);
        // A zoom of -1 and no origin send the memory and the page only.
        ShowCurrentLayer(true, -1, std::nullopt);
        guidance_ = std::make_unique<CFigureWaitGuidance>(controller_.GetControl());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CFigureEditor::Disconnect() {
    // The controls are closed while all holders still exist; only then is the list freed. current_
    // points into that list without owning anything, so it is nulled in the same call. eventsRead_
    // and the member-id map stay, and a later Connect uses them again.
    for (const auto& holder : holders_) static_cast<void>(holder->DestroyControl());
    holders_.clear();
    guidance_.reset();
    current_ = nullptr;
    // Nothing of the events of the controls closed stays behind.
    FreeIndexes();
    ClearDropHit();
    figuresSelected_ = false;
    busy_ = false;
    dragStatus_ = 0;
    ungroupCounter_ = 0;
    groupBase_ = 0;
    indexKind_ = 0;
    return 1;
}

void CFigureEditor::ReadEventInterface(plat::IUnknown& control) {
    // The map is read once and serves all controls connected after that.
    if (eventsRead_) return;
    void* found = nullptr;
    if (control.QueryInterface(plat::IID_IProvideClassInfo, &found) != plat::S_OK) return;
    const auto provider = plat::ComPtr<plat::IProvideClassInfo>::Attach(static_cast<plat::IProvideClassInfo*>(found));
    plat::ITypeInfo* classInfo = nullptr;
    if (provider->GetClassInfo(&classInfo) != plat::S_OK || classInfo == nullptr) return;
    const auto type = plat::ComPtr<plat::ITypeInfo>::Attach(classInfo);
    plat::TypeAttr classAttr{};
    if (type->GetTypeAttr(&classAttr) != plat::S_OK) return;
    plat::ComPtr<plat::ITypeInfo> events;
    for (uint32_t i = 0; i < classAttr.implementedTypeCount && !events; ++i) {
        int32_t flags = 0;
        // The mask keeps the default, source and restricted bits, and only default plus source
        // passes. A restricted interface or one the control implements itself is skipped.
        if (type->GetImplTypeFlags(i, &flags) != plat::S_OK ||
            (flags & 7) != (plat::IMPLTYPEFLAG_FDEFAULT | plat::IMPLTYPEFLAG_FSOURCE)) {
            continue;
        }
        plat::ITypeInfo* implemented = nullptr;
        if (type->GetImplementedType(i, &implemented) == plat::S_OK && implemented != nullptr) {
            events = plat::ComPtr<plat::ITypeInfo>::Attach(implemented);
        }
    }
    if (!events) return;
    plat::TypeAttr attr{};
    if (events->GetTypeAttr(&attr) != plat::S_OK) return;

    // The order here is the order of the Event positions in figure_events.cpp: LeftButtonUp stands
    // at index 9 and kLeftButtonUp is 9. Moving a name without its position sends events to the
    // wrong handler.
    static constexpr std::u16string_view kNames[kEventCount] = {
        u"AfterDeleteFigure",    u"BeforeDeleteFigure",    u"AfterModifyFigure",      u"BeforeModifyFigure",
        u"InsertFigure",         u"PageButtonClick",       u"PlaneButtonClick",       u"RatioButtonClick",
        u"RightButtonDown",      u"LeftButtonUp",          u"MouseMoveDevice",        u"AfterDuplicateFigure",
        u"BeforeDuplicateFigure", u"AfterMoveFigure",      u"BeforeMoveFigure",       u"CopyFigure",
        u"PasteFigure",          u"AfterGroupFigure",      u"BeforeGroupFigure",      u"AfterUngroupFigure",
        u"BeforeUngroupFigure",  u"BeginUngroup",          u"EndUngroup",             u"Select",
        u"AfterChangeFigureIndex", u"BeforeChangeFigureIndex", u"AfterChangeFigure",  u"BeforeChangeFigure",
        u"PreSelectFigure",      u"RequestDropFigure",     u"QuerySnapPoint",         u"InformDragStatus",
        u"ErrorEvent",           u"QueryPastePoint",       u"MiddleButtonUp",         u"MiddleButtonDown",
    };
    // At least kEventCount entries, so each position can index the map even when the interface has
    // fewer functions. 0 stands for an event the control does not have.
    dispidMap_.assign(std::max<size_t>(attr.functionCount, kEventCount), 0);
    for (uint32_t i = 0; i < attr.functionCount; ++i) {
        plat::FuncDesc function{};
        std::vector<std::u16string> names;
        if (events->GetFuncDesc(i, &function) != plat::S_OK || events->GetNames(function.memberId, &names) != plat::S_OK ||
            names.empty()) {
            continue;
        }
        for (int32_t n = 0; n < kEventCount; ++n) {
            // names[0] is the function's own name; its parameters' names follow it. A filled entry
            // is left alone, so the first function of a name wins.
            if (dispidMap_[static_cast<size_t>(n)] == 0 && names[0] == kNames[n]) {
                dispidMap_[static_cast<size_t>(n)] = function.memberId;
            }
        }
    }
    // Set only after the whole map is read. After an early return eventsRead_ stays false and the
    // next control connected is tried again.
    eventInterface_ = attr.guid;
    eventsRead_ = true;
}

bool CFigureEditor::TestDragStatus() const { return current_ != nullptr && dragStatus_ == 6; }

void CFigureEditor::NotifyActiveItem() {
    if (current_ != nullptr) current_->ClearSelect();
}

void CFigureEditor::EnterEditMode(int16_t mode) {
    if (!holders_.empty()) holders_.front()->EnterEditMode(mode);
}

plat::gfx::Rect CFigureEditor::ResizeControl(int32_t width, int32_t height) {
    if (holders_.empty()) return {};
    CDrawingCtrlHolder& holder = *holders_.front();
    plat::gfx::Rect rect = holder.GetViewRect();
    if (width <= 0 || height <= 0) return rect;
    // Both edges are inclusive: a left of 10 and a width of 100 give a right of 109.
    rect.right = rect.left + width - 1;
    rect.bottom = rect.top + height - 1;
    holder.MoveControl(rect, false);
    holder.SetViewRect(rect);
    return rect;
}

void CFigureEditor::ShowCurrentLayer(bool memory, int32_t zoom, std::optional<plat::gfx::Point> origin) {
    CFigureManager* figures = controller_.GetFrameTable().GetFigureManager();
    if (current_ == nullptr || figures == nullptr) return;
    const CFigureMemory* shown = figures->GetCurrentMemory();
    // Without a current memory only this call is left out; the page, zoom and origin still go to
    // the control.
    if (memory && shown != nullptr) {
        int32_t arrays[4];
        for (size_t i = 0; i < 4; ++i) arrays[i] = static_cast<int32_t>(shown->Arrays().arrays[i]);
        current_->ChangeHWMM(arrays, static_cast<int16_t>(figures->GetMaxPage()),
                             static_cast<int16_t>(figures->GetCurrentKindCode() + kPageLayerValue));
    }
    current_->ViewPage(figures->GetCurrentDestination().page);
    // Rounded to the nearest percent: 1004 gives 100, 1005 gives 101.
    if (zoom >= 0) current_->SetZoom((zoom + 5) / 10);
    if (origin) {
        figures->SetViewOrigin({origin->x, origin->y});
        static_cast<void>(current_->SetOrigin(origin->x, origin->y));
    }
}

int32_t CFigureEditor::GetDrawingTool() {
    if (current_ == nullptr) return 0;
    switch (current_->GetEditMode()) {
        case 1:
        case 7:
            return 1;
        case 2:
            return current_->GetRoundCorners() != 0 ? 3 : 2;
        case 3: {
            // Shape 2 gives tool 5, shape 3 gives 6 and any other value the plain 4. The ellipse
            // below works the same way from 7.
            const int16_t shape = current_->GetCircleShape();
            return shape == 2 ? 5 : shape == 3 ? 6 : 4;
        }
        case 4: {
            const int16_t shape = current_->GetEllipseShape();
            return shape == 2 ? 8 : shape == 3 ? 9 : shape == 4 ? 10 : 7;
        }
        case 5:
            return 11;
        case 6:
            return 12;
        case 10:
            return current_->GetSelectMethod() == 1 ? 13 : 14;
        default:
            return 0;
    }
}

}  // namespace vlk
