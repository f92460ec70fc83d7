#pragma once
// The control's OLE container document: it holds one client item for every embedded object
// that a frame of the document shows. Made by the control when it first embeds an object.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "control/frames/embedded_object.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CVireClientDoc;

// An embedded object's client item, known by the frame that shows it.
class CVireClientItem {
public:
    explicit CVireClientItem(int32_t frameIndex) : frameIndex_(frameIndex) {}
    virtual ~CVireClientItem() = default;
    CVireClientItem(const CVireClientItem&) = delete;
    CVireClientItem& operator=(const CVireClientItem&) = delete;

    int32_t GetFrameIndex() const { return frameIndex_; }

protected:
    void SetFrameIndex(int32_t index) { frameIndex_ = index; }
    // The document that holds the item; null before it is added.
    CVireClientDoc* GetDocument() const { return document_; }

private:
    friend class CVireClientDoc;

    int32_t frameIndex_;
    CVireClientDoc* document_ = nullptr;
};

// The OLE item behind an embedded frame: its state, its extents as the document stores them,
// its frame and, once loaded, its object. Without an object every query of the object answers
// "no object".
class CVadFrameInfo final : public CVireClientItem {
public:
    // Item states of the class library that the frames test.
    static constexpr int32_t kInPlaceActive = 3;
    static constexpr int32_t kUiActive = 4;
    static constexpr int32_t kDefaultNaturalExtent = 300;

    explicit CVadFrameInfo(int32_t frameIndex) : CVireClientItem(frameIndex) {}
    ~CVadFrameInfo() override;

    int32_t GetItemState() const { return itemState_; }
    void SetItemState(int32_t state) { itemState_ = state; }
    bool IsInPlaceActive() const { return itemState_ == kInPlaceActive || itemState_ == kUiActive; }

    // The frame index of the item (-1 none).
    void SetFrameId(int32_t index) { SetFrameIndex(index); }
    bool IsDetached() const { return detached_; }
    // Stores the detached flag; a detached item's running object is closed without saving.
    void SetDetached(bool detached);
    bool GetRepositionFlag() const { return reposition_; }
    void SetRepositionFlag(bool on) { reposition_ = on; }
    bool GetUpdateFlag() const { return update_; }
    void SetUpdateFlag(bool on) { update_ = on; }
    // A flag word stored with the item's information; bit 0 the baseline flag.
    uint32_t GetBaselineFlag() const { return baselineFlag_; }
    void SetBaselineFlag(uint32_t flag) { baselineFlag_ = flag; }

    plat::gfx::Size GetSavedExtent() const { return savedExtent_; }
    plat::gfx::Point GetStoredOffset() const { return storedOffset_; }
    void SetExtents(plat::gfx::Size saved, plat::gfx::Point offset) {
        savedExtent_ = saved;
        storedOffset_ = offset;
    }
    // Reports the saved extent and stored offset for the item's frame to the document's
    // extent sink, when the item is attached to a frame and a sink is set.
    void NotifyExtents() const;
    // The object's natural extent; kDefaultNaturalExtent each until the object reports one.
    plat::gfx::Size GetNaturalExtent() const;

    bool IsObjectLoaded() const { return object_ != nullptr; }
    // Loads the object through the document's object loader when it is not loaded: 1 when the
    // object is loaded afterwards, 0 when there is no loader or it makes no object.
    [[nodiscard]] int32_t LoadObject();
    // Gives the item its object (replacing any); the hit interface is asked again.
    void AttachObject(std::unique_ptr<IEmbeddedObject> object);

    // The object's hit interface, asked of the object once and kept; null without an object or
    // when the object has none.
    std::shared_ptr<IObjectHitQuery> GetHitInterface();
    // Whether the object offers an outline rectangle; false without an object.
    bool OffersOutline() const { return object_ != nullptr && object_->OffersOutline(); }
    // The object's outline rectangle within band for the item's stored offset; nullopt without
    // an object or when it gives none.
    std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect& band);
    // Whether the object reports vertical baseline metrics; false without an object.
    bool HasBaselineMetrics() const;
    // The object's metrics, computed on first use: 1 with them; 0 without an object or when
    // the object gives none.
    [[nodiscard]] int32_t GetBaselineMetrics(BaselineMetrics& out);

private:
    int32_t itemState_ = 0;
    bool detached_ = false;
    bool reposition_ = false;
    bool update_ = false;
    uint32_t baselineFlag_ = 0;
    plat::gfx::Size savedExtent_;
    plat::gfx::Point storedOffset_;
    std::unique_ptr<IEmbeddedObject> object_;
    bool hitInterfaceAsked_ = false;
    std::shared_ptr<IObjectHitQuery> hitInterface_;
    BaselineMetrics metrics_;
};

// Told of an item's extents by NotifyExtents (the frame controller above the frames).
class IItemExtentSink {
public:
    virtual void OnItemExtents(int32_t frameIndex, plat::gfx::Size saved, plat::gfx::Point offset) = 0;

protected:
    ~IItemExtentSink() = default;
};

class CVireClientDoc {
public:
    CVireClientDoc() = default;
    CVireClientDoc(const CVireClientDoc&) = delete;
    CVireClientDoc& operator=(const CVireClientDoc&) = delete;

    // Takes the item; false (the item destroyed) when memory runs out.
    [[nodiscard]] bool AddItem(std::unique_ptr<CVireClientItem> item);
    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    // Whether item is one of the document's items.
    bool HoldsItem(const CVireClientItem* item) const;
    // Deletes the items one by one, the last first, until none is left.
    void DeleteAllItems();

    // Borrowed; null while there is none.
    void SetExtentSink(IItemExtentSink* sink) { extentSink_ = sink; }
    IItemExtentSink* GetExtentSink() const { return extentSink_; }
    void SetObjectLoader(IEmbeddedObjectLoader* loader) { objectLoader_ = loader; }
    IEmbeddedObjectLoader* GetObjectLoader() const { return objectLoader_; }

private:
    std::vector<std::unique_ptr<CVireClientItem>> items_;
    IItemExtentSink* extentSink_ = nullptr;
    IEmbeddedObjectLoader* objectLoader_ = nullptr;
};

}  // namespace vlk
