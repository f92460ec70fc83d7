/*
 * Rewrites a name in place with a spacing chosen by its length and the position of its separator,
 * each five-unit-or-shorter layout totalling five places.
 */
#include "control/convert/person_name.h"

namespace vlk {

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kWideSpace = u'\u3000';
constexpr size_t kPlaces = 5;

}  // namespace

void FormatPersonName(std::u16string& text, int mode) {
    const size_t n = text.size();
    if (n == 0) return;
    size_t f = text.find(kWideSpace);
    if (f == std::u16string::npos) f = text.find(kSpace);
    if (f == std::u16string::npos) {
        if (mode != person_name_mode::kJointName || n >= kPlaces) return;
        if (n == 1) {
            // Three wide spaces, half a place, the character and another half place make five.
            text = std::u16string(3, kWideSpace) + kSpace + text[0] + kSpace;
        } else {
            text.insert(0, kPlaces - n, kWideSpace);
        }
        return;
    }
    const std::u16string c = text;
    if (f == 1 && n == 3) {
        // The places add up as 0.5 + 1 + 1 + 1 + 1 + 0.5 = 5.
        text = {kSpace, c[0], kWideSpace, kWideSpace, c[2], kSpace};
    } else if (f == 1 && n == 4) {
        text = {kSpace, c[0], kSpace, kWideSpace, c[2], c[3]};
    } else if (f == 1 && n == 5) {
        text = {kSpace, c[0], kSpace, c[2], c[3], c[4]};
    } else if (f == 2 && n == 4) {
        text = {c[0], c[1], kWideSpace, kSpace, c[3], kSpace};
    } else if (f == 3 && n == 5) {
        text = {c[0], c[1], c[2], kSpace, c[4], kSpace};
    } else if (n == 5 && (f == 0 || f == 2 || f == 4)) {
        // Four characters need a whole place between them, so a narrow separator is widened.
        text[f] = kWideSpace;
    } else if (n > 5) {
        text.erase(f, 1);
    }
}

}  // namespace vlk
