#pragma once
// One drawing control hosted as a child window over a pane: its creation by the class of
// "VL.DrawingCtrl.1", its place and visibility, and every member the document control calls on
// it, late-bound by name. A member the control does not know makes the call do nothing; getters
// then answer their defaults. The control's events go to the owning figure editor with the
// holder's control id.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/com/connection_interfaces.h"
#include "platform/com/ole_interfaces.h"
#include "platform/gfx/geometry.h"
#include "platform/win/windows.h"

namespace vlk {

class CFigureEditor;

class CDrawingCtrlHolder {
public:
    // The zoom range the control takes (percent).
    static constexpr int32_t kMinZoom = 5;
    static constexpr int32_t kMaxZoom = 800;

    explicit CDrawingCtrlHolder(CFigureEditor& owner);
    ~CDrawingCtrlHolder();
    CDrawingCtrlHolder(const CDrawingCtrlHolder&) = delete;
    CDrawingCtrlHolder& operator=(const CDrawingCtrlHolder&) = delete;

    // Creates the control as a child window of the parent at the rectangle (shown when
    // `visible`), with a new control id of the owner, and binds its dispatch interface and its
    // events. 1, or 0 when the class is not registered, the window cannot be made or the
    // control answers no dispatch interface (nothing is kept then).
    int CreateControl(plat::win::WindowHandle parent, const plat::gfx::Rect& rect, bool visible);
    // Connects the holder to the control's event interface `events` (its events then reach the
    // owner); nothing when the control offers no point for it.
    void BindEvents(const plat::IID& events);
    void UnbindEvents();
    // Unbinds the events and destroys the window with the control; 1.
    int DestroyControl();
    void ShowControl(bool show);
    void MoveControl(const plat::gfx::Rect& rect, bool repaint);
    void SetViewRect(const plat::gfx::Rect& rect) { viewRect_ = rect; }
    const plat::gfx::Rect& GetViewRect() const { return viewRect_; }

    int32_t GetId() const { return id_; }
    plat::IDispatch* GetDispatch() const { return dispatch_.Get(); }
    plat::win::WindowHandle GetWindow() const;
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }
    // While set, DisplayEditMark and DisplayDrag are not sent.
    void SuppressMarks(bool on) { marksSuppressed_ = on; }

    // The member id of a name; false when the object does not know it.
    static bool GetDispId(plat::IDispatch& object, std::u16string_view name, int32_t& id);

    // ---- the control's members ----
    void ViewPage(int32_t page);
    // Clamped to kMinZoom..kMaxZoom.
    void SetZoom(int32_t zoom);
    // 1 stays 1; any other flag sends 3.
    void SetUseBackColor(int32_t flag);
    void SetBackColor(uint32_t colour);
    // Sends x + 1 and y + 1 (the control counts from 1) and keeps x and y; 1 when both were
    // sent.
    int SetOrigin(int32_t x, int32_t y);
    void ChangeHWMM(std::span<const int32_t, 4> values, int16_t a, int16_t b);
    void EnterEditMode(int16_t mode);
    // 0 when the call is not possible.
    int16_t GetEditMode();
    void SimpleDraw(bool on);
    void DisplayContents(bool on);
    void SetDisplayEditMark(bool on);
    void SetDisplayDrag(bool on);
    bool IsChangeablePage();
    void ClearSelect();
    bool CopySelection();
    bool CutSelection();
    // The count's low 15 bits; 0 when unavailable.
    int32_t GetSelectionCount();
    int16_t GetRoundCorners() { return EditSetting(u"RoundCorners", 0); }
    int16_t GetCircleShape() { return EditSetting(u"CircleShape", 1); }
    int16_t GetEllipseShape() { return EditSetting(u"EllipseShape", 1); }
    int16_t GetSelectMethod() { return EditSetting(u"SelectMethod", 1); }

    // Gives the key message to the control's in-place active object: true when it translated
    // it (S_OK); false when the control has none or left the message alone.
    bool TranslateAccelerator(const plat::OleMessage& message);

    // Passes an event of the control to the owner (the event sink's call).
    void OnEvent(int32_t dispid, std::span<const plat::Variant> arguments);

private:
    class Window;
    class EventSink;

    // A property put on the first pane (Panes.item(1)).
    void PutOnPane(std::u16string_view name, plat::Variant value);
    void PutOnControl(std::u16string_view name, plat::Variant value);
    // Calls a member; false when the name is not known or the call fails.
    static bool Call(plat::IDispatch& object, std::u16string_view name, uint16_t flags,
                     std::span<const plat::Variant> arguments, plat::Variant* result);
    // A member of the control's object answered by `name` (method or property get), as a
    // dispatch interface; null when there is none.
    static plat::ComPtr<plat::IDispatch> ObjectOf(plat::IDispatch& object, std::u16string_view name, uint16_t flags,
                                                  std::span<const plat::Variant> arguments = {});
    int16_t EditSetting(std::u16string_view name, int16_t fallback);
    int16_t ShortResult(std::u16string_view name, int16_t fallback);
    bool SelectionCall(std::u16string_view name);

    CFigureEditor& owner_;
    int32_t id_ = 0;
    plat::ComPtr<plat::IDispatch> dispatch_;
    std::unique_ptr<Window> window_;
    plat::ComPtr<plat::IConnectionPoint> eventPoint_;
    plat::ComPtr<EventSink> sink_;
    uint32_t eventCookie_ = 0;
    plat::gfx::Rect viewRect_{};
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    bool marksSuppressed_ = false;
};

}  // namespace vlk
