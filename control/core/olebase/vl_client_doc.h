#pragma once
// The control's container document: the framework's container document with the storage the
// embedded items live in ("EmbedItems" of the control's storage), copies of the control's
// clipboard formats, and the rules for activating, deactivating, closing and counting the items.
// Made by the control base (CVlControl::CreateClientDoc / EnsureClientDoc), which owns it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "control/core/olebase/vl_client_item.h"
#include "platform/base/ole_document.h"
#include "platform/storage/storage.h"
#include "platform/win/windows.h"

namespace vlk {

// The control's registered clipboard formats that the container document copies.
struct ItemClipboardFormats {
    uint16_t embeddedObject = 0;        // "Embedded Object"
    uint16_t objectDescriptor = 0;      // "Object Descriptor"
    uint16_t embedSource = 0;           // "Embed Source"
    uint16_t linkSource = 0;            // "Link Source"
    uint16_t linkSourceDescriptor = 0;  // "Link Source Descriptor"
    uint16_t snapShot = 0;              // "VLSnapShot"
    uint16_t snapShot32 = 0;            // "VLSnapShot32"

    bool operator==(const ItemClipboardFormats&) const = default;
};

// What the container document needs of the control that owns it (the control base answers).
class IClientDocOwner {
public:
    virtual ItemClipboardFormats GetItemClipboardFormats() const = 0;
    // The control's window; 0 while it has none.
    virtual plat::win::WindowHandle GetOwnerWindow() const = 0;
    // Sets the control's modified flag.
    virtual void SetOwnerModified() = 0;

protected:
    ~IClientDocOwner() = default;
};

// Whether the class is a registered ActiveX control: HKEY_CLASSES_ROOT has
// "CLSID\{class}\Control". False for the null class.
bool IsClassAControl(const plat::CLSID& clsid);

class CVlClientDoc : public plat::COleDocument {
public:
    static constexpr std::u16string_view kItemStorageName = u"EmbedItems";
    static constexpr std::u16string_view kItemInfoStreamName = u"EmbeddingInfo";
    // Bytes of the item information: the 32-bit count and 12 reserved bytes.
    static constexpr size_t kItemInfoSize = 16;

    // owner may be null (a document without a control).
    explicit CVlClientDoc(IClientDocOwner* owner);
    // Releases the item storage, then the framework's document releases the items it holds.
    ~CVlClientDoc() override;

    IClientDocOwner* GetOwnerControl() const { return ownerControl_; }
    // The control that shows the document (null: none); a document made before its control,
    // as a document model's, is given it here.
    void SetOwnerControl(IClientDocOwner* owner) { ownerControl_ = owner; }
    plat::IStorage* GetItemStorage() const { return itemStorage_.Get(); }
    const ItemClipboardFormats& GetClipboardFormats() const { return formats_; }

    // Attaches the document to the control's storage, once: nothing when the item storage is
    // set. With a storage opens its sub-storage named by GetItemStorageName (read-write,
    // exclusive), creating it when it does not open; raises plat::COleException with the
    // creation's code when both fail. Without a storage the item storage stays null. Then
    // copies the control's seven clipboard formats.
    void AttachStorage(plat::IStorage* controlStorage);
    // Lets every item that is not blank go: its object is released with the save option, the
    // item leaves the document and the document's reference on it is dropped. Then releases
    // the item storage.
    void CloseAllItems(uint32_t saveOption);

    // The walk of the items as client items: null for an item that is not a CVlClientItem.
    CVlClientItem* GetClientItemAt(size_t position) const;

    // ---- operations the derived document may replace ----
    // A new client item of this document (added to it); null when memory runs out.
    [[nodiscard]] virtual CVlClientItem* CreateItem();
    // The first item that is not blank and is active or UI-active; null when none. The window
    // is not consulted.
    virtual CVlClientItem* GetInPlaceActiveItem(plat::win::WindowHandle window) const;
    // The first item that is not blank, not hidden and UI-active; null when none.
    virtual CVlClientItem* GetUIActiveItem() const;
    // In-place activates (verb -5) every item that is not blank and has auto-activate set.
    virtual void ActivateAutoItems();
    // Deactivates the UI-active item (when it has an object): its picture is updated, its
    // object saved into its storage and closed without saving. The close's result; S_OK when
    // there is nothing to deactivate.
    [[nodiscard]] virtual plat::HRESULT DeactivateUIItem();
    // Deactivates every item that is not blank, not busy and active (not UI-active): picture
    // updated, object saved, object deactivated in place. 1 when at least one was, else 0.
    virtual int32_t DeactivateActiveItems();
    // With the control's window: hint 0 invalidates the whole window, hint 2 sets the
    // document's and the control's modified flags (both return 0); any other hint, or no
    // window, returns hint - 2 and changes nothing.
    virtual int32_t UpdateOwner(int32_t hint);

