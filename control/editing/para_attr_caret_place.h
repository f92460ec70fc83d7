#pragma once
// Keeps the caret on its character across a paragraph command at the caret: those commands
// write entries only at the start of the caret's group, before it, so its distance from the
// text's end stays.

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

class CParaCaretPlace {
public:
    CParaCaretPlace(CParaCursor& cursor, CEditCaret& caret)
        : caret_(caret), distance_(Length(cursor) - caret.GetCharIndex()) {}
    void Restore(CParaCursor& cursor) {
        const int32_t index = Length(cursor) - distance_;
        // A place the caret cannot take leaves it where it is.
        if (index != caret_.GetCharIndex()) static_cast<void>(caret_.MoveToCharIndexQuiet(index));
    }

private:
    static int32_t Length(CParaCursor& cursor) {
        CTextAccessor* text = cursor.GetTextAccessor();
        return text != nullptr ? text->GetLength() : 0;
    }

    CEditCaret& caret_;
    int32_t distance_;
};

}  // namespace vlk
