#pragma once
// The binding of code outside the text store to one area's text: the store, the area
// descriptor that names it and the document model that resolves the descriptor again when the
// store behind the area changes.

#include "control/textstore/area_descriptor.h"

namespace vlk {

class CTextStore;
class ITextDocument;

class CTextStoreBinding {
public:
    CTextStoreBinding(ITextDocument& model, const AreaDescriptor& area) : model_(model), area_(area) {}

    // Resolves the store from the descriptor; false (keeping the old store) when it is gone.
    [[nodiscard]] bool Rebind();

    CTextStore* GetStore() const { return store_; }
    const AreaDescriptor& GetArea() const { return area_; }
    ITextDocument& GetModel() const { return model_; }

private:
    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
};

}  // namespace vlk
