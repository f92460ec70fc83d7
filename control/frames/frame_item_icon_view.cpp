// The frame item shown as its icon or as its content (see client_document.h).

#include "control/frames/client_document.h"
#include "platform/base/exceptions.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

constexpr int16_t kViewSwitched = 1;
constexpr int16_t kViewCaught = -7;
constexpr int16_t kToContentFailed = -138;
constexpr int16_t kToIconFailed = -139;

}  // namespace

// The status doubles as the result: it starts as kViewSwitched, a failed switch or a caught
// exception overwrites it, and any other value at the end puts the old flag back. Asking for the
// icon again rebuilds it, while asking for content when content is already shown succeeds without
// touching the object.
bool CVadFrameInfo::SetDisplayAsIcon(bool on) {
    const bool old = displayAsIcon_;
    SetStatus(kViewSwitched);
    displayAsIcon_ = on;
    try {
        if (on && !SwitchToIconView()) {
            SetStatus(kToIconFailed);
        } else if (!on && old && !SwitchToContentView()) {
            SetStatus(kToContentFailed);
        }
    } catch (const plat::CException&) {
        SetStatus(kViewCaught);
    }
    if (GetStatus() == kViewSwitched) return true;
    displayAsIcon_ = old;
    return false;
}

// Item data is read from the document's source storage only when the item has no storage yet. The
// closing HasObject test decides the result, so a load that returns without throwing still fails
// if it left no object.
bool CVadFrameInfo::LoadOleObject() {
    if (HasObject()) return true;
    CVireClientDoc* document = GetVireClientDoc();
    if (document == nullptr) return false;
    if (!HasStorage() && !document->ReadItemData(*this, document->GetSourceStorage())) return false;
    try {
        CVlClientItem::LoadObject();
    } catch (const plat::COleException&) {
        return false;
    }
    return HasObject();
}

bool CVadFrameInfo::SwitchToIconView() {
    if (iconData_ == nullptr || iconData_->BuildMetafile() == 0) return false;
    plat::StgMedium picture;
    picture.tymed = plat::TYMED_MFPICT;
    picture.hGlobal = iconData_->DuplicateMetafile();
    if (picture.hGlobal == 0) return false;
    // The item takes the picture, also when it refuses it.
    if (ConvertToIcon(&picture) == 0) return false;
    SetDirty(true);
    return true;
}

bool CVadFrameInfo::SwitchToContentView() {
    if (GetItemType() == kStaticType || !LoadOleObject()) return false;
    // Zero and negative results both count as failure, and the item is then not marked dirty.
    if (ConvertToContent() <= 0) return false;
    SetDirty(true);
    return true;
}

}  // namespace vlk
