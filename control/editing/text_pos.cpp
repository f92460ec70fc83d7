/*
 * Finds the layout key or the page of a position's line, starting from the area layout of its
 * text. The stored Page is both the fallback answer and the page on which the box class is looked
 * up; neither method changes the position.
 */
#include "control/editing/text_pos.h"

#include "control/editing/text_access.h"

namespace vlk {

CALayoutKey CTextPos::GetLayoutKey(CEditLayoutState& state) const {
    CTextAccess access(state);
    CALayoutKey key;
    CAAreaLayout* area = access.GetAreaLayout(TextId);
    if (area != nullptr) static_cast<void>(access.GetParaKey(area, Line, key));
    return key;
}

int32_t CTextPos::ComputePage(CEditLayoutState& state) const {
    CTextAccess access(state);
    CAAreaLayout* area = access.GetAreaLayout(TextId);
    if (area == nullptr) return Page;
    CALayoutKey key;
    if (access.GetParaKey(area, Line, key) == 0) return Page;
    if (access.GetBoxClass(key, Page) == CTextAccess::kPageBoundBox) return Page;
    return access.GetParaPage(area, Line);
}

}  // namespace vlk
