#pragma once
// The input language that the text library was last told of. Fonts, widths and code-page
// conversions here do not depend on it; the control passes on each change that its window hears
// of, with the message's two values, and a reader may ask for the latest one. It belongs to the
// user-interface thread.

#include <cstdint>

namespace plat {

struct InputLanguage {
    uintptr_t characterSet = 0;  // the character set of the new language
    intptr_t layout = 0;         // the new keyboard layout
    bool operator==(const InputLanguage&) const = default;
};

void SetInputLanguage(InputLanguage language);
// What SetInputLanguage gave last; both values 0 before any change.
InputLanguage GetInputLanguage();

}  // namespace plat
