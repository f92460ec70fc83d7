/*
 * Turns each holder method into a late-bound call on one automation object, which is created
 * together with a child window. A wrapper goes through PutOnControl, PutOnPane, ShortResult,
 * SelectionCall or EditSetting to Call, which looks up the member's id by name and invokes it;
 * members of sub-objects are reached through ObjectOf first. Events run the other way, from the
 * sink's Invoke through OnEvent to the owner, tagged with id_. The calls test dispatch_ first, so
 * before CreateControl and after DestroyControl they do nothing or give their fallbacks.
 * BindEvents therefore has to follow CreateControl.
 */
#include "control/frameobjects/drawing_ctrl_holder.h"

#include <algorithm>
#include <new>
#include <string>

#include "control/frameobjects/figure_editor.h"
#include "platform/com/class_registry.h"
#include "platform/com/ref_count.h"
#include "platform/win/window_object.h"

namespace vlk {
namespace {

// Used both for the name lookup and for Invoke, so an id is looked up and called under the same
// locale.
constexpr uint32_t kLocale = 0x800;

// Keeps only the low 16 bits: 40000 would be sent as -25536, so callers have to stay within the
// 16-bit range.
plat::Variant Short(int32_t value) { return plat::Variant{plat::VT_I2, static_cast<int16_t>(value), {}, {}}; }
plat::Variant Long(int32_t value) { return plat::Variant{plat::VT_I4, value, {}, {}}; }
// Automation's true is -1 (all bits set), not 1.
plat::Variant Bool(bool on) { return plat::Variant{plat::VT_BOOL, on ? -1 : 0, {}, {}}; }

}  // namespace

// The child window that hosts the control: it holds the control object while it lives.
class CDrawingCtrlHolder::Window final : public plat::win::WindowObject {
public:
    // Destroys the window here, while the object is still a whole Window, rather than leaving it
    // to the base destructor.
    ~Window() override { DestroyWindowObject(); }
};

// The holder's sink of the control's events.
class CDrawingCtrlHolder::EventSink final : public plat::IDispatch {
public:
    static plat::ComPtr<EventSink> Create(CDrawingCtrlHolder& holder) {
        return plat::ComPtr<EventSink>::Attach(new EventSink(holder));
    }
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (!out) return plat::E_POINTER;
        *out = nullptr;
        // The event interface set by SetInterface is accepted as well, because a connection point
        // may ask the sink for exactly that interface. It is served by the same IDispatch pointer.
        if (iid != plat::IID_IUnknown && iid != plat::IID_IDispatch && iid != interface_) return plat::E_NOINTERFACE;
        *out = static_cast<plat::IDispatch*>(this);
        AddRef();
        return plat::S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    plat::HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return plat::E_POINTER;
        *count = 0;
        return plat::S_OK;
    }
    plat::HRESULT GetTypeInfo(uint32_t, uint32_t, plat::ITypeInfo**) override { return plat::E_NOTIMPL; }
    plat::HRESULT GetIDsOfNames(std::span<const char16_t* const>, uint32_t, std::span<int32_t>) override {
        return plat::E_NOTIMPL;
    }
    // Answers S_OK even when detached, so the control never sees an event fail. The member flags,
    // the locale and the result slot play no part.
    plat::HRESULT Invoke(int32_t id, uint32_t, uint16_t, std::span<const plat::Variant> arguments, plat::Variant*) override {
        if (holder_ != nullptr) holder_->OnEvent(id, arguments);
        return plat::S_OK;
    }
    void SetInterface(const plat::IID& iid) { interface_ = iid; }
    // The control may hold its own reference to the sink after the holder has let go. With the
    // pointer null, a late event is dropped instead of reaching a destroyed holder.
    void Detach() { holder_ = nullptr; }

private:
    explicit EventSink(CDrawingCtrlHolder& holder) : holder_(&holder) {}
    // Private, so outside code cannot delete a sink directly; it ends through Release.
    ~EventSink() = default;

    plat::CRefCount refs_;
    CDrawingCtrlHolder* holder_;
    plat::IID interface_ = plat::IID_IDispatch;
};

CDrawingCtrlHolder::CDrawingCtrlHolder(CFigureEditor& owner) : owner_(owner) {}

// Also fine for a holder that never had a control, as each teardown step accepts empty members.
CDrawingCtrlHolder::~CDrawingCtrlHolder() { static_cast<void>(DestroyControl()); }

