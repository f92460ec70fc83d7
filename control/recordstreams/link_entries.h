#pragma once
// The stored entries of the four link records of the document record stream (footnote links,
// numbering links, numbering references, page references): one entry per record field, each
// beginning with the same 16 bytes {word A, word B, 13 flag bits, size code of the looks, four
// stored font numbers}, all little-endian. What word A and word B mean depends on the record.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace vlk {

namespace link_flag {
inline constexpr uint32_t kBit0 = 1u << 0;
inline constexpr uint32_t kRestart = 1u << 1;  // a numbering mark restarts its level
inline constexpr uint32_t kBit3 = 1u << 3;
inline constexpr uint32_t kRegistered = 1u << 4;  // registered again on load / has a target
inline constexpr uint32_t kBit5 = 1u << 5;
inline constexpr uint32_t kBit6 = 1u << 6;
inline constexpr uint32_t kBit8 = 1u << 8;
inline constexpr uint32_t kBit9 = 1u << 9;
inline constexpr uint32_t kUnnumbered = 1u << 10;  // a footnote link of kind 0
inline constexpr uint32_t kBit11 = 1u << 11;
inline constexpr uint32_t kLooks = 1u << 12;  // the entry carries a size code or a font
inline constexpr uint32_t kStoredMask = 0x1FFF;
}  // namespace link_flag

inline constexpr uint16_t kNoStoredFont = 0xFFFE;
// The numbering levels the record streams keep (marks and formats of levels 0-6).
inline constexpr int16_t kStoredNumberingLevels = 7;
inline constexpr uint16_t kSameStoredFont = 0xFFFF;  // the third or fourth slot repeats another

// The two stored flag bytes of a flag word (its low 13 bits), and back.
std::array<uint8_t, 2> PackLinkFlags(uint32_t flags);
uint32_t UnpackLinkFlags(uint8_t low, uint8_t high);

struct StoredLinkHead {
    static constexpr uint32_t kSize = 16;

    int16_t wordA = -1;
    int16_t wordB = 0;
    uint32_t flags = 0;
    uint16_t sizeCode = 0;
    std::array<uint16_t, 4> fonts{kNoStoredFont, kNoStoredFont, kNoStoredFont, kNoStoredFont};

    bool HasLooks() const { return (flags & link_flag::kLooks) != 0; }
    bool operator==(const StoredLinkHead&) const = default;
};

struct StoredNumberingLink {
    static constexpr uint32_t kSize = 48;

    StoredLinkHead head;  // word A next link (-1 last), word B previous link (0 first)
    int16_t level = 0;
    std::array<int16_t, kStoredNumberingLevels> counters{};  // after this mark, level 0 first
    int16_t restartValue = 0;
    int16_t reference = -1;  // numbering reference number
    int16_t own = 0;         // the entry's own link number

    bool operator==(const StoredNumberingLink&) const = default;
};

struct StoredNumberingReference {
    static constexpr uint32_t kSize = 32;

    StoredLinkHead head;  // word A, word B: the reference's first two words
    int16_t target = -1;  // the target mark's stored link number
    int16_t own = 0;

    bool operator==(const StoredNumberingReference&) const = default;
};

struct StoredFootnoteLink {
    static constexpr uint32_t kSize = 32;

    StoredLinkHead head;  // word A next link (-1 last), word B previous link (0 none)
    int16_t firstLink = -1;
    int16_t secondLink = -1;
    int16_t firstValue = 0;
    int16_t secondValue = 0;

    bool operator==(const StoredFootnoteLink&) const = default;
};

struct StoredPageReference {
    static constexpr uint32_t kSize = 16;

    StoredLinkHead head;  // word A the reference's value, word B its own number

    bool operator==(const StoredPageReference&) const = default;
};

void EncodeLinkEntry(const StoredNumberingLink& entry, std::span<uint8_t, StoredNumberingLink::kSize> out);
void EncodeLinkEntry(const StoredNumberingReference& entry, std::span<uint8_t, StoredNumberingReference::kSize> out);
void EncodeLinkEntry(const StoredFootnoteLink& entry, std::span<uint8_t, StoredFootnoteLink::kSize> out);
void EncodeLinkEntry(const StoredPageReference& entry, std::span<uint8_t, StoredPageReference::kSize> out);
StoredNumberingLink DecodeNumberingLink(std::span<const uint8_t, StoredNumberingLink::kSize> in);
StoredNumberingReference DecodeNumberingReference(std::span<const uint8_t, StoredNumberingReference::kSize> in);
StoredFootnoteLink DecodeFootnoteLink(std::span<const uint8_t, StoredFootnoteLink::kSize> in);
StoredPageReference DecodePageReference(std::span<const uint8_t, StoredPageReference::kSize> in);

// Between the stored font numbers of the record streams and the document's font ids (the
// stream's stored-font map). A missing direction maps nothing.
struct StoredFontMapping {
    // The document font id of a stored number; -1 when there is none.
    std::function<int16_t(uint16_t stored)> toDocument;
    // The stored number of a document font id (added to the map when new); kNoStoredFont
    // when it cannot be had.
    std::function<uint16_t(int16_t font)> toStored;

    int16_t ToDocument(uint16_t stored) const { return toDocument ? toDocument(stored) : int16_t{-1}; }
    uint16_t ToStored(int16_t font) const { return font >= 0 && toStored ? toStored(font) : kNoStoredFont; }
};

// The document font ids of an entry's four font words: only with the looks flag, and only for
// words other than 0, 0xFFFE and 0xFFFF (else -1), except that 0xFFFF in the third slot
// repeats the first slot's font and in the fourth the third's.
std::array<int16_t, 4> DocumentFontsOf(const StoredLinkHead& head, const StoredFontMapping& fonts);

// The four stored font numbers of four document font ids (-1: kNoStoredFont).
std::array<uint16_t, 4> StoredFontsOf(const std::array<uint16_t, 4>& documentFonts, const StoredFontMapping& fonts);

// The size code as the looks of numbering and page-reference entries take it: 0x4000 reads as 1.
constexpr uint16_t LinkLooksSizeCode(uint16_t stored) { return stored == 0x4000 ? uint16_t{1} : stored; }

}  // namespace vlk
