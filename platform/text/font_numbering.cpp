/*
 * Gives fonts 16-bit numbers for stored text and finds the font for a number again. A number is a
 * 12-bit face slot plus bold and italic bits; standard fonts have reserved slots, and other faces
 * get one by hashing their name. The claimed slots, the first description given for each number
 * and the standard fonts are shared state under one mutex. Public methods take the lock and
 * private helpers expect it held, except StandardNumber, which takes it itself and so must be
 * called without it.
 */
#include "platform/text/font_numbering.h"

#include <algorithm>
#include <string_view>

#include "platform/text/char_flags.h"
#include "platform/text/code_page_932.h"
#include "platform/util/process_wide.h"
#include "platform/util/word_packing.h"

namespace plat {

namespace {

constexpr uint16_t kFaceSlotMask = 0x0FFF;
constexpr uint16_t kBoldBit = 0x1000;
constexpr uint16_t kItalicBit = 0x2000;
// Slots of the standard fonts: 1 + index for fixed pitch, 800 + index for variable pitch.
constexpr uint16_t kFirstFixedStandardSlot = 1;
constexpr uint16_t kStandardSlots = 15;
// Fixed-pitch faces hash into slots 16-799, the 784 left after the standard ones.
constexpr uint16_t kFirstFixedSlot = kFirstFixedStandardSlot + kStandardSlots;
// Variable-pitch faces hash into slots 816-4095, which makes 3280.
constexpr uint16_t kFirstProportionalSlot = kFirstProportionalFontSlot + kStandardSlots + 1;
constexpr uint16_t kSlotEnd = kFaceSlotMask + 1;
constexpr uint32_t kStandardFontCount = 3;
constexpr char16_t kAsciiEscapeKind = u'.';

// Stored numbers depend on this result, so any change to it would give faces other numbers than
// existing text holds. Both bytes of each unit go in, low byte first, and the arithmetic wraps at
// 32 bits.
uint32_t HashName(std::u16string_view name) {
    uint32_t hash = 2166136261u;
    for (const char16_t unit : name) {
        hash = (hash ^ LowByte(unit)) * 16777619u;
        hash = (hash ^ HighByte(unit)) * 16777619u;
    }
    return hash;
}

uint16_t StandardSlot(uint32_t index, bool proportional) {
    return static_cast<uint16_t>(index + (proportional ? kFirstProportionalFontSlot : kFirstFixedStandardSlot));
}

uint16_t EmphasisBits(const FontDescription& description) {
    return static_cast<uint16_t>((description.weight >= kBoldThreshold ? kBoldBit : 0) |
                                 (description.italic != 0 ? kItalicBit : 0));
}

// Weight is reduced to 400 or 700, since a number holds one bit for it. 0x3322 is slot 802 with
// both bits set: standard font 2 in bold italic.
void SetEmphasis(FontDescription& description, uint16_t number) {
    const bool bold = (number & kBoldBit) != 0;
    const bool italic = (number & kItalicBit) != 0;
    description.weight = bold ? kBoldWeight : kRegularWeight;
    description.italic = italic ? 1 : 0;
    description.SetStyleName(bold && italic ? kBoldItalicStyleName
                             : bold         ? kBoldStyleName
                             : italic       ? kItalicStyleName
                                            : kRegularStyleName);
}

// The unit that a character code stands for when it picks a font slot; 0 for none.
char16_t UnitOfCharCode(uint32_t code, uint32_t flags) {
    // An escaped code holds its kind in the high byte and the character in the low one: 0x2E41 is
    // '.' and 'A', so it gives 'A'. Other kinds give 0.
    if ((flags & kEscapedCharCode) != 0) return (code >> 8) == kAsciiEscapeKind ? static_cast<char16_t>(code & 0xFF) : 0;
    if (code > 0xFF) return 0;
    const char byte = static_cast<char>(code);
    const auto text = Cp932ToUtf16(std::string_view(&byte, 1));
    return text && text->size() == 1 ? (*text)[0] : 0;
}

// The font field of a unit's class: 3 digits, 2 Roman, 1 kana, 0 every other.
size_t FontFieldOf(char16_t unit) {
    // Digits are tested first, so a unit flagged both digit and Roman takes the digit font.
    const uint8_t flags = CharFlags(unit);
    if (flags & char_flag::kDigit) return 3;
    if (flags & char_flag::kRoman) return 2;
    if (flags & char_flag::kKana) return 1;
    return 0;
}

}  // namespace

const std::vector<std::optional<FontDescription>>& FontNumbering::StandardFonts() {
    const FontService& fonts = fonts_ != nullptr ? *fonts_ : CurrentFontService();
    if (standardFrom_ == &fonts) return standard_;
    standardFrom_ = &fonts;
    // The kept number came from the former service's font 0. Claimed slots and given descriptions
    // stay, so numbers already handed out keep their meaning.
    standardNumber_.reset();
    standard_.assign(kStandardFontCount, std::nullopt);
    const FontDescription serif = fonts.DefaultDescription(DefaultFont::kB);
    const FontDescription sans = fonts.DefaultDescription(DefaultFont::kA);
    // A missing face leaves its entry empty; the others must not move up, because the index is
    // part of the slot.
    if (!serif.FaceName().empty()) standard_[0] = serif;
    if (!sans.FaceName().empty()) standard_[1] = sans;
    FontDescription roman;
    if (fonts.QueryFont(fonts.DefaultFaceName(FontScript::kRoman), font_style_class::kRegular, roman)) {
        standard_[2] = roman;
    }
    return standard_;
}

std::optional<FontDescription> FontNumbering::StandardFont(uint32_t index) {
    const std::lock_guard lock(mutex_);
    const auto& standard = StandardFonts();
    return index < standard.size() ? standard[index] : std::nullopt;
}

uint16_t FontNumbering::SlotOf(const Face& face) {
    const auto& standard = StandardFonts();
    for (uint32_t index = 0; index < standard.size(); ++index) {
        const auto& font = standard[index];
        // Pitch has to agree as well as the name: a face named like a standard font but of the
        // other pitch gets a hashed slot.
        if (font && font->FaceName() == face.name && IsVariablePitch(font->pitchAndFamily) == face.proportional) {
            return StandardSlot(index, face.proportional);
        }
    }
    const uint16_t first = face.proportional ? kFirstProportionalSlot : kFirstFixedSlot;
    const uint16_t end = face.proportional ? kSlotEnd : kFirstProportionalFontSlot;
    const uint16_t range = end - first;
    const uint32_t start = HashName(face.name) % range;
    for (uint32_t probe = 0; probe < range; ++probe) {
        // Probing wraps within the range: for fixed pitch, a start of 783 tries slot 799 and then
        // slot 16.
        const auto slot = static_cast<uint16_t>(first + (start + probe) % range);
        // try_emplace leaves an occupied slot as it is, so claimed is either this face, newly
        // entered, or an earlier claimant to compare with.
        const auto [claimed, inserted] = slots_.try_emplace(slot, face);
        if (inserted || claimed->second == face) return slot;
    }
    // Every slot of the range belongs to another face; NumberOfFace passes this 0 on as no number.
    return 0;
}

uint16_t FontNumbering::NumberOf(const FontDescription& description) {
    // A carried number wins over the face name and is returned even when the name is empty; it is
    // not recorded in described_.
    if (const uint16_t carried = LowHalf(description.extra); carried != 0) return carried;
    if (description.FaceName().empty()) return 0;
    const std::lock_guard lock(mutex_);
    return NumberOfFace(description);
}

uint16_t FontNumbering::NumberOfFace(const FontDescription& description) {
    const uint16_t slot =
        SlotOf(Face{std::u16string(description.FaceName()), IsVariablePitch(description.pitchAndFamily)});
    if (slot == 0) return 0;
    const auto number = static_cast<uint16_t>(slot | EmphasisBits(description));
    // The first description stands: a later one with the same face and emphasis but another height
    // gets the same number and does not replace it.
    described_.try_emplace(number, description);
    return number;
}

std::optional<FontDescription> FontNumbering::DescriptionOf(uint16_t number) {
    const std::lock_guard lock(mutex_);
    if (const auto found = described_.find(number); found != described_.end()) return found->second;
    // Bits 14 and 15 have no meaning in a number, so anything above 0x3FFF is unknown.
    if (number > (kFaceSlotMask | kBoldBit | kItalicBit)) return std::nullopt;
    const uint16_t slot = number & kFaceSlotMask;
    const bool proportional = slot >= kFirstProportionalFontSlot;
    const uint16_t first = proportional ? kFirstProportionalFontSlot : kFirstFixedStandardSlot;
    if (slot < first) return std::nullopt;
    const auto& standard = StandardFonts();
    const uint32_t index = slot - first;
    // Slots 1 and 800 both lead to index 0, but only the one that agrees with the font's pitch is
    // its slot.
    if (index >= standard.size() || !standard[index] ||
        IsVariablePitch(standard[index]->pitchAndFamily) != proportional) {
        return std::nullopt;
    }
    FontDescription description = *standard[index];
    SetEmphasis(description, number);
    return description;
}

uint16_t FontNumbering::NumberForChar(uint32_t code, uint32_t flags, std::span<const uint16_t, 4> fontFields) {
    // Without any field set, the character's class does not matter.
    if (std::all_of(fontFields.begin(), fontFields.end(), IsUnsetFontField)) return StandardNumber();
    // Fields are ordered Japanese, kana, Roman, digits. With {16, 0, 817, 0}, a Roman letter takes
    // 817, while a digit finds its field unset and falls back to 16.
    const uint16_t field = fontFields[FontFieldOf(UnitOfCharCode(code, flags))];
    if (!IsUnsetFontField(field)) return field;
    if (!IsUnsetFontField(fontFields[0])) return fontFields[0];
    return StandardNumber();
}

uint16_t FontNumbering::StandardNumber() {
    const std::lock_guard lock(mutex_);
    // Must come before the test of standardNumber_, because a change of service resets that value
    // inside StandardFonts.
    const std::optional<FontDescription>& font = StandardFonts()[0];
    if (!standardNumber_) {
        const uint16_t carried = font ? LowHalf(font->extra) : 0;
        // Calls NumberOfFace, not NumberOf, which would lock the mutex a second time. Without a
        // face for font 0 the number is 1.
        standardNumber_ = !font                       ? kFirstFixedStandardSlot
                          : carried != 0              ? carried
                          : font->FaceName().empty()  ? 0
                                                      : NumberOfFace(*font);
    }
    return *standardNumber_;
}

FontNumbering& TheFontNumbering() {
    static plat::ProcessWide<FontNumbering> numbering;
    return *numbering;
}

}  // namespace plat