plat::win::WindowHandle CDrawingCtrlHolder::GetWindow() const { return window_ != nullptr ? window_->GetHandle() : 0; }

// Builds everything in locals and moves it into the members only once the window exists, so a
// failure leaves the holder as it was. A holder that already has a control answers 0 and keeps
// that control; DestroyControl has to come first.
int CDrawingCtrlHolder::CreateControl(plat::win::WindowHandle parent, const plat::gfx::Rect& rect, bool visible) {
    if (dispatch_) return 0;
    plat::CLSID clsid{};
    if (plat::Failed(owner_.GetDrawingCtrlClsid(clsid))) return 0;
    void* made = nullptr;
    if (plat::Failed(plat::TheClassRegistry().CreateInstance(clsid, nullptr, plat::IID_IDispatch, &made))) return 0;
    // Wrapped at once, so that the early returns below release the new object.
    auto dispatch = plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(made));
    std::unique_ptr<Window> window(new (std::nothrow) Window);
    if (window == nullptr) return 0;
    // One number serves as the child window's id and as the tag OnEvent puts on the control's
    // events.
    const int32_t id = owner_.NewHolderId();
    const uint32_t style = plat::win::kStyleChild | (visible ? plat::win::kStyleVisible : 0);
    if (!window->CreateWindowObject(u"VLDrawingCtrl", style, rect, parent, id)) return 0;
    id_ = id;
    dispatch_ = std::move(dispatch);
    window_ = std::move(window);
    viewRect_ = rect;
    return 1;
}

bool CDrawingCtrlHolder::TranslateAccelerator(const plat::OleMessage& message) {
    void* found = nullptr;
    if (!dispatch_ || dispatch_->QueryInterface(plat::IID_IOleInPlaceActiveObject, &found) != plat::S_OK || found == nullptr) {
        return false;
    }
    const auto active = plat::ComPtr<plat::IOleInPlaceActiveObject>::Attach(static_cast<plat::IOleInPlaceActiveObject*>(found));
    // Compared with S_OK exactly: S_FALSE is a success code too, but means that the message was
    // not translated.
    return active->TranslateAccelerator(&message) == plat::S_OK;
}

// Drops the earlier connection first, so the holder has at most one. If a later step fails, the
// holder is left unconnected and the caller is not told.
void CDrawingCtrlHolder::BindEvents(const plat::IID& events) {
    UnbindEvents();
    void* found = nullptr;
    if (!dispatch_ || dispatch_->QueryInterface(plat::IID_IConnectionPointContainer, &found) != plat::S_OK) return;
    const auto container = plat::ComPtr<plat::IConnectionPointContainer>::Attach(static_cast<plat::IConnectionPointContainer*>(found));
    plat::IConnectionPoint* point = nullptr;
    if (container->FindConnectionPoint(events, &point) != plat::S_OK) return;
    eventPoint_ = plat::ComPtr<plat::IConnectionPoint>::Attach(point);
    sink_ = EventSink::Create(*this);
    // Has to come before Advise, which may query the sink for this interface.
    sink_->SetInterface(events);
    if (eventPoint_->Advise(static_cast<plat::IDispatch*>(sink_.Get()), &eventCookie_) != plat::S_OK) {
        // A zero cookie and an empty point mark that there is no connection, so UnbindEvents skips
        // Unadvise. The unused sink stays until UnbindEvents clears it.
        eventCookie_ = 0;
        eventPoint_ = {};
    }
}

// Detaches the sink before Unadvise, so an event raised during the disconnect no longer reaches
// the owner. Calling it twice does no harm, since the first call leaves the members empty.
void CDrawingCtrlHolder::UnbindEvents() {
    if (sink_) sink_->Detach();
    if (eventPoint_ && eventCookie_ != 0) static_cast<void>(eventPoint_->Unadvise(eventCookie_));
    eventPoint_ = {};
    eventCookie_ = 0;
    sink_ = {};
}

// Events go first, so that nothing raised while the window and the object go away reaches the
// owner. The view rectangle, the origin and the mark suppression keep their values for a control
// created later.
int CDrawingCtrlHolder::DestroyControl() {
    UnbindEvents();
    window_.reset();
    dispatch_ = {};
    id_ = 0;
    return 1;
}

void CDrawingCtrlHolder::ShowControl(bool show) {
    if (window_ != nullptr) static_cast<void>(plat::win::ShowWindow(window_->GetHandle(), show));
}

