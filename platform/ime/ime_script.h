#pragma once
// What tests set in the scripted input-method library and what they read back: properties,
// capability and query bits, school dictionaries, failing entries, the answer to mouse events,
// the compositions played to a window (as WM_IME_* messages posted to it), and the log of
// every library call.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ime/ime_library.h"

namespace plat::ime {

// One library call: its ordinal, its context (0 when it takes none) and its other arguments.
struct IvCall {
    int32_t ordinal = 0;
    Context context = 0;
    std::vector<int64_t> args;
    std::u16string text;  // a name or string argument

    bool operator==(const IvCall&) const = default;
};

// Forgets every context, association, setting and logged call.
void ResetIme();
// The calls made since the last take, oldest first (the latest few thousand); the log is
// emptied.
std::vector<IvCall> TakeIvCalls();

void SetCapability(int32_t value);
void SetQuery(uint32_t selector, uint32_t bits);
void SetProperty(int32_t property, int32_t value);
// A school dictionary the library has; `usable` decides what the check answers.
void AddSchoolDictionary(int32_t number, const std::u16string& name, bool usable);
// The number last selected on a context (-1 none) and the name last set for a number.
int32_t SelectedSchoolDictionary(Context context);
std::u16string SchoolDictionaryName(int32_t number);
// While set, the entry of this ordinal fails (setters -1, getters -1 or 0, no state change).
void SetFailing(int32_t ordinal, bool failing);
// What IvMouseEvent answers (0: handled).
void SetMouseEventResult(int32_t result);

// The font a context hands out and the two fonts last set on it.
void SetDefaultCompositionFont(const CompositionFont& font);
[[nodiscard]] bool GetSetCompositionFonts(Context context, CompositionFont& japanese, CompositionFont& roman);
// The candidate-window record last set on a context.
[[nodiscard]] bool GetSetCompositionWindow(Context context, CompositionWindow& window);
void SetAttributeStyles(const AttributeStyles& styles);

// The composition of the window's context: WM_IME_STARTCOMPOSITION; `record` stored and
// WM_IME_COMPOSITION with its flags (only the fields the flags name replace the stored ones:
// the unconfirmed text, attributes, cursor and change start; the result and its reading);
// WM_IME_ENDCOMPOSITION (the unconfirmed text is emptied, the last result kept). Each posts to
// the window; false when the window has no context or the post fails.
[[nodiscard]] bool PostStartComposition(win::WindowHandle window);
[[nodiscard]] bool PostComposition(win::WindowHandle window, const CompositionRecord& record);
[[nodiscard]] bool PostEndComposition(win::WindowHandle window);

}  // namespace plat::ime
