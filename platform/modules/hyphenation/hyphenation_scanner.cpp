/*
 * Cuts a stored text into words and keeps as the current word one that the dictionary can break.
 * FindNext and FindAt each settle where a word starts and leave the rest to TakeWord, which
 * replaces the key, its place and its breaks only when it accepts the word. A failed search
 * therefore leaves the previous word standing until SetText clears it.
 */
#include "platform/modules/hyphenation/hyphenation_scanner.h"

namespace plat {
namespace {

bool IsCapital(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7);
}

}  // namespace

void HyphenationScanner::SetText(std::u16string_view text) {
    text_.assign(text);
    key_.clear();
    places_.clear();
    keyPlace_ = 0;
    searchFrom_ = 0;
}

void HyphenationScanner::SetKeyPlace(int32_t place) {
    keyPlace_ = place;
    // A negative place is kept as the key place, which FindAt refuses, while the next search
    // starts at 0.
    searchFrom_ = place < 0 ? 0 : static_cast<size_t>(place);
}

bool HyphenationScanner::IsWordUnit(size_t place) const {
    if (place >= text_.size()) return false;
    const char16_t unit = text_[place];
    if (IsHyphenationLetter(unit)) return true;
    // A hyphen belongs to the word only between two letters.
    return unit == u'-' && place > 0 && place + 1 < text_.size() && IsHyphenationLetter(text_[place - 1]) &&
           IsHyphenationLetter(text_[place + 1]);
}

bool HyphenationScanner::TakeWord(size_t start, size_t& end) {
    end = start;
    while (IsWordUnit(end)) ++end;
    const std::u16string_view word(text_.data() + start, end - start);
    bool allCapitals = true;
    for (const char16_t unit : word) {
        // Hyphens do not count, so "X-RAY" is all capitals; letters from 0x100 up are never taken
        // for capitals.
        if (IsHyphenationLetter(unit) && !IsCapital(unit)) allCapitals = false;
    }
    if (allCapitals && !capitalsAllowed_) return false;
    std::vector<int32_t> places = dictionary_.BreakPlaces(word);
    if (places.empty()) return false;
    key_.assign(word);
    places_ = std::move(places);
    keyPlace_ = static_cast<int32_t>(start);
    return true;
}

bool HyphenationScanner::FindNext() {
    size_t place = searchFrom_;
    // A place inside a word: that word is not the next one.
    while (place > 0 && IsWordUnit(place) && IsWordUnit(place - 1)) ++place;
    while (place < text_.size()) {
        if (!IsWordUnit(place)) {
            ++place;
            continue;
        }
        size_t end = place;
        const bool found = TakeWord(place, end);
        // Set for refused words too, so that the next search does not test them again.
        searchFrom_ = end;
        if (found) return true;
        place = end;
    }
    searchFrom_ = text_.size();
    return false;
}

bool HyphenationScanner::FindAt() {
    if (keyPlace_ < 0 || static_cast<size_t>(keyPlace_) > text_.size()) return false;
    size_t place = static_cast<size_t>(keyPlace_);
    // A place just behind a word's last letter still means that word, hence the step back by one.
    if (!IsWordUnit(place)) {
        if (place == 0 || !IsWordUnit(place - 1)) return false;
        --place;
    }
    while (place > 0 && IsWordUnit(place - 1)) --place;
    size_t end = place;
    if (!TakeWord(place, end)) return false;
    searchFrom_ = end;
    return true;
}

int32_t HyphenationScanner::Segment(int32_t index) const {
    // With places {2, 6} the segments are 2, 4 and then 0; the units after the last break are not
    // reported.
    if (index < 0 || static_cast<size_t>(index) >= places_.size()) return 0;
    const int32_t previous = index == 0 ? 0 : places_[static_cast<size_t>(index) - 1];
    return places_[static_cast<size_t>(index)] - previous;
}

}  // namespace plat
