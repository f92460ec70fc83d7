#pragma once
// The hyphenation patterns of one language (libhyphen over a pattern file of /usr/share/hyphen):
// the places inside a word at which it may be broken at the end of a line.
//
// A word is UTF-16 text. Only words of letters are hyphenated; a word that holds anything else,
// or that is longer than kMaxHyphenatedWord units, has no break places. A hyphen the word
// already contains breaks it there: each part between hyphens is hyphenated on its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Longer words are not hyphenated (no English word comes near; the bound keeps the work per
// word small whatever the text holds).
inline constexpr size_t kMaxHyphenatedWord = 64;

// The pattern file used when a caller names none that is known.
inline constexpr std::string_view kEnglishHyphenationName = "en_US";

class HyphenationDictionary {
public:
    ~HyphenationDictionary();
    HyphenationDictionary(const HyphenationDictionary&) = delete;
    HyphenationDictionary& operator=(const HyphenationDictionary&) = delete;

    // The patterns of the language named as "en_US" or "en" (letters and '_' only; any other
    // name is refused, so that a name never reaches the file system as a path); null when the
    // name is refused or its file is missing or unreadable.
    [[nodiscard]] static std::unique_ptr<HyphenationDictionary> Open(std::string_view language);

    // The break places of the word in ascending order: place p means "after unit p" (1 to the
    // word's length - 1). A place directly after a hyphen of the word is included.
    std::vector<int32_t> BreakPlaces(std::u16string_view word) const;

private:
    struct Patterns;
    explicit HyphenationDictionary(Patterns* patterns);
    void PartPlaces(std::u16string_view part, int32_t offset, std::vector<int32_t>& places) const;

    Patterns* patterns_;
};

// True for a unit that belongs to a word: an ASCII or Latin-1/Latin Extended letter.
bool IsHyphenationLetter(char16_t unit);

}  // namespace plat
