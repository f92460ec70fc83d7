#pragma once
// A small probe for the in-text item at a position of one text store, bound to the document
// model; the field objects of the automation model use it.

#include <cstdint>

#include "control/textstore/area_object.h"

namespace vlk {

class CDocumentModel;
class CTextStore;

class CItemProbe final : public CAreaObject {
public:
    explicit CItemProbe(CDocumentModel& model) : model_(model) {}

    // Looks the store up by its identifier in the document's store table; false when unknown.
    bool SetStore(uint16_t id);
    CTextStore* GetTextStore() const { return store_; }

private:
    CDocumentModel& model_;
    CTextStore* store_ = nullptr;
};

}  // namespace vlk
