#pragma once
// Texts that fields of a text show in place of their stored results, for display only: the
// stored text, and with it every position the undo journal replays, stays as it is.

#include <cstdint>
#include <string_view>

namespace vlk {

class IFieldDisplayTexts {
public:
    // The text the field at `field` shows instead of its result; false when it shows its result.
    // The view stays valid until the holder's next change.
    [[nodiscard]] virtual bool DisplayTextOf(int32_t field, std::u16string_view& text) const = 0;

protected:
    ~IFieldDisplayTexts() = default;
};

}  // namespace vlk