    // Writes the item information: the count of the items that are not blank and are counted,
    // as 32 bits low byte first, then 12 zero bytes. The count; -1 when the stream fails.
    [[nodiscard]] virtual int32_t WriteItemInfo(plat::IStream* stream) const;
    // Reads the item information written by WriteItemInfo. The count; -1 when the stream
    // holds fewer than kItemInfoSize bytes or fails.
    [[nodiscard]] virtual int32_t ReadItemInfo(plat::IStream* stream) const;
    virtual std::u16string_view GetItemStorageName() const { return kItemStorageName; }
    virtual std::u16string_view GetItemInfoStreamName() const { return kItemInfoStreamName; }

    // Deletes every item whose deleted flag is set (its object released without saving); the
    // undo journal calls it when it is cleared, no deletion being undoable any more.
    void PurgeDeletedItems();

    // ---- insertion (vl_client_doc_insert.cpp) ----
    // Each makes a new item (CreateItem) and runs the item's creation of that name; on success
    // the item's storage is committed (not for the two class insertions), the item becomes the
    // current item and the document is modified: 0. E_INVALIDARG for a null class, path, data
    // object (or, for the static insertion, format); E_OUTOFMEMORY when no item can be made;
    // else the creation's failure, the half-made item deleted.
    [[nodiscard]] plat::HRESULT InsertFromClass(const plat::CLSID& clsid, const plat::StgMedium* icon, bool activate);
    [[nodiscard]] plat::HRESULT InsertNewItem(const plat::CLSID& clsid, const plat::FormatEtc* format,
                                              const plat::StgMedium* icon, bool activate);
    [[nodiscard]] plat::HRESULT InsertFromFile(const char16_t* path, const plat::FormatEtc* format,
                                               const plat::StgMedium* icon);
    [[nodiscard]] plat::HRESULT InsertLinkToFile(const char16_t* path, const plat::FormatEtc* format,
                                                 const plat::StgMedium* icon);
    [[nodiscard]] plat::HRESULT InsertFromData(plat::IDataObject* data, const plat::FormatEtc* format);
    [[nodiscard]] plat::HRESULT InsertLinkFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                                   const plat::StgMedium* icon);
    [[nodiscard]] plat::HRESULT InsertStaticFromData(plat::IDataObject* data, const plat::FormatEtc* format);
    // InsertFromClass for a registered control, else InsertNewItem; E_INVALIDARG for the null class.
    [[nodiscard]] plat::HRESULT InsertObject(const plat::CLSID& clsid, const plat::FormatEtc* format,
                                             const plat::StgMedium* icon, bool activate);
    // The device that objects render for when they are asked for their print picture: the
    // default printer (empty names); kept by the document.
    const plat::TargetDevice* GetPrintTargetDevice() const { return &printTarget_; }

    // The item the last insertion made (borrowed; null at first and once it leaves the document).
    CVlClientItem* GetCurrentItem() const { return HoldsItem(currentItem_) ? currentItem_ : nullptr; }
    void SetCurrentItem(CVlClientItem* item) { currentItem_ = item; }

private:
    // Runs one creation on a new item and finishes the insertion (see the insertions).
    template <class Creation>
    [[nodiscard]] plat::HRESULT InsertWith(bool commit, Creation&& create);
    // Deletes an item the document holds: its object released without saving, then the
    // document's reference.
    void DeleteItem(CVlClientItem* item);

    plat::ComPtr<plat::IStorage> itemStorage_;
    CVlClientItem* currentItem_ = nullptr;
    plat::TargetDevice printTarget_;
    IClientDocOwner* ownerControl_;
    ItemClipboardFormats formats_;
};

}  // namespace vlk
