#pragma once
// An enumerator over a snapshot of a collection's items: it holds a reference to each item, so
// that changes to the collection during the enumeration neither invalidate nor disturb it.

#include <cstddef>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"

namespace kelto {

class CPartListEnumerator : public CMacroEnumerator {
public:
    explicit CPartListEnumerator(std::vector<plat::ComPtr<CDispatchPart>> items, size_t position = 0)
        : items_(std::move(items)), position_(position) {}

    // A new enumerator over `items` as a plain-interface value that owns its reference.
    static void StoreNew(std::vector<plat::ComPtr<CDispatchPart>> items, CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override { position_ = 0; }
    [[nodiscard]] CMacroEnumerator* CloneEnumerator() override { return new CPartListEnumerator(items_, position_); }

private:
    std::vector<plat::ComPtr<CDispatchPart>> items_;
    size_t position_;
};

}  // namespace kelto
