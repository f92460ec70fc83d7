#pragma once
// The area objects that the page layout makes for the text of a layout object through the
// document model's area-object factory: an area context, a text accessor, and the row adjuster
// of the ruled-table fit checks. The caller owns what it gets; the pointers release it.

#include <memory>

#include "control/textstore/area_object.h"

namespace vlk {

class CALayoutManager;
class CKeisenRowAdjust;
class CTextAreaContext;
struct CAAreaKey;

struct AreaObjectRelease {
    void operator()(CAreaObject* object) const {
        if (object != nullptr) object->Release();
    }
};
using AreaObjectPtr = std::unique_ptr<CAreaObject, AreaObjectRelease>;
using AreaContextPtr = std::unique_ptr<CTextAreaContext, AreaObjectRelease>;
using RowAdjustPtr = std::unique_ptr<CKeisenRowAdjust, AreaObjectRelease>;

// Null when the document model cannot make one for the area.
AreaContextPtr CreateAreaContextFor(const CALayoutManager& manager, const CAAreaKey& area);
AreaObjectPtr CreateTextAccessorFor(const CALayoutManager& manager, const CAAreaKey& area);
RowAdjustPtr CreateRowAdjustFor(const CALayoutManager& manager, const CAAreaKey& area);

}  // namespace vlk
