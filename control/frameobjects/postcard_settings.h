#pragma once
// The postcard settings file: where the postcard product keeps the postal-code boxes of every
// card kind ("vlhgk.ini" in the folder that HKEY_LOCAL_MACHINE
// "SOFTWARE\VizaRidire\Common\Setup\Folder", value "VuDave1Ravaz", names), and the table of boxes
// read from it. The file is an INI file in code page 932 with one section per card kind and 24
// keys a section; a value is four numbers (left, top, right, bottom in hundredths of a
// millimetre on the page) separated by commas. The file is read bounded and every value is
// checked: a missing key, an empty value or a box outside the page fails the whole table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

struct CPostcardBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CPostcardBoxTable {
public:
    // The largest settings file read; a longer one is refused unread.
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    // At most this many bytes of a value count.
    static constexpr size_t kMaxValueBytes = 99;
    // A box coordinate lies within this many hundredths of a millimetre (one metre).
    static constexpr int32_t kMaxCoordinate = 100000;

    // Every section and key of the file's text: true when each had a good value. False leaves
    // the table empty.
    [[nodiscard]] bool ReadSettings(std::string_view fileBytes);
    // The same from the settings file where the registry says it is; false without one.
    [[nodiscard]] bool ReadSettingsFile();

    size_t GetCount() const { return boxes_.size(); }
    // The box of card index, box set and 0-based digit; null outside the table.
    const CPostcardBox* GetBox(size_t cardIndex, size_t boxSet, size_t digit) const;

private:
    std::vector<CPostcardBox> boxes_;
};

// The settings file's local path; none when the registry names no folder (a missing key or
// value, a value that is no string, a folder that cannot be mapped).
std::optional<std::string> GetPostcardSettingsPath();

// The four numbers of a value: a comma ends a number, a digit adds to it and any other character
// counts as the digit 0; missing numbers are 0. None when a number grows past kMaxCoordinate.
std::optional<CPostcardBox> ParsePostcardBox(std::u16string_view value);

}  // namespace vlk
