/*
 * Loads the libhyphen patterns for a language name and turns the library's answers, one mark per
 * UTF-8 byte, into break places counted in UTF-16 units. Open checks the name, builds the path and
 * wraps the loaded patterns in an object that frees them. BreakPlaces refuses a word with foreign
 * units, cuts the rest at its hyphens and hands each part to PartPlaces, which lowers and encodes
 * it, asks the library and maps the marks back.
 */
#include "platform/modules/hyphenation/hyphenation_dictionary.h"

#include <hyphen.h>

#include <cstdlib>
#include <string>

namespace plat {

struct HyphenationDictionary::Patterns {
    HyphenDict* dict = nullptr;
};

namespace {

constexpr char kPatternFolder[] = "/usr/share/hyphen/hyph_";
constexpr char kPatternSuffix[] = ".dic";
constexpr size_t kMaxLanguageName = 16;
// The shortest parts the patterns may leave at either end of a word (the English files ask for
// the same; a file that asks for more wins).
constexpr int kLeftMin = 2;
constexpr int kRightMin = 3;

bool IsLanguageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLanguageName) return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '_') return false;
    }
    return true;
}

char16_t Lowered(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + 0x20);
    // Latin-1 capitals lie 0x20 below their small forms, so 0xC0 becomes 0xE0; 0xD7 is the
    // multiplication sign. Letters from 0x100 up pass unchanged.
    if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7) return static_cast<char16_t>(unit + 0x20);
    return unit;
}

// Appends the unit as UTF-8 (every letter is below U+0800).
void AppendUtf8(char16_t unit, std::string& out) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else {
        // Two bytes carry 5 and 6 bits: 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

}  // namespace

bool IsHyphenationLetter(char16_t unit) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) return true;
    return unit >= 0xC0 && unit <= 0x24F && unit != 0xD7 && unit != 0xF7;
}

HyphenationDictionary::HyphenationDictionary(Patterns* patterns) : patterns_(patterns) {}

HyphenationDictionary::~HyphenationDictionary() {
    // Open builds an object only around patterns that loaded, so patterns_ and its dict are both
    // set here.
    hnj_hyphen_free(patterns_->dict);
    delete patterns_;
}

std::unique_ptr<HyphenationDictionary> HyphenationDictionary::Open(std::string_view language) {
    if (!IsLanguageName(language)) return nullptr;
    const std::string path = std::string(kPatternFolder) + std::string(language) + kPatternSuffix;
    HyphenDict* dict = hnj_hyphen_load(path.c_str());
    if (!dict) return nullptr;
    return std::unique_ptr<HyphenationDictionary>(new HyphenationDictionary(new Patterns{dict}));
}

std::vector<int32_t> HyphenationDictionary::BreakPlaces(std::u16string_view word) const {
    std::vector<int32_t> places;
    if (word.empty() || word.size() > kMaxHyphenatedWord) return places;
    for (const char16_t unit : word) {
        if (!IsHyphenationLetter(unit) && unit != u'-') return {};
    }
    size_t start = 0;
    // A word that ends in a hyphen comes round once more with start equal to its size; that last
    // part is empty and adds nothing.
    while (start <= word.size()) {
        size_t end = word.find(u'-', start);
        if (end == std::u16string_view::npos) end = word.size();
        // The part's places go in before the break behind its hyphen, which keeps the list
        // ascending: "well-known" gives those of "well", then 5, then those of "known" counted
        // from 5.
        PartPlaces(word.substr(start, end - start), static_cast<int32_t>(start), places);
        // A break after the hyphen, when letters follow it.
        if (end + 1 < word.size() && end > 0) places.push_back(static_cast<int32_t>(end + 1));
        start = end + 1;
    }
    return places;
}

void HyphenationDictionary::PartPlaces(std::u16string_view part, int32_t offset, std::vector<int32_t>& places) const {
    if (part.size() < static_cast<size_t>(kLeftMin + kRightMin)) return;
    std::string bytes;
    // lastUnit[i]: the place (units of the part) that ends with byte i, 0 inside a character.
    std::vector<int32_t> placeAfterByte;
    for (size_t i = 0; i < part.size(); ++i) {
        AppendUtf8(Lowered(part[i]), bytes);
        // The new bytes are filled with 0 and only the last gets the place: a first letter of two
        // bytes gives {0, 1}.
        placeAfterByte.resize(bytes.size(), 0);
        placeAfterByte.back() = static_cast<int32_t>(i + 1);
    }
    // libhyphen wants five bytes of room beyond the word in this buffer.
    std::vector<char> hyphens(bytes.size() + 5, '0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int failed = hnj_hyphen_hyphenate3(patterns_->dict, bytes.data(), static_cast<int>(bytes.size()), hyphens.data(),
                                             nullptr, &rep, &pos, &cut, kLeftMin, kRightMin, kLeftMin, kRightMin);
    // The library allocates these arrays, so they are freed before the result is tested; a failed
    // call would leak them otherwise.
    if (rep) {
        for (size_t i = 0; i < bytes.size(); ++i) std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    if (failed) return;
    const int32_t partLength = static_cast<int32_t>(part.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int32_t place = placeAfterByte[i];
        // Odd numbers mark a break; places at either end of the part are no breaks.
        if ((hyphens[i] & 1) && place > 0 && place < partLength) places.push_back(offset + place);
    }
}

}  // namespace plat
