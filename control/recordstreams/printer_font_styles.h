#pragma once
// The four printer fonts that stored text can select, kept as text styles named "ﾌﾟﾘﾝﾀﾌｫﾝﾄ1"
// to "ﾌﾟﾘﾝﾀﾌｫﾝﾄ4". One pass caches their style-sheet ids.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vlk {

class CLayoutStyleSheet;

class CPrinterFontStyles {
public:
    static constexpr int32_t kCount = 4;

    // The name of printer font n (1-4).
    static std::u16string StyleName(int32_t n);

    // The id of the style of printer font n (1-4), found by name or made (unset, kind 1):
    // false for another n or when it cannot be made.
    [[nodiscard]] bool PrinterFontStyle(CLayoutStyleSheet& sheet, int32_t n, uint16_t* outId);
    // The printer font (1-4) whose style has this id, 0 for none. The styles that exist are
    // looked up at the first call of a pass.
    int32_t PrinterFontNumber(const CLayoutStyleSheet& sheet, uint16_t id);
    // Forgets what was cached (a new pass).
    void Clear();

private:
    std::array<int32_t, kCount> ids_ = {-1, -1, -1, -1};
    std::optional<std::vector<std::pair<int32_t, uint16_t>>> existing_;
};

}  // namespace vlk
