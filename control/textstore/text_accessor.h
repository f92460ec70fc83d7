#pragma once
// A text accessor: reaches the text of an area by its descriptor and finds the area's store
// again whenever asked, since the store behind an area can change when the document is
// reloaded or the area is rebuilt.

#include <cstdint>

#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"

namespace vlk {

class CDocumentModel;
class CTextStore;

class CTextAccessor : public CAreaObject {
public:
    CTextAccessor(CDocumentModel& model, const AreaDescriptor& area) : model_(model), area_(area) {}

    // Finds the area's store through the document model; false when it is gone.
    bool Resolve();

    const AreaDescriptor& GetAreaDescriptor() const { return area_; }
    CTextStore* GetTextStore() const { return store_; }

private:
    CDocumentModel& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
};

// The accessor the factory hands out for the body, footnote, decoration and layout-box texts.
class CStoreTextAccessor final : public CTextAccessor {
public:
    using CTextAccessor::CTextAccessor;
};

}  // namespace vlk
