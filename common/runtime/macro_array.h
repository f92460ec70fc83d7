#pragma once
// Arrays of the automation runtime (the payload of code-19 values): elements addressed by an
// integer index or by a string key, each a CMacroValue that the array owns. A multi-index access
// array(i1, ..., in) walks nested arrays, one index per level. What is stored is an owned copy
// (runtime::CopyOwned): an element never borrows from a value that may go before the array.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "common/macro_value.h"

namespace kelto {

class MacroArray {
public:
    using Key = std::variant<int32_t, std::u16string>;

    MacroArray() = default;
    MacroArray(const MacroArray&) = delete;
    MacroArray& operator=(const MacroArray&) = delete;

    uint32_t Count() const { return static_cast<uint32_t>(elements_.size()); }
    // A deep copy: every element an owned copy.
    std::unique_ptr<MacroArray> Clone() const;
    // Replaces the contents by a deep copy of `source`.
    void CopyFrom(const MacroArray& source);

    // The element, or null.
    CMacroValue* Find(const Key& key);
    const CMacroValue* Find(const Key& key) const;
    // The element, created empty when absent.
    CMacroValue& Slot(const Key& key);

    // Calls visit(key, element) for every element, in key order (integers before strings).
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& [key, element] : elements_) visit(key, *element);
    }

    // The key an index value stands for: a string gives a string key, anything else its
    // conversion to a 32-bit integer (raising the runtime's conversion errors).
    static Key KeyOf(const CMacroValue& index);

    // array(indices) = value: absent or empty inner levels become arrays (any other inner value
    // raises the type-mismatch error); the element receives an owned copy of `value` (of what it
    // refers to, for a reference), its old payload released.
    void Store(std::span<const CMacroValue> indices, const CMacroValue& value);
    // `out` (released first) receives a copy of array(indices); raises the missing-element error
    // when an element or an inner array is absent.
    void Read(std::span<const CMacroValue> indices, CMacroValue* out) const;

private:
    std::map<Key, std::unique_ptr<CMacroValue>> elements_;
};

}  // namespace kelto
