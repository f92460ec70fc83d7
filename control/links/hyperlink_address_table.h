#pragma once
// The link addresses for which hyperlinks were inserted into the document while it is in
// memory, each with a 32-bit status value. Not saved with the document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/shell/vireon_control.h"

namespace vlk {

struct HyperlinkAddress {
    int32_t value = 0;
    std::u16string address;
};

class CHyperlinkAddressTable {
public:
    CHyperlinkAddressTable() = default;
    virtual ~CHyperlinkAddressTable() = default;
    CHyperlinkAddressTable(const CHyperlinkAddressTable&) = delete;
    CHyperlinkAddressTable& operator=(const CHyperlinkAddressTable&) = delete;

    [[nodiscard]] int32_t Init(CVireonControl* control) {
        control_ = control;
        return 1;
    }
    void Reset() { entries_.clear(); }

    // Adds the address with status 0 unless it is known: 1, 0 when it cannot be added.
    int32_t Register(std::u16string_view address);
    // The status of a known address (1); an unknown one is added with 0 (1 when that worked).
    int32_t Lookup(std::u16string_view address, int32_t& value);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

private:
    const HyperlinkAddress* Find(std::u16string_view address) const;
    int32_t Add(std::u16string_view address, int32_t value);

    CVireonControl* control_ = nullptr;
    std::vector<HyperlinkAddress> entries_;
};

}  // namespace vlk
