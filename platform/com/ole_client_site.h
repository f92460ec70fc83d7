#pragma once
// A container's side of an embedded object, for hosts and tests: a client site that is also
// the in-place site and answers ambient properties, and an in-place frame. Both keep a log of
// the calls they received ("OnInPlaceActivate", "SetActiveObject(object)", ...), in order.
// What they answer is set up front: whether in-place activation is allowed, the site's window,
// the object's position and clip rectangles, the ambient properties the container knows.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ole_interfaces.h"
#include "platform/com/ref_count.h"

namespace plat {

class COleFrameStandIn final : public IOleInPlaceFrame {
public:
    // A new frame with one reference, owned by the caller.
    static ComPtr<COleFrameStandIn> Create(OleWindow window);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    [[nodiscard]] HRESULT GetWindow(OleWindow* out) override;
    [[nodiscard]] HRESULT ContextSensitiveHelp(bool enter) override;
    [[nodiscard]] HRESULT GetBorder(gfx::Rect* out) override;
    [[nodiscard]] HRESULT RequestBorderSpace(const gfx::Rect* widths) override;
    [[nodiscard]] HRESULT SetBorderSpace(const gfx::Rect* widths) override;
    [[nodiscard]] HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char16_t* name) override;
    [[nodiscard]] HRESULT InsertMenus(OleMenu menu, OleMenuGroupWidths* widths) override;
    [[nodiscard]] HRESULT SetMenu(OleMenu shared, uintptr_t oleMenu, OleWindow activeObject) override;
    [[nodiscard]] HRESULT RemoveMenus(OleMenu menu) override;
    [[nodiscard]] HRESULT SetStatusText(const char16_t* text) override;
    [[nodiscard]] HRESULT EnableModeless(bool enable) override;
    [[nodiscard]] HRESULT TranslateAccelerator(const OleMessage* message, uint16_t id) override;

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The active object last set (a reference is held), null after SetActiveObject(null).
    IOleInPlaceActiveObject* ActiveObject() const { return activeObject_.Get(); }

private:
    explicit COleFrameStandIn(OleWindow window) : window_(window) {}
    ~COleFrameStandIn() = default;

    CRefCount refs_;
    OleWindow window_;
    std::vector<std::string> calls_;
    ComPtr<IOleInPlaceActiveObject> activeObject_;
};

class COleClientSiteStandIn final : public IOleClientSite, public IOleInPlaceSite, public IAmbientProperties {
public:
    struct Setup {
        OleWindow window = 0;           // the site's window (in-place parent)
        HRESULT canInPlaceActivate = S_OK;
        bool inPlaceSite = true;        // answers IOleInPlaceSite
        bool windowContext = true;      // GetWindowContext succeeds
        gfx::Rect position{0, 0, 100, 100};
        gfx::Rect clip{0, 0, 100, 100};
        std::map<int32_t, bool> ambients;  // the properties the container knows
        std::map<int32_t, Variant> values;  // further properties of other types
    };

    // A new site with one reference, owned by the caller; it makes its own frame on its window.
    static ComPtr<COleClientSiteStandIn> Create(const Setup& setup);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    [[nodiscard]] HRESULT SaveObject() override;
    [[nodiscard]] HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) override;
    [[nodiscard]] HRESULT ShowObject() override;
    [[nodiscard]] HRESULT OnShowWindow(bool show) override;
    [[nodiscard]] HRESULT RequestNewObjectLayout() override;

    [[nodiscard]] HRESULT GetWindow(OleWindow* out) override;
    [[nodiscard]] HRESULT ContextSensitiveHelp(bool enter) override;
    [[nodiscard]] HRESULT CanInPlaceActivate() override;
    [[nodiscard]] HRESULT OnInPlaceActivate() override;
    [[nodiscard]] HRESULT OnUIActivate() override;
    [[nodiscard]] HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           gfx::Rect* position, gfx::Rect* clip, OleInPlaceFrameInfo* info) override;
    [[nodiscard]] HRESULT Scroll(gfx::Size extent) override;
    [[nodiscard]] HRESULT OnUIDeactivate(bool undoable) override;
    [[nodiscard]] HRESULT OnInPlaceDeactivate() override;
    [[nodiscard]] HRESULT DiscardUndoState() override;
    [[nodiscard]] HRESULT DeactivateAndUndo() override;
    [[nodiscard]] HRESULT OnPosRectChange(const gfx::Rect* position) override;

    [[nodiscard]] HRESULT GetAmbientBool(int32_t dispid, bool* value) override;
    // A boolean property as VT_BOOL, else one of `values`.
    [[nodiscard]] HRESULT GetAmbientValue(int32_t dispid, Variant* value) override;

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    COleFrameStandIn& Frame() { return *frame_; }
    Setup& Settings() { return setup_; }

private:
    explicit COleClientSiteStandIn(const Setup& setup);
    ~COleClientSiteStandIn() = default;

    CRefCount refs_;
    Setup setup_;
    ComPtr<COleFrameStandIn> frame_;
    std::vector<std::string> calls_;
};

}  // namespace plat
