#pragma once
// The handler of memo fields (kind 70): inserts one at a position, and reads and changes the
// memo field that a position stands for (the one whose caption holds it, starts there or ends
// right before it).

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fieldhandlers/memo_field.h"
#include "control/fields/field_handler.h"

namespace vlk {

class CMemoFieldHandler final : public CFieldHandler {
public:
    // Bits of SetMemo's mask.
    static constexpr uint32_t kSetCaption = 1u << 0;
    static constexpr uint32_t kSetKindName = 1u << 1;
    static constexpr uint32_t kSetValue = 1u << 2;

    // At the position, which the handler copies.
    CMemoFieldHandler(CEditPublic& edit, const CTextPos& position);

    // CheckInsertAt at the position: 0, else the refusal code.
    int32_t Check() override;
    // A memo field with the caption as its result, the kind name and the value, at the
    // position, with the caret's input attributes. 1 on success; 0 when Check refuses (its code
    // then in GetRefusal), the position cannot be had, memory runs out or the value is too
    // long for a field; nothing changes then.
    [[nodiscard]] int32_t Insert(const CMemoFieldSettings& memo);
    // The refusal of the last Insert; 0 when it was not refused.
    int32_t GetRefusal() const { return refusal_; }

    // Reads the memo field at the position: 1, or 0 with out cleared when there is none or its
    // data is damaged (a byte count larger than its block).
    [[nodiscard]] int32_t GetMemo(CMemoFieldSettings& out);
    // Writes the members of the mask into the memo field at the position: 1 when anything was
    // written; 0 when there is no memo field there, its data is damaged or the text refused.
    [[nodiscard]] int32_t SetMemo(const CMemoFieldSettings& memo, uint32_t mask);

private:
    // The start of the memo field at the position, the cursor attached; -1 when none.
    int32_t FindMemoField();

    CTextPos position_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
