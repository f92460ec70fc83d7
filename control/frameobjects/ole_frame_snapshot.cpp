// An embedded object's picture handed out in the snapshot form.
#include "control/core/olebase/snapshot_store.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/client_document.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/global_memory.h"

namespace vlk {

void COleFrame::CallGetSnapShot(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    snapShot_.Release();
    result.SetLong(0);
    const CVadFrameInfo* item = Item();
    if (item == nullptr || item->GetPresentation().tymed == plat::TYMED_NULL) return;
    // The picture is recorded as a "VLSnapShot32" first, which gives its older form.
    const CSnapShotStore store;
    plat::FormatEtc recordedFormat;
    plat::StgMedium recorded;
    if (!store.RenderAsSnapShot32(item->GetPresentationFormat(), item->GetPresentation(), &recordedFormat, &recorded)) return;
    plat::FormatEtc format;
    plat::StgMedium snapShot;
    const bool given = store.ToOle1Presentation(recordedFormat, recorded, &format, &snapShot);
    plat::ReleaseStgMedium(&recorded);
    if (!given) return;
    if (format.format != store.SnapShotFormat() || snapShot.tymed != plat::TYMED_HGLOBAL) {
        plat::ReleaseStgMedium(&snapShot);
        return;
    }
    result.SetLong(snapShot_.Hand(snapShot.hGlobal));
}

}  // namespace vlk