// Moves only the window; viewRect_ changes through SetViewRect.
void CDrawingCtrlHolder::MoveControl(const plat::gfx::Rect& rect, bool) {
    if (window_ != nullptr) static_cast<void>(plat::win::MoveWindow(window_->GetHandle(), rect));
}

void CDrawingCtrlHolder::OnEvent(int32_t dispid, std::span<const plat::Variant> arguments) {
    owner_.DispatchEvent(id_, dispid, arguments);
}

bool CDrawingCtrlHolder::GetDispId(plat::IDispatch& object, std::u16string_view name, int32_t& id) {
    // Copied because a string view need not end in a null character, which GetIDsOfNames expects.
    const std::u16string text(name);
    const char16_t* names[] = {text.c_str()};
    int32_t ids[] = {plat::DISPID_UNKNOWN};
    if (object.GetIDsOfNames(names, kLocale, ids) != plat::S_OK) return false;
    id = ids[0];
    return true;
}

// Looks the id up anew on each call and keeps none. The result may be null where no answer is
// wanted, as for the property puts.
bool CDrawingCtrlHolder::Call(plat::IDispatch& object, std::u16string_view name, uint16_t flags,
                              std::span<const plat::Variant> arguments, plat::Variant* result) {
    int32_t id = plat::DISPID_UNKNOWN;
    if (!GetDispId(object, name, id)) return false;
    return plat::Succeeded(object.Invoke(id, kLocale, flags, arguments, result));
}

plat::ComPtr<plat::IDispatch> CDrawingCtrlHolder::ObjectOf(plat::IDispatch& object, std::u16string_view name,
                                                           uint16_t flags, std::span<const plat::Variant> arguments) {
    plat::Variant value;
    if (!Call(object, name, flags, arguments, &value) || !value.object) return {};
    void* found = nullptr;
    // QueryInterface gives a reference of its own, which the returned pointer takes over, so the
    // answer does not depend on the local variant.
    if (value.object->QueryInterface(plat::IID_IDispatch, &found) != plat::S_OK) return {};
    return plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(found));
}

// Walks from the control to its pane on every put and keeps neither object. If a step on the way
// answers nothing, the put is dropped silently.
void CDrawingCtrlHolder::PutOnPane(std::u16string_view name, plat::Variant value) {
    if (!dispatch_) return;
    const auto panes = ObjectOf(*dispatch_, u"Panes", plat::DISPATCH_METHOD);
    const plat::Variant first[] = {Long(1)};
    const auto pane = panes ? ObjectOf(*panes, u"item", plat::DISPATCH_METHOD, first) : plat::ComPtr<plat::IDispatch>{};
    if (!pane) return;
    const plat::Variant arguments[] = {std::move(value)};
    static_cast<void>(Call(*pane, name, plat::DISPATCH_PROPERTYPUT, arguments, nullptr));
}

void CDrawingCtrlHolder::PutOnControl(std::u16string_view name, plat::Variant value) {
    if (!dispatch_) return;
    const plat::Variant arguments[] = {std::move(value)};
    static_cast<void>(Call(*dispatch_, name, plat::DISPATCH_PROPERTYPUT, arguments, nullptr));
}

void CDrawingCtrlHolder::ViewPage(int32_t page) { PutOnPane(u"ViewPage", Short(page)); }

// For example, 1000 is sent as 800 and 2 as 5; the limits also keep the value well inside Short's
// 16 bits.
void CDrawingCtrlHolder::SetZoom(int32_t zoom) { PutOnPane(u"Zoom", Short(std::clamp(zoom, kMinZoom, kMaxZoom))); }

void CDrawingCtrlHolder::SetUseBackColor(int32_t flag) { PutOnPane(u"UseBackColor", Short(flag == 1 ? 1 : 3)); }

// The 32 bits pass unchanged into the signed value: 0xFFFFFFFF goes out as -1.
void CDrawingCtrlHolder::SetBackColor(uint32_t colour) { PutOnPane(u"BackColor", Long(static_cast<int32_t>(colour))); }

// Keeps the origin even when there is no control, so the getters answer it either way. An origin
// of 0, 0 is sent as 1, 1. The answer 1 means that a control was there; the results of the two
// puts are not looked at.
int CDrawingCtrlHolder::SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
    if (!dispatch_) return 0;
    PutOnPane(u"ViewPositionX", Short(x + 1));
    PutOnPane(u"ViewPositionY", Short(y + 1));
    return 1;
}

