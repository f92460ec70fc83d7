#pragma once
// An enumerator over copies of a list of values passed in from outside (an embedded control's
// event arguments): numbers, booleans, texts and objects; a by-reference value is copied as its
// plain type, and any other type enumerates as the empty value.

#include <cstddef>
#include <span>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "platform/com/connection_interfaces.h"

namespace kelto {

class CValueListEnumerator : public CMacroEnumerator {
public:
    explicit CValueListEnumerator(std::vector<plat::Variant> values, size_t position = 0)
        : values_(std::move(values)), position_(position) {}

    // A new enumerator over copies of `values` as a plain-interface value that owns its
    // reference; false (result unchanged) when memory runs out.
    [[nodiscard]] static bool StoreNew(std::span<const plat::Variant> values, CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override { position_ = 0; }
    [[nodiscard]] CMacroEnumerator* CloneEnumerator() override;

private:
    std::vector<plat::Variant> values_;
    size_t position_;
};

}  // namespace kelto
