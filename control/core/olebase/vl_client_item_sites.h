/*
 * Gives an item's object the COM interfaces it calls back on, as six small objects kept together
 * in one Sites object that the item holds. A query arrives through the interface map, where Locate
 * turns the item into the address of one part. The part's methods then reach the item through a
 * plain reference. The parts declare no other state, and their IUnknown methods pass straight to
 * the item, so a caller holding one part in fact keeps the whole item alive. The item needs its
 * Sites object before a query can come to Locate.
 */
#pragma once
// The client item's site interfaces, one nested part each: the client site, the advise sink, the
// in-place site (which also answers IOleWindow), and for embedded controls the property-notify
// sink, the ambient-property dispatch and the control-event sink (answered for the control's
// event interface only). Each answers IUnknown through the item's own reference count and
// interface map. Internal to vl_client_item*.cpp.

#include "control/core/olebase/vl_client_item.h"

namespace vlk {

// Interface is the COM interface a part answers. The three IUnknown methods are written once here,
// so a part class adds just the interface's own methods.
template <class Interface>
class CVlItemPart : public Interface {
public:
    explicit CVlItemPart(CVlClientItem& item) : item_(item) {}
    // The query goes to the item and not to the part, so a caller gets from one part to another
    // and finds the same identity whichever part it asks.
    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        return item_.ExternalQueryInterface(iid, out);
    }
    // The count is the item's: a reference taken on the advise sink and one taken on the client
    // site add up in the same counter.
    uint32_t AddRef() override { return item_.ExternalAddRef(); }
    uint32_t Release() override { return item_.ExternalRelease(); }

protected:
    // Not a counted reference: the part lives inside the item, and a count held here would keep
    // the item from reaching zero.
    CVlClientItem& item_;
};

class CVlClientItem::Sites {
public:
    // The parts just bind the reference here and call nothing on the item, so an item still under
    // construction can be passed.
    explicit Sites(CVlClientItem& item)
        : clientSite(item), adviseSink(item), inPlaceSite(item), propertyNotifySink(item), ambientDispatch(item),
          controlEventSink(item) {}

    static const plat::InterfaceMap& Map();
    // The part `Member` of an item, for the interface map.
    template <auto Member>
    static plat::IUnknown* Locate(plat::CCmdTarget& target) {
        // The cast is unchecked, so the target must be a CVlClientItem. With &Sites::adviseSink as
        // Member the result is the address of that item's advise sink, with no reference added.
        return &(static_cast<CVlClientItem&>(target).sites_.get()->*Member);
    }

    class ClientSite final : public CVlItemPart<plat::IOleClientSite> {
    public:
        using CVlItemPart::CVlItemPart;
        plat::HRESULT SaveObject() override;
        plat::HRESULT GetMoniker(uint32_t assign, uint32_t which, plat::IMoniker** out) override;
        plat::HRESULT ShowObject() override;
        plat::HRESULT OnShowWindow(bool show) override;
        plat::HRESULT RequestNewObjectLayout() override;
    };

    class AdviseSink final : public CVlItemPart<plat::IAdviseSink> {
    public:
        using CVlItemPart::CVlItemPart;
        // The sink's methods return nothing, so a failure inside them cannot be reported to the
        // object that calls.
        void OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium) override;
        void OnViewChange(uint32_t aspect, int32_t index) override;
        void OnRename(plat::IMoniker* moniker) override;
        void OnSave() override;
        void OnClose() override;
    };

    class InPlaceSite final : public CVlItemPart<plat::IOleInPlaceSite> {
    public:
        using CVlItemPart::CVlItemPart;
        // This method and the next come from IOleWindow, the base of IOleInPlaceSite, which is how
        // one part can answer both interfaces.
        plat::HRESULT GetWindow(plat::OleWindow* out) override;
        plat::HRESULT ContextSensitiveHelp(bool enter) override;
        plat::HRESULT CanInPlaceActivate() override;
        plat::HRESULT OnInPlaceActivate() override;
        plat::HRESULT OnUIActivate() override;
        plat::HRESULT GetWindowContext(plat::IOleInPlaceFrame** frame, plat::IOleInPlaceUIWindow** document,
                                       plat::gfx::Rect* position, plat::gfx::Rect* clip,
                                       plat::OleInPlaceFrameInfo* info) override;
        plat::HRESULT Scroll(plat::gfx::Size extent) override;
        plat::HRESULT OnUIDeactivate(bool undoable) override;
        plat::HRESULT OnInPlaceDeactivate() override;
        plat::HRESULT DiscardUndoState() override;
        plat::HRESULT DeactivateAndUndo() override;
        plat::HRESULT OnPosRectChange(const plat::gfx::Rect* position) override;
    };

    class PropertyNotifySink final : public CVlItemPart<plat::IPropertyNotifySink> {
    public:
        using CVlItemPart::CVlItemPart;
        plat::HRESULT OnChanged(int32_t id) override;
        plat::HRESULT OnRequestEdit(int32_t id) override;
    };

    // The ambient properties the item's control reads of its container.
    class AmbientDispatch final : public CVlItemPart<plat::IDispatch> {
    public:
        using CVlItemPart::CVlItemPart;
        // Both this part and the event sink implement IDispatch. They are separate classes because
        // the same Invoke signature carries property reads here and events there.
        plat::HRESULT GetTypeInfoCount(uint32_t* count) override;
        plat::HRESULT GetTypeInfo(uint32_t index, uint32_t locale, plat::ITypeInfo** out) override;
        plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t locale,
                                    std::span<int32_t> ids) override;
        plat::HRESULT Invoke(int32_t id, uint32_t locale, uint16_t flags, std::span<const plat::Variant> arguments,
                             plat::Variant* result) override;
    };

    // The events of the item's control.
    class ControlEventSink final : public CVlItemPart<plat::IDispatch> {
    public:
        using CVlItemPart::CVlItemPart;
        plat::HRESULT GetTypeInfoCount(uint32_t* count) override;
        plat::HRESULT GetTypeInfo(uint32_t index, uint32_t locale, plat::ITypeInfo** out) override;
        plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t locale,
                                    std::span<int32_t> ids) override;
        plat::HRESULT Invoke(int32_t id, uint32_t locale, uint16_t flags, std::span<const plat::Variant> arguments,
                             plat::Variant* result) override;
    };

    // The parts are held by value, so the pointers that Locate gives out stay good for as long as
    // the Sites object lives.
    ClientSite clientSite;
    AdviseSink adviseSink;
    InPlaceSite inPlaceSite;
    PropertyNotifySink propertyNotifySink;
    AmbientDispatch ambientDispatch;
    ControlEventSink controlEventSink;
};

}  // namespace vlk
