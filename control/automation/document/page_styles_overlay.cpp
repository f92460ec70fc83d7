// IPageStyles OverlayPageSet: a run of whole papers of the body printed in a second mode, marked
// by the overlay cursor (control/clipboard/overlay_marks.h) over the pages asked for.

#include <algorithm>

#include "control/automation/document/page_styles_object.h"
#include "control/clipboard/overlay_marks.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// The start page cannot be reached, or does not lie before the end page.
constexpr int32_t kOverlayPagesRefused = 0x10110A4;
// The start and end pages begin in the same paragraph.
constexpr int32_t kOverlayOneParagraph = 0x10110A9;
// The marks could not go into the text (the text is as before).
constexpr int32_t kOverlayNotMarked = 0x01010001;

}  // namespace

void CPageStylesObject::OverlayPageSet(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The system file's styles are on no page.
    if (system_ != nullptr) return;
    CEditPublic* root = GetEditRoot(control_);
    CALayoutManager* manager = GetLayoutManager(control_);
    // The host's pages from 1 as page indexes (the host's numbers are any longs).
    const int32_t first = plat::SaturateInt32(int64_t{args.GetItem(0)->ToLong()} - 1);
    const int32_t requestedLast = plat::SaturateInt32(int64_t{args.GetItem(1)->ToLong()} - 1);
    const int32_t mode = args.GetItem(2)->ToShort();
    if (root == nullptr || manager == nullptr) {
        result.SetLong(kOverlayPagesRefused);
        return;
    }
    const int32_t lastPage = manager->LayoutAllAndGetLastTextPage();
    if (first < 0 || first > lastPage) {
        result.SetLong(kOverlayPagesRefused);
        return;
    }
    const int32_t last = std::min(requestedLast, lastPage);
    COverlayParaCursor cursor(*root);
    if (cursor.SelectText(CTextPos::kBodyText) == 0) {
        result.SetLong(kOverlayPagesRefused);
        return;
    }
    const int32_t startPara = cursor.FirstParaOfPage(first);
    if (last >= 0 && startPara == cursor.FirstParaOfPage(last)) {
        result.SetLong(kOverlayOneParagraph);
        return;
    }
    if (first >= last) {
        result.SetLong(kOverlayPagesRefused);
        return;
    }
    if (const int32_t refused = cursor.CheckPageSpan(first, last); refused != overlay_code::kAllowed) {
        result.SetLong(refused);
        return;
    }
    result.SetLong(cursor.SetOverlay(startPara, cursor.LastParaOfPage(last), mode) != 0 ? 0 : kOverlayNotMarked);
}

}  // namespace vlk
