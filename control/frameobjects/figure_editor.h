#pragma once
// The figure editor: the drawing controls that the frame controller hosts in the figure mode,
// their events and the settings the figure commands read.
//
// Page and target: the page the editor works on and the target its figures belong to. Target
// modes 1 and 2 put figures on the page at their position; any other mode m names the layout
// object of kind m with the target number on the editor's page.
//
// Events: Connect reads the event names of a control's default source interface and maps the
// 36 names the editor handles to the control's member ids; DispatchEvent runs the handlers of
// the events of the control with id 1. A "before" event asks the frame controller whether the
// figures may change (a refusal cancels the event, beeps and clears the control's selection);
// the "after" event hands the recorded figures to the controller's figure command. Arguments
// come last first, as events pass them.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "platform/com/connection_interfaces.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CDrawingCtrlHolder;
class CFrameController;
class CVireonControl;

// The guidance events that tell the host what the user does in the drawing control:
// xvlGuidance, xvlOperationGuidance and xvlWaitGuidance.
class CFigureWaitGuidance {
public:
    explicit CFigureWaitGuidance(CVireonControl& control) : control_(control) {}
    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    // A drag ended; `a` 1 for the end of a drawing step, `b` the control's circle shape.
    void End(int32_t a, int32_t b);
    // A step of a drag (0 to 5).
    void ShowStep(int32_t step, int32_t b);
    void FireWaitGuidance(bool busy);

private:
    void FireOperationMessage(int32_t step, int32_t b);

    CVireonControl& control_;
    int32_t state_ = 1;
};

class CFigureEditor {
public:
    static constexpr int32_t kOnPage = 1;
    static constexpr int32_t kOnPageToo = 2;
    // The events the editor handles, in the order of its member-id map.
    static constexpr int32_t kEventCount = 36;
    // The control status flag that says no figure is selected.
    static constexpr int32_t kNoFigureSelectedFlag = 41;
    // Messages reported to the host.
    static constexpr uint32_t kNoMemoryMessage = 0x0101000A;
    static constexpr uint32_t kFailedMessage = 0x01010001;

    explicit CFigureEditor(CFrameController& controller);
    ~CFigureEditor();
    CFigureEditor(const CFigureEditor&) = delete;
    CFigureEditor& operator=(const CFigureEditor&) = delete;

    // ---- page and target ----
    int32_t GetPage() const { return page_; }
    void SetPage(int32_t page) { page_ = page; }
    int32_t GetTargetMode() const { return targetMode_; }
    int32_t GetTargetNumber() const { return targetNumber_; }
    void SetTarget(int32_t mode, int32_t number) {
        targetMode_ = mode;
        targetNumber_ = number;
    }
    // Modes 1 and 2 place figures on the page at their position.
    bool TargetsPage() const { return targetMode_ == kOnPage || targetMode_ == kOnPageToo; }

    // ---- the drawing controls ----
    // Makes a holder, creates its control over the parent at the rectangle and connects it. 1, or
    // 0 when the control cannot be made or connected (nothing is kept then).
    int Start(plat::win::WindowHandle parent, const plat::gfx::Rect& rect);
    // Appends the holder, reads its control's events, makes it the current holder and gives the
    // control its settings and the figure manager's current layer. 1, or 0 when memory ran out
    // (the holder stays in the list).
    int Connect(std::unique_ptr<CDrawingCtrlHolder> holder);
    // Closes every holder, forgets them and the state of their events (recorded figures, drop,
    // selection, drag, ungroup counter, group base, index kind); 1.
    int Disconnect();
    [[nodiscard]] plat::HRESULT GetDrawingCtrlClsid(plat::CLSID& out) const;
    // The smallest id from 1 that no holder carries.
    int32_t NewHolderId() const;
    bool IsHolderId(int32_t id) const { return FindHolder(id) != nullptr; }
    CDrawingCtrlHolder* FindHolder(int32_t id) const;
    CDrawingCtrlHolder* GetCurrentHolder() const { return current_; }
    // Holder 0, the first drawing object; null when there is none.
    CDrawingCtrlHolder* GetFirstHolder() const { return holders_.empty() ? nullptr : holders_.front().get(); }
    // The control's member id of each handled event (0: the control has none).
    std::span<const int32_t> GetDispidMap() const { return dispidMap_; }
    // An event of a hosted control; only the control with id 1 is handled.
    void DispatchEvent(int32_t controlId, int32_t dispid, std::span<const plat::Variant> arguments);

