// The hyphenation of arbitrary text: the input's bytes, two at a time, are UTF-16 units of a
// paragraph (any units: letters, hyphens, surrogates, controls). The break places of every word
// lie inside it in ascending order; the scanner's words, found one after another and at every
// place, lie inside the text, their segments add up to a place inside the word, and a pass
// moves on so that it ends.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/modules/hyphenation/hyphenation_dictionary.h"
#include "platform/modules/hyphenation/hyphenation_scanner.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr size_t kMaxUnits = 4096;

const plat::HyphenationDictionary& English() {
    static const auto* dictionary = plat::HyphenationDictionary::Open(plat::kEnglishHyphenationName).release();
    Check(dictionary != nullptr);
    return *dictionary;
}

// The current word lies in the text and its segments end inside it.
void CheckWord(const plat::HyphenationScanner& scanner, const std::u16string& text) {
    const std::u16string& key = scanner.Key();
    const int32_t place = scanner.KeyPlace();
    Check(place >= 0 && static_cast<size_t>(place) + key.size() <= text.size());
    Check(text.compare(static_cast<size_t>(place), key.size(), key) == 0);
    int32_t end = 0;
    for (int32_t i = 0; scanner.Segment(i) != 0; ++i) {
        Check(scanner.Segment(i) > 0);
        end += scanner.Segment(i);
    }
    Check(end > 0 && static_cast<size_t>(end) < key.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t at = 0; at + 1 < size && text.size() < kMaxUnits; at += 2) {
        text.push_back(static_cast<char16_t>(data[at] | (data[at + 1] << 8)));
    }
    const plat::HyphenationDictionary& dictionary = English();
    const std::vector<int32_t> places = dictionary.BreakPlaces(text);
    for (size_t k = 0; k < places.size(); ++k) {
        Check(places[k] > 0 && static_cast<size_t>(places[k]) < text.size());
        Check(k == 0 || places[k] > places[k - 1]);
    }

    plat::HyphenationScanner scanner(dictionary);
    scanner.SetCapitalsAllowed(size % 2 == 1);
    scanner.SetText(text);
    int32_t last = -1;
    size_t words = 0;
    while (scanner.FindNext()) {
        CheckWord(scanner, text);
        Check(scanner.KeyPlace() > last);
        last = scanner.KeyPlace();
        Check(++words <= text.size());
    }
    for (int32_t place = -1; place <= static_cast<int32_t>(text.size()) + 1; place += 7) {
        scanner.SetKeyPlace(place);
        if (scanner.FindAt()) CheckWord(scanner, text);
    }
    return 0;
}
