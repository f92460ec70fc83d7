#pragma once
// What a walk over a text reads of its characters' resolved formats, each against the base
// format of the text's area: the sizes, the emphasis the fonts draw, the decorations and three
// paragraph values. The area contexts that resolve them lie above the text store; the document's
// area-object factory makes the reader over them (area_object_type::kCharLookReader).

#include <array>
#include <cstdint>

#include "control/textstore/area_object.h"

namespace vlk {

struct CharLook {
    std::array<int32_t, 3> sizes{};         // character size, horizontal and vertical ratio
    bool bold = false;                      // the character's font draws bold
    bool italic = false;
    std::array<int32_t, 11> decorations{};  // the decoration record, word by word
    std::array<int32_t, 3> paragraph{};     // space above, space below, alignment
};

class CCharLookReader : public CAreaObject {
public:
    // The area's base format: no paragraph, no character of its own.
    virtual CharLook BaseLook() = 0;
    // The paragraph that governs pos becomes current.
    virtual void LoadParagraph(int32_t pos) = 0;
    // The character at pos, in the current paragraph (walks forward are cheapest).
    virtual CharLook LookAt(int32_t pos) = 0;
    // A page-style change met in the text (a range item of kind 16): the characters after it
    // take the page style `id` (0 or -1: the document's page layout) as their page level; the
    // base format keeps the document's.
    virtual void UsePageStyle(int32_t id) = 0;
};

}  // namespace vlk
