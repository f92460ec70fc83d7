#pragma once
// The looks of the numbering marks, numbering references and page references of a body, as
// the text export finds them on the fields: per link or reference number, the field's
// character attribute record and its four document font ids. The writers of the link records
// take the size code and the fonts of each entry from here.

#include <array>
#include <cstdint>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

struct LinkLooks {
    CTextAttrRecord attributes{};
    std::array<uint16_t, 4> fonts{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};  // document font ids, 0xFFFF none
};

class CLinkLooksList {
public:
    // Adds an entry under the key (an earlier one under the same key stays first): 1, or 0 when
    // the list cannot grow.
    [[nodiscard]] int32_t AddKeyedEntry(uint16_t key, const CTextAttrRecord& attributes,
                                        const std::array<uint16_t, 4>& fonts);
    // The first entry under the key: 1 with its looks, or 0.
    [[nodiscard]] int32_t FindKeyedEntry(uint16_t key, LinkLooks& out) const;
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        uint16_t key;
        LinkLooks looks;
    };
    std::vector<Entry> entries_;
};

}  // namespace vlk
