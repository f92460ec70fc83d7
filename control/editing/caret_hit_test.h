#pragma once
// What lies under a point for the caret and the mouse: the page of a paper at a point, the box
// and its key at a point, a box's rectangle, the selection margin before a text box, and the
// tracker (frame handle or box edge) hit at a point. Points are page coordinates unless a
// box-local point is named.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CAAreaLayout;
class CEditCaret;
class CALayoutManager;
class CALayoutObject;
class CTextAccess;
class IEditControllerSite;
class IEditViewSite;
struct TrackerHit;

// The page of the paper at the point once the papers are laid out up to that paper; -1 when
// they cannot be or no page of the paper holds the point.
int32_t PageAtPoint(CTextAccess& access, int32_t paper, int32_t x, int32_t y);
// The key of the object at a point local to the box with the key on the page: 1, else 0 (no
// box, no anchor or nothing hit).
[[nodiscard]] int HitTestBoxLocal(CTextAccess& access, int32_t page, int32_t x, int32_t y, const CALayoutKey& key,
                                  CALayoutKey& out);
// 1 with the key when an object at the page point accepts the caret (a text box: body,
// footnote, frame box or page-bound container).
[[nodiscard]] int BoxKeyAtPoint(CTextAccess& access, int32_t page, int32_t x, int32_t y, CALayoutKey& out);
// The page rectangle of the box with the key on the page: 1, else 0.
[[nodiscard]] int GetBoxRect(CTextAccess& access, const CALayoutKey& key, int32_t page, CALayoutRect& out);
// The page whose lists hold the object; -1 when none.
int32_t PageOfObject(CTextAccess& access, const CALayoutObject& object);

// Whether a key names a layout-box text (the text of a frame box).
bool NamesLayoutBoxText(const CALayoutKey& key);
// 1 when key equals second, or names the same box as the caret's key: both of kind 2, both of
// kind 4 with the same frame, or equal.
int IsCaretKey(const CALayoutKey& caretKey, const CALayoutKey& key, const CALayoutKey& second);

// The selection margin before a text box, in page coordinates: a band up to 800 units wide
// before the box's start edge (left in horizontal writing, top in vertical writing) that
// reaches 30 units into it. A multi-column body box takes the controller's margin width for its
// column; beside a page-bound container (other, kind 9) the band is what that box leaves.
CALayoutRect GetMarginRect(const CALayoutObject& box, const CALayoutObject* other, int32_t page,
                           IEditControllerSite& controller);
// The area of the text box whose selection margin holds the point: the page's objects are
// walked depth first; a box the controller lets be edited ends the walk, otherwise the last
// box found counts. Null when none.
CAAreaLayout* FindMarginBox(CALayoutManager& manager, int32_t page, CALayoutPoint point,
                            IEditControllerSite& controller);
// When the page point lies in the caret's box and the hit key differs from the caret's key,
// neither naming a layout-box text: 1 with the caret's key.
[[nodiscard]] int RedirectToCaretBox(CEditCaret& caret, int32_t paper, CALayoutPoint point, const CALayoutKey& hitKey,
                                     CALayoutKey& out);
// The tracker hit at the point: a frame handle (kind 4) before a box edge (kind 1); 0 when
// neither was hit.
[[nodiscard]] int HitTracker(IEditViewSite& view, CALayoutPoint point, TrackerHit& out);

}  // namespace vlk
