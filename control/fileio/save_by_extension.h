#pragma once
// What the control's save of its document to a path asks, by the path's extension: the native
// extensions of versions 5 to 8 save through that version's converter, any other extension as
// text, and no path back into the document's own file (CDocFile::SavePathByExtension runs it).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vlk {

// What the file object's Save is asked.
struct ExtensionSave {
    std::optional<std::u16string_view> path;  // none: into the document's own file
    std::u16string_view converterName;        // empty: none named (the kept converter)
    int32_t formatCode = 0;                   // 90 by the name, 18 text, -2 into the own file
    uint32_t saveFlags = 0;
};

// The save for the path: "QKD", "QFW", "QBW" and "QAW" (in any case) name the converters of
// versions 8, 7, 6 and 5, any other extension the text converter; a path is saved as a copy
// unless replace is set.
[[nodiscard]] ExtensionSave ExtensionSaveFor(std::optional<std::u16string_view> path, bool replace);

}  // namespace vlk
