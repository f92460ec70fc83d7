#pragma once
// The paste of plain text at the caret, which the transfer layer above the engine carries out:
// the units go into the text that holds the caret in one undo step, are laid out, and the caret
// stands after them. The edit root object reaches it through the site its maker installs.

#include <cstdint>
#include <string_view>

namespace vlk {

class CEditPublic;

class ITextPasteSite {
public:
    virtual ~ITextPasteSite() = default;
    // Pastes the units at the caret of the edit root object: 1, or the paste's refusal (-98
    // nothing to insert, -100 no text at the caret, -7 memory, or the place's refusal) with the
    // document as before.
    [[nodiscard]] virtual int32_t PasteText(CEditPublic& root, std::u16string_view units) = 0;
};

}  // namespace vlk
