#pragma once
// What a finished make gesture hands the ruled-line manager when it draws, erases, replaces or
// restyles the document's ruled-line objects: the gesture's kind and mode, its positions on the
// ruled-line grid, the attributes and shape switches of the new object and, for a gesture that
// started on a picked object, that object's index, looks and shape word. The make operation
// fills it (the table engine, above this library); the manager only reads it.

#include <cstdint>

#include "control/keisen/keisen_edit_site.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

struct KeisenObjectGesture {
    // Operation kinds that work on the objects, and the modes that act on them.
    static constexpr int32_t kKindBraces = 3;
    static constexpr int32_t kKindLines = 4;
    static constexpr int32_t kKindChange = 5;
    static constexpr int32_t kModeDraw = 1;
    static constexpr int32_t kModeErase = 2;
    static constexpr int32_t kModeReplace = 4;       // the picked object goes, the new one comes
    static constexpr int32_t kModePickedLooks = 5;   // a new object with the picked one's looks

    int32_t Kind = 0;  // operation kind 1-7
    int32_t Mode = 0;  // the operation's current mode
    KeisenTextPos Start;
    // The end; for a brace picked in change mode, aligned to the start.
    KeisenTextPos End;
    // A brace whose aligned end lies on the start's row.
    bool HorizontalBrace = false;
    // The tip of a brace with a free tip.
    KeisenTextPos Tip;
    KeisenLineAttributes Looks;
    bool StartArrow = false;
    bool EndArrow = false;
    int32_t BraceType = 0;
    // Which attributes a change (kind 5, draw mode) sets.
    bool ChangeStyle = false;
    bool ChangeColor = false;
    // The picked object: its list index, looks and the second word of its shape block (byte 0
    // the direction or orientation, byte 1 the start arrow or brace type, byte 2 the end arrow).
    int32_t PickedIndex = -1;
    KeisenLineAttributes PickedLooks;
    uint32_t PickedShapeWord = 0;
};

}  // namespace vlk
