#pragma once
// The words of one paragraph text that can be hyphenated, found one after another or at a place,
// each with its break places from a hyphenation dictionary. Places in the text count UTF-16
// units from 0.
//
// A word is a run of letters (IsHyphenationLetter) and inner hyphens. A word counts only when it
// has at least one break place; words written wholly in capitals count only when capitals are
// allowed (an acronym is not broken unless asked). Finding the next word walks the text once
// from where the last search ended, so a pass over a paragraph is linear in its length.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/hyphenation/hyphenation_dictionary.h"

namespace plat {

class HyphenationScanner {
public:
    explicit HyphenationScanner(const HyphenationDictionary& dictionary) : dictionary_(dictionary) {}

    // A new text: no current word, the next search starts at 0.
    void SetText(std::u16string_view text);
    // The place a word was found at, or that the caller put; a put moves the next search there.
    int32_t KeyPlace() const { return keyPlace_; }
    void SetKeyPlace(int32_t place);
    void SetCapitalsAllowed(bool allowed) { capitalsAllowed_ = allowed; }

    // The next word that starts at or after the search place (a word the place falls inside is
    // passed over); true when one was found, which Key, KeyPlace and Segment then describe.
    bool FindNext();
    // The word around the key place (or ending just before it); true when it counts.
    bool FindAt();

    const std::u16string& Key() const { return key_; }
    // The length of segment `index` of the current word (the units up to its first break, then
    // between breaks); 0 past the last break and for a negative index.
    int32_t Segment(int32_t index) const;

private:
    bool IsWordUnit(size_t place) const;
    // The word from `start` to its end: true when it counts, making it the current word.
    bool TakeWord(size_t start, size_t& end);

    const HyphenationDictionary& dictionary_;
    std::u16string text_;
    std::u16string key_;
    std::vector<int32_t> places_;
    int32_t keyPlace_ = 0;
    size_t searchFrom_ = 0;
    bool capitalsAllowed_ = false;
};

}  // namespace plat