    // ---- state and small operations ----
    bool HasSelection() const { return figuresSelected_; }
    // The figures the last "before" event recorded (zero-based numbers on the page).
    std::span<const int32_t> GetFigureIndexes() const { return indexes_; }
    int32_t GetDragStatus() const { return dragStatus_; }
    // 1 with a current holder while the drag status is 6.
    bool TestDragStatus() const;
    bool IsBusy() const { return busy_; }
    // The drawing tool the control's edit mode and settings name (0 without a holder).
    int32_t GetDrawingTool();
    // Clears the control's selection.
    void NotifyActiveItem();
    void EnterEditMode(int16_t mode);
    bool IsPartsCallPending() const { return partsCallPending_; }
    void SetPartsCallPending(bool on) { partsCallPending_ = on; }
    // Moves holder 0 to width × height at its place (right and bottom inclusive); without a size
    // nothing changes. The holder's rectangle.
    plat::gfx::Rect ResizeControl(int32_t width, int32_t height);
    // Gives the drawing control the figure manager's current destination: its memory (when
    // `memory`), page, the zoom (tenths of a percent, sent in percent, when not negative) and
    // the origin (a client point of the sheet, when given), which the figure manager keeps as
    // its view origin.
    void ShowCurrentLayer(bool memory, int32_t zoom, std::optional<plat::gfx::Point> origin);

