#include "control/frames/client_document.h"

#include <new>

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
    IEmbeddedObjectLoader* loader = GetDocument() != nullptr ? GetDocument()->GetObjectLoader() : nullptr;
    if (loader == nullptr) return 0;
    AttachObject(loader->LoadObject(*this));
    return object_ != nullptr ? 1 : 0;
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
