#pragma once
// The control's OLE client item: the framework's client item with the fields and operations
// the control's container document works with (its object, its storage, the update, busy,
// auto-activate and hidden marks, and the rectangles of an object active in place).

#include <cstdint>

#include "platform/base/ole_document.h"
#include "control/core/olebase/item_presentation.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

class CVlClientDoc;

class CVlClientItem : public plat::COleClientItem {
public:
    // Item types of the class library; a static item holds only a picture.
    static constexpr int32_t kEmbeddedType = 2;
    static constexpr int32_t kStaticType = 3;
    CVlClientItem() = default;
    ~CVlClientItem() override;

    // The container document that holds the item; null when none (or not a CVlClientDoc).
    CVlClientDoc* GetClientDoc() const;

    int32_t GetItemType() const { return itemType_; }
    void SetItemType(int32_t type) { itemType_ = type; }
    // The object (an owned reference); null when the item has none.
    plat::IOleObject* GetObject() const { return object_.Get(); }
    bool HasObject() const { return object_.Get() != nullptr; }
    void AttachObject(plat::IOleObject* object) { object_ = plat::ComPtr<plat::IOleObject>(object); }
    // The item's own storage ("Embedding %lu" below the document's item storage); null: none.
    plat::IStorage* GetItemStorage() const { return storage_.Get(); }
    void SetItemStorage(plat::IStorage* storage) { storage_ = plat::ComPtr<plat::IStorage>(storage); }

    bool GetUpdateFlag() const { return update_; }
    void SetUpdateFlag(bool on) { update_ = on; }
    bool IsBusy() const { return busy_; }
    void SetBusy(bool on) { busy_ = on; }
    int32_t GetAutoActivate() const { return autoActivate_; }
    void SetAutoActivate(int32_t value) { autoActivate_ = value; }
    bool IsHidden() const { return hidden_; }

    // The item's picture for when its object is not running; replacing it makes the item dirty.
    const ItemPresentation& GetPresentation() const { return presentation_; }
    void SetPresentation(const plat::FormatEtc& format, const plat::StgMedium& owned) {
        presentation_.Set(format, owned);
        dirty_ = true;
    }
    // Whether the item's object or picture changed since its storage was last written to a file
    // by an incremental save; set at construction.
    bool IsDirty() const { return dirty_; }
    void SetDirty(bool on) { dirty_ = on; }

    // Whether the item is counted in the item information the document writes.
    virtual bool IsCounted() const { return !IsBlank(); }

    // Executes a verb (plat::OLEIVERB_*) on the object: E_UNEXPECTED without an object or
    // without a document, else the object's answer; on success the hidden flag becomes 1 for
    // the hide verb and 0 for any other.
    [[nodiscard]] virtual plat::HRESULT ExecuteVerb(int32_t verb);
    // Brings the item's picture up to date from the object (its data interface is asked once
    // and kept): E_UNEXPECTED without a document or object, E_NOINTERFACE when the object has
    // no data, else the object's update result.
    [[nodiscard]] virtual plat::HRESULT UpdatePresentation(uint32_t flags);
    // Saves the object into the item's storage and completes the save: S_OK with nothing done
    // without a storage (or for a static item); E_UNEXPECTED without a document or object;
    // E_FAIL when the object cannot save itself into a storage; else the save's result.
    [[nodiscard]] virtual plat::HRESULT SaveObject();
    // Closes the object with the save option (plat::OLECLOSE_*); the item is loaded afterwards.
    // S_OK without an object.
    [[nodiscard]] virtual plat::HRESULT Close(uint32_t saveOption);
    // Deactivates the object in place when it answers the in-place interface; false when it
    // does not (or there is no object).
    virtual bool InPlaceDeactivateObject();
    // Gives an object active in place (item state 3 or 4) its position and clip rectangles
    // (client coordinates of the window that shows it) through its in-place interface; false
    // when the item is not active in place, the object has no in-place interface or refuses.
    [[nodiscard]] bool SetItemRects(const plat::gfx::Rect& position, const plat::gfx::Rect& clip);
    // Lets the object go: an open or active item is closed without saving first, any other
    // with the save option; the object loses its client site and the item becomes empty.
    virtual void Release(uint32_t saveOption);

private:
    plat::ComPtr<plat::IOleObject> object_;
    plat::ComPtr<plat::IDataObject> dataObject_;
    plat::ComPtr<plat::IStorage> storage_;
    int32_t itemType_ = 0;
    bool update_ = false;
    bool busy_ = false;
    int32_t autoActivate_ = 0;
    bool hidden_ = false;
    ItemPresentation presentation_;
    bool dirty_ = true;
};

}  // namespace vlk
