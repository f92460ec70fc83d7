#pragma once
// The transfer of a selection dragged with the mouse: the data the drag carries (what a copy to
// the clipboard would offer) and the paste of dropped data at the caret.

#include <cstdint>

#include "control/editing/drag_data_site.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

class CEditPublic;

// The edit root object's drag data site: the range rendered into a data source without touching
// the document or the clipboard.
[[nodiscard]] IDragDataSite& RangeDragData();

// Whether dropped data offers what a drop pastes: the document object or text.
[[nodiscard]] bool CanPasteDroppedData(plat::IDataObject* data);
// Pastes dropped data at the caret in one undo step: the document object when offered, else its
// text. The transfer status: 1, or the paste's code with the document as before (-100 when
// nothing pastable is offered).
[[nodiscard]] int32_t PasteDroppedData(CEditPublic& root, plat::IDataObject* data);

}  // namespace vlk
