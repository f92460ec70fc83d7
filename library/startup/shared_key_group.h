#pragma once
// A group of settings that the maker's products share under the common key, read and written as
// a whole key. The library keeps the last values it read or wrote for the run; a setter merges
// into those values, not into what the key holds now.

#include <string_view>

#include "common/macro_value.h"

namespace klib {

class CSharedKeyGroup {
public:
    // Writes the group's defaults to the key of the path, replacing every value there.
    using DefaultsWriter = void (*)(std::u16string_view path);

    CSharedKeyGroup(std::u16string_view key, DefaultsWriter writeDefaults) : key_(key), writeDefaults_(writeDefaults) {}

    // The values as the key holds them (the defaults written first when the key cannot be read or
    // holds nothing); the cache takes a copy.
    void Read(kelto::CMacroValue& values);
    // The given values replace the cached ones of the same name (the host's "ArraySrcOR"), the
    // others stay; the key then holds exactly the merged values. Before any read the cache is
    // empty and the key receives only the given values.
    void Merge(const kelto::CMacroValue& given);
    void WriteDefaults(std::u16string_view path) const { writeDefaults_(path); }

private:
    std::u16string_view key_;
    DefaultsWriter writeDefaults_;
    kelto::CMacroValue cache_;
};

}  // namespace klib
