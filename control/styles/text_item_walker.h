#pragma once
// A cursor over the in-text items of one text store: it steps from item to item and removes
// the item under it. Removing a field turns it into plain text: the field item and the
// parameters whose text is not shown go, the texts of the shown parameters stay in place as
// ordinary characters. The header and footer expansion of the import helpers uses it.
//
// The cursor stands on an item only when the item can be measured: an item whose stored
// lengths cannot be right, or a field whose parameters cannot be measured, is not an item to
// the walker, so it never steps or deletes by a damaged length.

#include <cstdint>
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

class CTextStore;

class CTextItemWalker {
public:
    // The control gives the document that the field accessor works in; both are borrowed.
    explicit CTextItemWalker(CVireonControl* control);
    ~CTextItemWalker();
    CTextItemWalker(const CTextItemWalker&) = delete;
    CTextItemWalker& operator=(const CTextItemWalker&) = delete;

    // Walks `store` (borrowed) from position 0. Returns 1; 0 for a null store, which leaves the
    // walker as it was.
    [[nodiscard]] int32_t Attach(CTextStore* store);
    // Moves to `position`; 0 without a store or when the position lies outside 0 .. count - 1
    // (the end-of-text unit is the last place the cursor can stand on).
    [[nodiscard]] int32_t Seek(int32_t position);
    // Moves to the first item starting at or after the position (the current one when the
    // cursor stands on an item) and returns 1; 0 with the cursor unchanged when there is none.
    [[nodiscard]] int32_t NextItem();
    // Removes the item under the cursor: a field becomes the texts of its shown parameters,
    // any other item is deleted whole (a parameter item with its text and end mark). The cursor
    // stays and examines what now stands there, so the walk goes on through the shown texts and
    // the fields nested in them. Returns 1; 0 when the cursor is not on an item or the store
    // deleted fewer units than asked (the cursor then describes what is left).
    [[nodiscard]] int32_t DeleteItem();

    CTextStore* GetStore() const { return store_; }
    int32_t GetPosition() const { return position_; }
    bool IsAtItem() const { return atItem_; }
    // The units the removal of the current item takes first (the whole code of a field: its
    // item and parameters); -1 when not at an item.
    int32_t GetItemLength() const { return itemLength_; }
    // The type unit of the current item (0 field, 1 parameter, 16, 32, 48 ...); -1 when not at
    // an item.
    int32_t GetItemType() const { return itemType_; }

private:
    struct ItemSpan {
        int32_t type = -1;
        int32_t length = -1;
    };

    // The measurable item that starts at pos; type and length -1 when there is none.
    ItemSpan MeasureItemAt(int32_t pos);
    // Reads the item at the position into the cursor's state.
    void Examine();
    CTextFieldAccess& FieldAccess();
    // Deletes n units at pos; false unless all n went.
    [[nodiscard]] bool DeleteUnits(int32_t pos, int32_t n);
    // Turns the field at the position into the texts of its shown parameters; false when a
    // deletion falls short.
    [[nodiscard]] bool UnwrapField();

    CVireonControl* control_;
    std::unique_ptr<CTextFieldAccess> fieldAccess_;
    CTextStore* store_ = nullptr;
    int32_t position_ = 0;
    bool atItem_ = false;
    int32_t itemLength_ = -1;
    int32_t itemType_ = -1;
};

}  // namespace vlk
