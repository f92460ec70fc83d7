// The icon of a new embedded item (see creation_icon.h).

#include "control/frameobjects/creation_icon.h"

#include "control/frames/client_document.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

// Prepares the icon picture for a new embedded item and passes the label on to that item. The
// constructor duplicates the metafile into picture_ only when an icon is wanted and the metafile
// can be built. Created then takes the outcome of the creation, and FinishItem marks the item.
CCreationIcon::CCreationIcon(bool iconic, const CIconLabel& icon) {
    record_.CopyFrom(icon);
    if (!iconic || record_.BuildMetafile() == 0) return;
    picture_.hGlobal = record_.DuplicateMetafile();
    if (picture_.hGlobal != 0) picture_.tymed = plat::TYMED_MFPICT;
    made_ = IsIconic();
}

CCreationIcon::~CCreationIcon() { plat::ReleaseStgMedium(&picture_); }

plat::HRESULT CCreationIcon::Created(plat::HRESULT result) {
    // On success the medium is emptied without a release, so the destructor leaves the handle
    // alone; after a failure the destructor still releases it.
    if (plat::Succeeded(result) && IsIconic()) picture_ = plat::StgMedium{};
    return result;
}

void CCreationIcon::FinishItem(CVadFrameInfo& item) const {
    // made_ was set in the constructor, so it survives Created emptying picture_.
    item.SetDisplayAsIconFlag(made_);
    if (CIconLabel* data = item.GetIconData()) *data = record_;
}

}  // namespace vlk
