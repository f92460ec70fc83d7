#pragma once
// The transfer of a selection dragged with the mouse: the data the drag carries (what a copy to
// the clipboard would offer) and the paste of dropped data at the caret.

#include <cstdint>
#include <functional>
#include <optional>

#include "control/editing/drag_data_site.h"
#include "platform/com/ole_interfaces.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// The edit root object's drag data site: the range rendered into a data source without touching
// the document or the clipboard.
[[nodiscard]] IDragDataSite& RangeDragData();

// Whether dropped data offers what a drop pastes: the document object, a block, frames or text.
[[nodiscard]] bool CanPasteDroppedData(plat::IDataObject* data);
// Whether dropped data offers a block (a dragged box's rows).
[[nodiscard]] bool IsDroppedBlock(plat::IDataObject* data);
// Whether dropped data offers frames (dragged frames, with their anchors).
[[nodiscard]] bool IsDroppedFrameList(plat::IDataObject* data);
// Where the drag of dropped frames took hold of them: its start point from the top left corner
// of their union (layout units), as the data's "Object Descriptor" gives it; none without a
// readable one.
[[nodiscard]] std::optional<plat::gfx::Point> DroppedFramesHold(plat::IDataObject* data);
// Pastes dropped data at the caret in one undo step: the document object, the block or the
// frames (their anchors at the caret) when offered, else its text. A move (`moving`) takes a document or block only when its source
// could be removed when it was rendered. The transfer status: 1, or the refusal with the
// document as before (-100 when nothing pastable is offered).
[[nodiscard]] int32_t PasteDroppedData(CEditPublic& root, plat::IDataObject* data, bool moving);
// Moves the block of a box dragged within this control to the caret (the drop point), inside the
// drop's undo step. A block whose box could not be cut when it was rendered is refused with that
// refusal; the block is checked at the drop point; then the box is cleared as a box's cut leaves
// it (its rows' characters become blanks of their widths, so that no column moves),
// `placeCaretAtDrop` puts the caret back at the drop point (the clear may change the text's
// indexes) and the block goes in there. The transfer status: 1; -90 for no box; else the
// refusal, with the document as before (a clear already made is taken back).
[[nodiscard]] int32_t DropBlocks(CEditPublic& root, plat::IDataObject* data, const CRangeUnit& box,
                                 const std::function<bool()>& placeCaretAtDrop);

}  // namespace vlk
