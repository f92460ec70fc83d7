#pragma once
// How the host wants an index table written: the order and the character-class category of the
// sort, the first-letter headings, and the look of the entry lines of each of the two index
// levels with the leader between an entry's text and its page numbers. The index table setup
// objects hold them as the host sets them, unchecked; they are not saved with the document.

#include <array>
#include <cstdint>
#include <string>

namespace vlk {

struct IndexLeaderFormat {
    int16_t kind = 0;
    int32_t color = 0;
    int16_t position = 2;
    int16_t optionCode = 0;
};

// The entry lines of one level.
struct IndexWordFormat {
    int16_t pageNumbers = 2;     // the page-number mode
    int16_t pageNumberSize = 1;  // how the page numbers are formatted
    int16_t leftMargin = 0;      // the gap before the page numbers, in hundredths
    std::u16string styleSheetName;
    IndexLeaderFormat leader;
};

// The headings that group the entries under their first letters. The kana and alphabet formats
// hold "%" and a base letter, which stands for the letter of the group.
struct IndexFirstLetterFormat {
    bool hasFirstLetter = true;
    int16_t arrangement = 1;  // 1 one heading per kana letter, any other value one per kana row
    std::u16string kanaFormat = u"%あ";
    std::u16string alphabetFormat = u"%Ａ";
    std::u16string numeralFormat = u"数字";
    std::u16string symbolFormat = u"記号";
    std::u16string otherCodeFormat = u"その他";
    std::u16string styleSheetName;
};

struct IndexTableSettings {
    static constexpr size_t kLevels = 2;

    int16_t sortOrder = 1;
    int16_t sortCategory = 1;
    int16_t page = 1;
    IndexFirstLetterFormat firstLetter;
    std::array<IndexWordFormat, kLevels> words;
};

}  // namespace vlk
