#pragma once
// The places of the hyperlink history as the current window sees them: the window's browse
// context, its document's name and title, the cursor position kept with each place and put back
// when the place is reached again, the move to a place of the document already shown, and the
// toolbox's hyperlink bar and buttons afterwards.

#include <cstdint>
#include <string>

namespace klib {

// The current window's `xvlBrowseContext`; 0 without a window or that member.
int32_t CurrentBrowseContext();
// The application's window handle, read on first need and kept.
intptr_t HyperlinkWindowHandle();

struct DocumentNameAndTitle {
    std::u16string name;
    std::u16string title;
};
// The current document's full name and title (no title for a document of the companion
// application); empty without a window.
DocumentNameAndTitle CurrentDocumentNameAndTitle();
// True when the current window's document is the current place of the context.
bool IsCurrentDocumentPlace(int32_t context);

// The cursor of the current document stored with (put back from) the context's current place.
void SavePlace(int32_t context);
void RestorePlace(int32_t context);
// The current window takes the context; its old context goes when the window's document was
// that context's current place.
void AdoptBrowseContext(int32_t context);
// True for an empty mark or a mark of the current document.
bool IsMarkAvailable(const std::u16string& mark);
// The toolbox's hyperlink bar shown and its controls bound again.
void ShowHyperlinkToolbox();

inline constexpr int32_t kJumpForward = 2;
inline constexpr int32_t kJumpBack = 3;
// A move forward or back to a place of the document already shown.
void JumpInHistory(int32_t context, const std::u16string& mark, int32_t kind);

// Whether the toolbox's back and forward buttons can move in the current window's context.
struct HyperlinkMoves {
    bool back = false;
    bool forward = false;
};
HyperlinkMoves CurrentHyperlinkMoves();

// Back to the state as loaded (the library object's end): the kept window handle and the
// hyperlink library.
void ClearHyperlinkState();

}  // namespace klib