    // ---- layers (figure_editor_layers.cpp) ----
    // The layer under a client point of the sheet: the page, the point on it and the layout kind
    // hit (4 a layout box, with its frame as index; 2 the body, 3 the footnote area, with the
    // page as index; 0 nothing). False when the point lies on no page.
    struct LayerHit {
        int32_t page = -1;
        CALayoutPoint at;
        int32_t kind = 0;
        int32_t index = 0;
    };
    [[nodiscard]] bool FindLayerAt(plat::gfx::Point point, LayerHit& hit) const;
    // The last drop the editor took: its hit and the key of the box it goes into; cleared when a
    // drop is refused and when an "after" event completed a change.
    struct DropHit {
        LayerHit hit;
        CALayoutKey box;
    };
    const std::optional<DropHit>& GetDropHit() const { return dropHit_; }
    // Makes the layer of that layout kind and index on the page the figure manager's current
    // one (forced: also the layout box already current), the editor's page and target, and
    // shows it in the control: its memory when the destination kind changed, its page, the
    // sheet's zoom, and the layer's corner as the origin. False when the layer was current or
    // does not exist.
    bool SwitchLayer(int32_t page, int32_t kind, int32_t index, bool force);
    // The page under the point, its layer as the mouse moves there.
    void SwitchToPageAt(plat::gfx::Point point);
    // The page under the sheet's top-left corner.
    void ShowPage();
    // The layer's rectangle on the page: a layout box's inner rectangle, else the page's.
    [[nodiscard]] bool GetLayerRect(int32_t page, CALayoutRect& out) const;
    // The paste point of the control's visible rectangle: per axis the distance of its corner
    // from the layer's edge in hundreds of units, at least 20 where the two meet. False outside
    // the figure mode or without a holder.
    [[nodiscard]] bool ComputePastePoint(int32_t& x, int32_t& y);
    // The page and the point on it under a client point of the sheet; false off the pages.
    [[nodiscard]] bool PanePointToDocument(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const;
    // Gives the control the sheet's view of the editor's page: the layer's corner as origin.
    // The origin's result, 0 without a holder or figure manager.
    int SyncViewToPane();
    // The editor's page, the figure manager's layer of that kind on it and the index base.
    void SetPagePlane(int32_t page, int32_t kind, int16_t indexBase);
    int16_t GetIndexBase() const;
    // The inner rectangle of the frame's layout object; 0 when it has none.
    int GetFrameInnerRect(int32_t frame, CALayoutRect& out) const;

private:
    // The handlers by event position.
    void RunHandler(int32_t position, std::span<const plat::Variant> arguments);
    void ReadEventInterface(plat::IUnknown& control);
    // "before" events: records the figures; `check` decides (null: always allowed). True when
    // the edit was refused.
    bool OnBefore(std::span<const plat::Variant> arguments, int (*check)(CFrameController&, std::span<const int32_t>));
    void Refuse(const plat::Variant* cancel);
    void OnAfter(std::span<const plat::Variant> arguments, int (*command)(CFrameController&, std::span<const int32_t>));
    void OnSelect(std::span<const plat::Variant> arguments);
    void OnBeginUngroup();
    void OnEndUngroup();
    void OnDragStatus(std::span<const plat::Variant> arguments);
    void OnError(std::span<const plat::Variant> arguments);
    void OnRightButton(std::span<const plat::Variant> arguments);
    void OnMouseMove(std::span<const plat::Variant> arguments);
    // A drop is taken onto the layer the control shows, in the body column or layout box under
    // the point (its inner rectangle for a column); the hit is kept and its box becomes the
    // frame controller's pending drop key. Anything else is refused: a beep and the flag set.
    void OnRequestDrop(std::span<const plat::Variant> arguments);
    void ClearDropHit();
    // The figures' new place after a move to the front or the back of the page or a step either
    // way: their entries renumbered, marked for the order's undo records, their frames' order
    // following.
    void OnAfterChangeIndex(std::span<const plat::Variant> arguments);
    // Renumbers the figures of those numbers (in page order) to the run from `target`: up puts
    // each at the run's end in turn, down at target + i. `flag` 0 clears and 1 sets each entry's
    // flag, the frames going to the front or the back with their layer; -1 keeps it, the frames'
    // stacking order following the figures'. False (nothing changed) when the run does not fit
    // the page or a figure has no entry or frame.
    bool MoveFigureRun(std::span<const int32_t> numbers, int32_t target, bool up, int32_t flag);
    // The group value of the first recorded figure: its entry's flag, the plane a group made of
    // it takes.
    int32_t GroupValueOfFirst() const;
    void OnPreSelect(std::span<const plat::Variant> arguments);
    void OnSnapPoint(std::span<const plat::Variant> arguments);
    void OnPastePoint(std::span<const plat::Variant> arguments);
    void OnLeftButtonUp(std::span<const plat::Variant> arguments);
    void SendToSheet(uint32_t message, uintptr_t wParam, intptr_t lParam) const;
    void UpdateActiveSheet() const;
    void Report(uint32_t message) const;
    void FreeIndexes() { indexes_.clear(); }

    CFrameController& controller_;
    int32_t page_ = 0;
    int32_t targetMode_ = kOnPage;
    int32_t targetNumber_ = 0;

    CDrawingCtrlHolder* current_ = nullptr;
    std::vector<std::unique_ptr<CDrawingCtrlHolder>> holders_;
    std::unique_ptr<CFigureWaitGuidance> guidance_;
    bool eventsRead_ = false;
    plat::IID eventInterface_{};
    std::vector<int32_t> dispidMap_;
    std::vector<int32_t> indexes_;
    bool busy_ = false;
    bool figuresSelected_ = false;
    bool partsCallPending_ = false;
    int32_t dragStatus_ = 0;
    int32_t ungroupCounter_ = 0;
    int32_t groupBase_ = 0;
    std::optional<DropHit> dropHit_;
    int16_t indexKind_ = 0;
};

}  // namespace vlk
