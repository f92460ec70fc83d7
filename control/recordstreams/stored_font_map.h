#pragma once
// The stored-font map of one record pass: stored texts and settings records name fonts by the
// 16-bit stored numbers of the font numbering (platform/text/font_numbering.h), not by document
// font ids. The map pairs each stored number with a font of the document's font table and the
// font's description. Loading fills it from the font list (record 0x30A1, one 64-byte stored
// font entry per number) and registers a document font when a number is first used; saving
// numbers document fonts on first use and writes the map as the font list. It also answers for
// the numbering's standard fonts and the two external-character fonts.
//
// Results follow the record streams: 1 success, -2 bad data, -3 write failed, -7 out of memory;
// the lookups answer 0xFFFF (kNoDocumentFont) for a number or font they cannot pair.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/styles/font_id_comparison.h"
#include "platform/storage/storage.h"
#include "platform/text/font_description.h"
#include "platform/text/font_numbering.h"

namespace vlk {

class CFontTable;

inline constexpr uint16_t kFontListTag = 0x30A1;

class CStoredFontMap final : public IStreamFontNumbering {
public:
    static constexpr uint16_t kNoDocumentFont = 0xFFFF;
    // Bits of Entry::flags.
    static constexpr uint32_t kJapaneseFlag = 1u << 0;      // the entry's character set is Japanese
    static constexpr uint32_t kProportionalFlag = 1u << 1;  // the font is of variable pitch
    static constexpr uint32_t kUnstorableFlag = 1u << 31;   // the font service did not know the face

    struct Entry {
        uint16_t storedNumber = 0;
        uint16_t documentFont = kNoDocumentFont;  // until registered in the font table
        uint32_t flags = 0;
        plat::FontDescription description;
    };

    // What a document font is stored as.
    struct StoredFont {
        uint16_t number = 0;
        bool japanese = false;
        bool proportional = false;
        plat::FontDescription description;
    };

    // fonts: the document's font table (null: a document without one; both outlive the map).
    explicit CStoredFontMap(CFontTable* fonts, plat::FontNumbering& numbering = plat::TheFontNumbering());

    // Record 0x30A1, as a record reader (the stream at the body): the map becomes the list's
    // entries, and the standard-font cache is emptied. 1; -2 without a font table or when an
    // entry is cut short (the map then unchanged). An entry that names no font is left out.
    [[nodiscard]] int32_t ReadFontList(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    // Record 0x30A1's body, as a record body writer: one entry per stored number in ascending
    // order of the numbers as signed values, the first map entry of a number winning. 1 with
    // 64 x entries in *length (an empty map writes an empty body); -3 when an entry cannot be
    // converted, or the stream's failure.
    [[nodiscard]] int32_t WriteFontList(plat::IStream* stream, uint32_t* length) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The first entry with the stored number or document font; null when there is none.
    const Entry* FindStoredFont(uint16_t number) const;
    const Entry* FindDocumentFont(uint16_t fontId) const;
    bool IsUnstorableFont(uint16_t number) const;
    // Appends an entry; false when memory runs out.
    [[nodiscard]] bool AddFontEntry(uint16_t fontId, uint16_t number, uint32_t flags,
                                    const plat::FontDescription& description);

    // Load: the document font of a stored number, registered in the font table on first use; a
    // number missing from the map is asked of the numbering. kNoDocumentFont when neither knows it.
    uint16_t StoredFontToDocumentFont(uint16_t number);
    [[nodiscard]] bool GetStoredFontSpec(uint16_t number, plat::FontDescription& description) const;
    [[nodiscard]] bool GetStoredFontRecord(uint16_t number, FontRecord& record);
    // The document font of the numbering's standard font index, kept once found.
    uint16_t StandardFontToDocumentFont(uint32_t index);
    // The document fonts of the full-width and half-width external-character fonts, kept once
    // found (a failed lookup is tried again on the next call).
    uint16_t GetFullWidthGaijiFont();
    uint16_t GetHalfWidthGaijiFont();

    // Save: the stored form of a document font with bold and italic forced on (> 0), off (0) or
    // left (< 0), numbered on first use; nullopt when the font table cannot give or the
    // numbering cannot number the font.
    std::optional<StoredFont> DocumentFontToStoredFont(uint16_t fontId, int32_t bold, int32_t italic);

    // The serializer's numbering of the settings records.
    std::optional<int16_t> FontIdOfNumber(uint16_t number) override;
    std::optional<uint16_t> NumberOfFontId(int16_t fontId) override;

private:
    // The document font of a description, added to the font table when new.
    uint16_t RegisterFont(plat::FontDescription description) const;
    uint16_t GaijiFont(int32_t kind, uint16_t& kept);

    CFontTable* fonts_;
    plat::FontNumbering& numbering_;
    std::vector<Entry> entries_;
    std::vector<uint16_t> standardFonts_;  // by standard-font index; kNoDocumentFont until found
    uint16_t fullWidthGaiji_ = kNoDocumentFont;
    uint16_t halfWidthGaiji_ = kNoDocumentFont;
};

}  // namespace vlk
