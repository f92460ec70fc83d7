#pragma once
// What a paste takes from the clipboard or a drop: one format chosen out of what is offered, in
// a fixed order of preference (the system's native formats, RTF, then text; OLE objects), with
// the class of paste it makes; and the quick classification of the clipboard for a host's menus.

#include <cstdint>

#include "platform/com/ole_interfaces.h"

namespace vlk {

// The classes of paste.
inline constexpr int32_t kPasteClassNone = -1;
inline constexpr int32_t kPasteClassDocument = 0;  // document or text, read at the paste position
inline constexpr int32_t kPasteClassFrame = 1;     // frames
inline constexpr int32_t kPasteClassOleObject = 2;  // an OLE object in a new frame

// What the negotiation reads of the document.
struct PasteDocumentState {
    uint32_t stateFlags = 0;  // the document's state flags (masked with 0x20000003 here)
    int32_t sgmlMode = 0;     // 0 normal; 2 and 3 SGML modes
};

// Chooses a format from the dropped data object (null: the clipboard): 1 with the chosen
// description and class, 0 when nothing can be pasted. The class is -1 unless a format was
// chosen; `chosen` holds the last description tested.
[[nodiscard]] int32_t NegotiatePasteFormat(plat::IDataObject* dropped, const PasteDocumentState& state,
                                           plat::FormatEtc* chosen, int32_t* pasteClass);

// Whether the clipboard's object descriptor names one of the word processor's own document
// classes, which a paste does not embed.
[[nodiscard]] bool ClipboardHoldsOwnDocument();

// The clipboard at a glance: 0 empty, 1 other data (text, document), 2 block units, 3 a drawing of
// the graphics product, 4 a frame or an object.
[[nodiscard]] int32_t ClipDataCheck();

}  // namespace vlk
