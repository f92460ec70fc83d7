#pragma once
// Names of storage elements: validity and the case-blind key by which a storage finds them.

#include <string>
#include <string_view>

namespace plat {

inline constexpr size_t kMaxElementNameLength = 31;

// 1 to 31 UTF-16 units, no NUL, '/', '\\', ':' or '!', no unpaired surrogate.
bool IsValidElementName(std::u16string_view name);

// The upper-cased form under which names compare equal regardless of case.
std::u16string ElementNameKey(std::u16string_view name);

// Compound-file order of keys: shorter first, then by code unit.
struct ElementKeyOrder {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

}  // namespace plat