void CDrawingCtrlHolder::ChangeHWMM(std::span<const int32_t, 4> values, int16_t a, int16_t b) {
    if (!dispatch_) return;
    // Last argument first.
    const plat::Variant arguments[] = {Short(b), Short(a), Long(values[3]), Long(values[2]), Long(values[1]), Long(values[0])};
    static_cast<void>(Call(*dispatch_, u"ChangeHWMM", plat::DISPATCH_METHOD, arguments, nullptr));
}

void CDrawingCtrlHolder::EnterEditMode(int16_t mode) {
    if (!dispatch_) return;
    const plat::Variant arguments[] = {Short(mode)};
    plat::Variant ignored;
    static_cast<void>(Call(*dispatch_, u"EnterEditMode", plat::DISPATCH_METHOD, arguments, &ignored));
}

// The fallback covers a missing control and a failed call alike, so a caller cannot tell either
// from a control that really answered that value.
int16_t CDrawingCtrlHolder::ShortResult(std::u16string_view name, int16_t fallback) {
    plat::Variant value;
    if (!dispatch_ || !Call(*dispatch_, name, plat::DISPATCH_METHOD, {}, &value)) return fallback;
    return static_cast<int16_t>(value.intValue);
}

int16_t CDrawingCtrlHolder::GetEditMode() { return ShortResult(u"GetEditMode", 0); }

bool CDrawingCtrlHolder::IsChangeablePage() { return ShortResult(u"IsChangeablePage", 0) != 0; }

void CDrawingCtrlHolder::SimpleDraw(bool on) { PutOnControl(u"SimpleDraw", Bool(on)); }

void CDrawingCtrlHolder::DisplayContents(bool on) { PutOnControl(u"DisplayContents", Bool(on)); }

// A change made while the marks are suppressed is dropped, not kept for later; after
// SuppressMarks(false) the caller has to send the wanted state again. SetDisplayDrag works the
// same way.
void CDrawingCtrlHolder::SetDisplayEditMark(bool on) {
    if (!marksSuppressed_) PutOnControl(u"DisplayEditMark", Bool(on));
}

void CDrawingCtrlHolder::SetDisplayDrag(bool on) {
    if (!marksSuppressed_) PutOnControl(u"DisplayDrag", Bool(on));
}

// Fetches the range object anew for each call. True needs both a call that succeeded and a nonzero
// answer, so false can also mean that the control refused.
bool CDrawingCtrlHolder::SelectionCall(std::u16string_view name) {
    const auto range = dispatch_ ? ObjectOf(*dispatch_, u"range", plat::DISPATCH_METHOD) : plat::ComPtr<plat::IDispatch>{};
    plat::Variant value;
    return range && Call(*range, name, plat::DISPATCH_METHOD, {}, &value) && value.intValue != 0;
}

void CDrawingCtrlHolder::ClearSelect() { static_cast<void>(SelectionCall(u"ClearSelect")); }

bool CDrawingCtrlHolder::CopySelection() { return SelectionCall(u"Copy"); }

bool CDrawingCtrlHolder::CutSelection() { return SelectionCall(u"Cut"); }

int32_t CDrawingCtrlHolder::GetSelectionCount() {
    const auto range = dispatch_ ? ObjectOf(*dispatch_, u"range", plat::DISPATCH_METHOD) : plat::ComPtr<plat::IDispatch>{};
    plat::Variant value;
    if (!range || !Call(*range, u"Count", plat::DISPATCH_PROPERTYGET, {}, &value)) return 0;
    // The mask keeps the answer from being negative: 0x8003 gives 3.
    return value.intValue & 0x7FFF;
}

// Reads from the EditSetup object, fetched anew each time, so a setting changed in the control
// shows at the next call. Without that object or the named property the caller's fallback is the
// answer.
int16_t CDrawingCtrlHolder::EditSetting(std::u16string_view name, int16_t fallback) {
    const auto setup = dispatch_ ? ObjectOf(*dispatch_, u"EditSetup", plat::DISPATCH_PROPERTYGET) : plat::ComPtr<plat::IDispatch>{};
    plat::Variant value;
    if (!setup || !Call(*setup, name, plat::DISPATCH_PROPERTYGET, {}, &value)) return fallback;
    return static_cast<int16_t>(value.intValue);
}

}  // namespace vlk
