#pragma once
// A small probe for the in-text item at a position of one text store, bound to the document
// model; the field objects of the automation model use it.

#include <cstdint>

#include "control/textstore/area_object.h"

namespace vlk {

class CTextStore;
class ITextDocument;

class CItemProbe final : public CAreaObject {
public:
    explicit CItemProbe(ITextDocument& model) : model_(model) {}

    // Looks the store up by its identifier in the document's store table; false when unknown.
    [[nodiscard]] bool SetStore(uint16_t id);
    CTextStore* GetTextStore() const { return store_; }

    // Records the item that starts at pos (position, type and length), or no item (position
    // and type -1, length 1). 0 when pos is outside the store. A stored length that no item can
    // have is recorded as -1.
    [[nodiscard]] int32_t ProbeAt(int32_t pos);
    // The kind of the field item at the probed position, or -1.
    int32_t GetFieldKind();

    int32_t Position() const { return position_; }
    int32_t Type() const { return type_; }
    int32_t Length() const { return length_; }

private:
    ITextDocument& model_;
    CTextStore* store_ = nullptr;
    int32_t position_ = -1;
    int32_t type_ = -1;
    int32_t length_ = 0;
};

}  // namespace vlk
