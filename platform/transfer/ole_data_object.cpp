/*
 * Holds one counted reference to a data object for a receiver and turns requests by format number
 * into full descriptions. The query and fetch calls build theirs through Asked before putting it
 * to the attached object; with nothing attached they answer false or 0. GetGlobalData goes through
 * GetData and narrows the request to global memory.
 */
#include "platform/transfer/ole_data_object.h"

#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/stg_medium.h"

namespace plat {

void COleDataObject::Attach(IDataObject* data) { data_ = ComPtr<IDataObject>(data); }

bool COleDataObject::AttachClipboard() {
    ComPtr<IDataObject> clipboard;
    if (Failed(OleGetClipboard(clipboard.Out()))) return false;
    data_ = clipboard;
    return true;
}

void COleDataObject::Release() { data_.Reset(); }

std::vector<FormatEtc> COleDataObject::Formats() const {
    std::vector<FormatEtc> formats;
    if (data_ && Failed(data_->EnumFormats(&formats))) formats.clear();
    return formats;
}

// The format number overrides the one in the description: a description naming format 1, asked
// with 13, goes out as 13.
FormatEtc COleDataObject::Asked(uint32_t format, const FormatEtc* description, uint32_t kinds) {
    FormatEtc asked = description ? *description : FormatEtc{format, DVASPECT_CONTENT, -1, kinds};
    asked.format = format;
    return asked;
}

bool COleDataObject::IsDataAvailable(uint32_t format, const FormatEtc* description) const {
    return data_ && Succeeded(data_->QueryGetData(Asked(format, description, kAnyMediumKind)));
}

bool COleDataObject::GetData(uint32_t format, StgMedium* medium, const FormatEtc* description) const {
    if (medium == nullptr) return false;
    *medium = StgMedium{};
    if (!data_) return false;
    if (Succeeded(data_->GetData(Asked(format, description, kAnyMediumKind), medium))) return true;
    ReleaseStgMedium(medium);
    return false;
}

GlobalHandle COleDataObject::GetGlobalData(uint32_t format, const FormatEtc* description) const {
    FormatEtc asked = Asked(format, description, TYMED_HGLOBAL);
    asked.tymed &= TYMED_HGLOBAL;
    StgMedium medium;
    if (!GetData(format, &medium, &asked)) return 0;
    // A bare handle cannot carry a release object, so a block that has to be freed through one is
    // given back here.
    if (medium.tymed != TYMED_HGLOBAL || medium.releaseObject != nullptr) {
        ReleaseStgMedium(&medium);
        return 0;
    }
    return medium.hGlobal;
}

}  // namespace plat
