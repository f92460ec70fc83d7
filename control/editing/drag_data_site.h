#pragma once
// The data a drag of a selection carries. The transfer code lies above the engine and implements
// this; the edit root object reaches it through CEditPublic::DragData. With none installed no
// selection can be dragged.

#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

class IDragDataSite {
public:
    virtual ~IDragDataSite() = default;
    // The range's transfer document (a box's as a block) and text forms in a data source; null
    // when the range cannot be copied (a refused transfer, memory).
    [[nodiscard]] virtual plat::ComPtr<plat::IDataObject> MakeRangeData(CEditPublic& root,
                                                                         const CRangeUnit& unit) = 0;
};

}  // namespace vlk
