#pragma once
// The numbering of fonts in stored text: each font has a 16-bit stored number, the same for the
// same face and emphasis every time. The low 12 bits name the face (below 800 a face of fixed
// pitch, from 800 one of variable pitch; 1-15 and 800-815 the standard fonts); bit 12 is bold,
// bit 13 italic. Other faces take a slot from a hash of their name, so a face keeps its number
// from one run to the next; only a face whose slot another face took first in this process
// moves on to a free one. 0 is never a number.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/text/font_description.h"
#include "platform/text/font_service.h"

namespace plat {

inline constexpr uint16_t kFirstProportionalFontSlot = 800;

// Whether a stored number names a face of variable pitch.
constexpr bool IsProportionalFontNumber(uint16_t number) { return (number & 0x0FFF) >= kFirstProportionalFontSlot; }

// Flag of a character code: a three-byte escape (second byte high, third low).
inline constexpr uint32_t kEscapedCharCode = 1;
// Font fields of a character state that name no font.
constexpr bool IsUnsetFontField(uint16_t field) { return field == 0 || field >= 0xFFFE; }

class FontNumbering {
public:
    // fonts gives the standard fonts and outlives the numbering; without it they come from the
    // current font service, looked up again whenever another service is current.
    explicit FontNumbering(const FontService* fonts = nullptr) : fonts_(fonts) {}
    FontNumbering(const FontNumbering&) = delete;
    FontNumbering& operator=(const FontNumbering&) = delete;

    // The description of standard font index; nullopt past the standard fonts or when the
    // font service has no face for it. Index 0 is the Japanese serif face, 1 the Japanese
    // sans-serif face, 2 the Roman face.
    std::optional<FontDescription> StandardFont(uint32_t index);
    // The stored number of a description: the one it carries from a stored entry (its further
    // word's low 16 bits), else that of its face and emphasis. 0 for a description without a
    // face name.
    uint16_t NumberOf(const FontDescription& description);
    // The description of a stored number that this numbering gave or a standard font's;
    // nullopt for any other.
    std::optional<FontDescription> DescriptionOf(uint16_t number);
    // The stored number that a character code takes under the four font fields of a character
    // state (Japanese, kana, Roman, digits; by the class of the character): the field of its
    // class, else the Japanese field, else standard font 0's number. flags: kEscapedCharCode.
    uint16_t NumberForChar(uint32_t code, uint32_t flags, std::span<const uint16_t, 4> fontFields);

private:
    struct Face {
        std::u16string name;
        bool proportional = false;
        bool operator==(const Face&) const = default;
    };

    // The standard faces, looked up once per font service. Lock held.
    const std::vector<std::optional<FontDescription>>& StandardFonts();
    // The face slot (low 12 bits) of a face, claimed for it when new. Lock held.
    uint16_t SlotOf(const Face& face);
    // The number of a description with a face name by its face and emphasis. Lock held.
    uint16_t NumberOfFace(const FontDescription& description);
    // Standard font 0's number (the first fixed slot when the service has no such face), kept
    // while the standard faces come from the same service. Takes the lock.
    uint16_t StandardNumber();

    const FontService* fonts_;
    std::mutex mutex_;
    const FontService* standardFrom_ = nullptr;  // the service the standard faces came from
    std::vector<std::optional<FontDescription>> standard_;
    std::optional<uint16_t> standardNumber_;  // StandardNumber's, once asked
    std::map<uint16_t, Face> slots_;                  // claimed slots of other faces
    std::map<uint16_t, FontDescription> described_;  // first description of each number given
};

// The numbering of the process, over the current font service.
FontNumbering& TheFontNumbering();

}  // namespace plat
