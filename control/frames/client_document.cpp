#include "control/frames/client_document.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace vlk {

bool CVireClientDoc::AddItem(std::unique_ptr<CVireClientItem> item) {
    if (item == nullptr) return false;
    try {
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return false;
    }
    items_.back()->document_ = this;
    return true;
}

bool CVireClientDoc::HoldsItem(const CVireClientItem* item) const {
    for (const std::unique_ptr<CVireClientItem>& held : items_) {
        if (held.get() == item) return true;
    }
    return false;
}

void CVireClientItem::SetObjectData(std::vector<uint8_t> data) {
    data_ = std::move(data);
    hasData_ = true;
    changed_ = true;
}

void CVireClientItem::SetDataDeferred() {
    data_.clear();
    hasData_ = false;
    changed_ = false;
}

void CVireClientDoc::DeleteItemsFrom(int32_t first, bool keepDetached) {
    std::vector<std::unique_ptr<CVireClientItem>> going;
    const int32_t start = std::max(first, 0);
    for (int32_t position = start; position < GetItemCount(); ++position) {
        std::unique_ptr<CVireClientItem>& item = items_[static_cast<size_t>(position)];
        const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(item.get());
        if (keepDetached && frameItem != nullptr && frameItem->IsDetached()) continue;
        going.push_back(std::move(item));
    }
    std::erase(items_, nullptr);
    // The last first: an item's destruction may reach back into the document.
    while (!going.empty()) going.pop_back();
}

void CVireClientDoc::DeleteAllItems() {
    // An item's destruction may reach back into the document, which then holds only the
    // items still to go.
    while (!items_.empty()) {
        std::unique_ptr<CVireClientItem> item = std::move(items_.back());
        items_.pop_back();
    }
}

CVadFrameInfo::~CVadFrameInfo() = default;

void CVadFrameInfo::SetDetached(bool detached) {
    detached_ = detached;
    if (detached && object_ != nullptr && object_->IsRunning()) object_->Close();
}

void CVadFrameInfo::NotifyExtents() const {
    if (GetFrameIndex() < 0 || GetDocument() == nullptr) return;
    if (IItemExtentSink* sink = GetDocument()->GetExtentSink()) sink->OnItemExtents(GetFrameIndex(), savedExtent_, storedOffset_);
}

plat::gfx::Size CVadFrameInfo::GetNaturalExtent() const {
    if (object_ != nullptr) {
        if (std::optional<plat::gfx::Size> extent = object_->GetNaturalExtent()) return *extent;
    }
    return {kDefaultNaturalExtent, kDefaultNaturalExtent};
}

int32_t CVadFrameInfo::LoadObject() {
    if (object_ != nullptr) return 1;
    const CVireClientDoc* document = GetDocument();
    if (document == nullptr) return 0;
    if (!HasStorage() && !document->ReadItemData(*this, document->GetSourceStorage())) return 0;
    IEmbeddedObjectLoader* loader = document->GetObjectLoader();
    if (loader == nullptr) return 0;
    AttachObject(loader->LoadObject(*this));
    return object_ != nullptr ? 1 : 0;
}

bool CVadFrameInfo::IsOpenForSave() const {
    if (!HasStorage()) return false;
    const bool emptyExtent = savedExtent_.width == 0 || savedExtent_.height == 0;
    return update_ || (!HasServerClass() && !emptyExtent);
}

int32_t CVadFrameInfo::RecomposeToFrame(const plat::gfx::Rect& rect, bool notify) {
    if (object_ == nullptr) return 0;
    const int64_t width = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) return 0;
    const plat::gfx::Size extent{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    if (!object_->SetExtent(extent)) return 0;
    savedExtent_ = extent;
    if (notify) NotifyExtents();
    return 1;
}

void CVadFrameInfo::AttachObject(std::unique_ptr<IEmbeddedObject> object) {
    object_ = std::move(object);
    hitInterfaceAsked_ = false;
    hitInterface_.reset();
    metrics_ = {};
}

std::shared_ptr<IObjectHitQuery> CVadFrameInfo::GetHitInterface() {
    if (object_ == nullptr) return nullptr;
    if (!hitInterfaceAsked_) {
        hitInterface_ = object_->QueryHitInterface();
        hitInterfaceAsked_ = true;
    }
    return hitInterface_;
}

std::optional<plat::gfx::Rect> CVadFrameInfo::GetOutlineRect(const plat::gfx::Rect& band) {
    if (object_ == nullptr) return std::nullopt;
    return object_->GetOutlineRect(band, storedOffset_);
}

bool CVadFrameInfo::HasBaselineMetrics() const { return object_ != nullptr && object_->HasBaselineMetrics(); }

int32_t CVadFrameInfo::GetBaselineMetrics(BaselineMetrics& out) {
    if (object_ == nullptr) return 0;
    if (!metrics_.valid) {
        BaselineMetrics metrics;
        if (!object_->GetBaselineMetrics(metrics.m1, metrics.m2, metrics.m3)) return 0;
        metrics.valid = true;
        metrics_ = metrics;
    }
    out = metrics_;
    return 1;
}

}  // namespace vlk
