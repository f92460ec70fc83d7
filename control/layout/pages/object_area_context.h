#pragma once
// The area objects that the page layout makes for the text of a layout object through the
// document model's area-object factory: an area context, a text accessor, the row adjuster
// of the ruled-table fit checks, and the search over the document's ruled-line objects. The caller owns what it gets; the pointers release it.

#include <memory>

#include "control/textstore/area_object.h"

namespace vlk {

class CALayoutManager;
class CKeisenRowAdjust;
class CKeisenSearch;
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
using KeisenSearchPtr = std::unique_ptr<CKeisenSearch, AreaObjectRelease>;

// Null when the document model cannot make one for the area.
AreaContextPtr CreateAreaContextFor(const CALayoutManager& manager, const CAAreaKey& area);
AreaObjectPtr CreateTextAccessorFor(const CALayoutManager& manager, const CAAreaKey& area);
RowAdjustPtr CreateRowAdjustFor(const CALayoutManager& manager, const CAAreaKey& area);
// The search is not tied to an area: it is asked with a text id.
KeisenSearchPtr CreateKeisenSearch(const CALayoutManager& manager);

}  // namespace vlk
