#pragma once
// Building the look of a text item: its colours under the view's mark settings, its character
// or mark code, its font descriptor and the decoration words the decorator feeds.

#include <cstdint>
#include <optional>

#include "control/view/canvas/rir_text.h"
#include "control/view/decorations/deco_item.h"
#include "platform/text/font_description.h"

namespace vlk {

class CSmIFace;

// What a look depends on besides its item.
struct CLookEnvironment {
    uint32_t markFlags = 0;          // the current block's markFlags
    bool keepColour = false;         // keep the character colour without attribute marks
    bool vertical = false;           // the line runs vertically
    const CSmIFace* summary = nullptr;  // the document's summary interface; null none
    // While a summary is shown and greys out: the colour of the text it does not highlight.
    std::optional<uint32_t> summaryGrey;

    friend bool operator==(const CLookEnvironment&, const CLookEnvironment&) = default;
};

// markFlags bits the looks and the decorator read.
namespace look_mark {
inline constexpr uint32_t kAttributes = 0x40;          // character-attribute marks shown
inline constexpr uint32_t kMarkers = 0x10000000;       // marker lines of field and mark items shown
inline constexpr uint32_t kOverflow = 0x20000000;      // overflow lines and colours shown
}  // namespace look_mark

// The mark code of the edit-mark font a code is drawn with: U+3000 and 32 give 77, the control
// codes 9, 10 (69 when marked), 11, 12, 13, 16, 18 their marks; in a line whose breaks take
// their second form the break marks 65, 69 become 73 and 66, 67, 68 become 74, 75, 76. Empty
// for a code drawn as a character of its font (above 32, and 3 and 5) and for a code up to 32
// that has no mark.
std::optional<char16_t> MarkCodeOf(char16_t code, bool marked, bool breakSecondForm);
// Whether a code is drawn at all: as a character or as a mark.
bool IsDrawnCode(char16_t code);

// The edit-mark font's description (the text services make it once per process).
const plat::FontDescription& EditMarkDescription();

// Builds the look of a text item from its look source; empty when the item's code draws
// nothing.
std::optional<CCharLook> BuildCharLook(const CDecoItem& item, const CCharAttributes& source,
                                       const CLookEnvironment& environment);

// The looks of one line's items, built in their order. The item of a character drawn in its
// font takes the look of the item before with its own character and box when both share the
// look source, type, overflow and break-form flags and environment: nothing else of a look
// follows from the item.
class CLineLooks {
public:
    // The item's look, valid until the next Build; null when the item's code draws nothing.
    const CCharLook* Build(const CDecoItem& item, const CCharAttributes& source, const CLookEnvironment& environment);

private:
    struct Key {
        const CCharAttributes* source = nullptr;
        int16_t charType = 0;
        uint32_t flags = 0;
        CLookEnvironment environment;

        friend bool operator==(const Key&, const Key&) = default;
    };

    Key key_;
    std::optional<CCharLook> last_;  // the last look of a character drawn in its font, for key_
    std::optional<CCharLook> mark_;  // the last look of a mark
};

// The text object a look draws with: its font description turned by its angle, its size,
// alignment, direction, colours and outline.
CRirText LookText(const CCharLook& look);
// The same in the shadow colour, for the shadow drawn under the text.
CRirText ShadowText(const CCharLook& look);
// Where the shadow lies from the text: a sixteenth of the character height down and along,
// at least one unit.
plat::gfx::Point ShadowOffset(const CCharLook& look);

// The alignment word of an item's placement bytes: 24, 128 or 0 as the second byte is 0, 1 or
// another value, plus 96 when the first byte is 1.
int32_t PlacementAlignment(const uint8_t (&placement)[2]);

}  // namespace vlk
