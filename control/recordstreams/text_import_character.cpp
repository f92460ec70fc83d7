// One stored character of the import: the font and size codes before it, its decoding under its
// font, the line feeds and spaces that the paragraph's rules turn into something else, and the
// attribute word that becomes its record.

#include <array>

#include "control/records/stored_attr_words.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/printer_font_styles.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/text/font_numbering.h"

namespace vlk {

namespace {

// 0xFE codes from this second byte on stand for nothing in the text.
constexpr uint8_t kFirstSilentControl = 0x50;
constexpr char16_t kFullWidthSpace = 0x3000;
constexpr char16_t kLineFeed = 10;
// Bits of a stored font's style flags that add bold and italic to the word.
constexpr uint32_t kSpecBold = 1u << 2;
constexpr uint32_t kSpecItalic = 1u << 1;
// The strike-through kind an item may ask for on words with bits 22-23 both set.
constexpr uint32_t kItemStrikeKind = 7;
// The printer font number sits in the low four bits of the word; 0 there means that no printer
// font is asked for.
constexpr uint32_t kPrinterFontBits = 0xF;

// The control units that carry no attribute word of their own.
bool IsBareControl(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }

// The code that the font library numbers a character by, with its flag.
std::pair<uint32_t, uint32_t> CharCodeOf(std::span<const uint8_t> bytes) {
    // The first of three bytes is left out of the code: a second byte 0x30 and a third 0x21 give
    // 0x3021 with the escaped flag. Two bytes 0x82 0xA0 give 0x82A0 with no flag.
    if (bytes.size() >= 3) return {(uint32_t{bytes[1]} << 8) | bytes[2], plat::kEscapedCharCode};
    if (bytes.size() == 2) return {(uint32_t{bytes[0]} << 8) | bytes[1], 0};
    return {bytes.empty() ? 0u : bytes[0], 0};
}

}  // namespace

// Works in a fixed order: attribute codes, decoding, line-feed rule, held spaces, attribute word,
// anchors, unit. The early returns write no unit but still report the bytes consumed, codes
// included, so that the caller's count stays in step with the reader.
uint32_t CTextImportContext::ImportCharacter() {
    const uint32_t start = reader_.Tell();
    CTextAttrRecord record = CTextAttrRecord::Blank();
    CStoredFontMap* fonts = pass_.fonts;
    std::optional<uint16_t> fontNumber;
    bool sized = false;

    // RequireStored(1) runs before the first peek and again after each code, so a text that ends
    // right behind a font or size code raises instead of being peeked past its end.
    for (RequireStored(1); reader_.PeekByte() == kStoredFontCode || reader_.PeekByte() == kStoredSizeCode; RequireStored(1)) {
        RequireStored(kStoredAttributeCodeBytes);
        const uint8_t* code = reader_.PeekByteSpan(kStoredAttributeCodeBytes);
        // The value is stored low byte first: 0x34 0x12 reads as 0x1234.
        const auto value = static_cast<uint16_t>(code[1] | (code[2] << 8));
        if (code[0] == kStoredFontCode) {
            // The number is kept even when no document font matches it, because the character is
            // still decoded under the stored font. With several font codes in a row the last one
            // decides.
            fontNumber = value;
            const uint16_t font = fonts != nullptr ? fonts->StoredFontToDocumentFont(value) : CStoredFontMap::kNoDocumentFont;
            if (font != CStoredFontMap::kNoDocumentFont) {
                record.Font = font;
                record.Flags |= CTextAttrRecord::kNotBlank;
            }
        } else if ((conversionFlags_ & import_flag::kIgnoreSizeCodes) == 0) {
            ApplySizeCode(value, record, false);
            // Remembered for the held-space test below: a space with its own size must be written
            // as a character and not merely counted.
            sized = true;
        }
        reader_.Skip(kStoredAttributeCodeBytes);
    }

    const uint32_t length = static_cast<uint32_t>(StoredCharLength(reader_.PeekByte()));
    RequireStored(length);
    // The copy keeps the character's bytes at hand for decoding and for ApplyWord after the reader
    // has moved on.
    std::array<uint8_t, plat::kMaxStoredCharBytes> held{};
    const uint8_t* peeked = reader_.PeekByteSpan(length);
    std::copy(peeked, peeked + length, held.begin());
    const std::span<const uint8_t> bytes(held.data(), length);
    // The attribute word belongs to the reader's current position, so it is read before the skip.
    // charAt likewise is the character's own position behind its codes, while start lies before
    // them.
    uint32_t word = reader_.PeekWord();
    const uint32_t charAt = reader_.Tell();
    reader_.Skip(length);
    const uint32_t consumed = reader_.Tell() - start;
    // Leaves before any state changes: held spaces stay held, no anchor is collected and the codes
    // read in front have no effect.
    if (length == 2 && bytes[0] == kStoredControlLead && bytes[1] >= kFirstSilentControl) return consumed;

    // The font the character is decoded with: its font code's, else the one its code takes.
    plat::FontDescription spec;
    bool haveSpec = false;
    if (fonts != nullptr) {
        if (!fontNumber) {
            // Without a font code the number comes from the character code itself, so that
            // characters in the text's default font still get a stored font to be decoded under.
            const auto [code, flags] = CharCodeOf(bytes);
            const std::array<uint16_t, 4> unsetFields{};
            fontNumber = plat::TheFontNumbering().NumberForChar(code, flags, unsetFields);
        }
        haveSpec = fonts->GetStoredFontSpec(*fontNumber, spec);
    }
    // A null description tells the decoder that no stored font is known for the character.
    DecodedStoredChar decoded = DecodeStoredChar(bytes, haveSpec ? &spec : nullptr);
    char16_t unit = decoded.unit;
    if (decoded.charClass == stored_char_class::kPlain || decoded.charClass == stored_char_class::kSpecial) {
        // A control outside any special conversion drops its word, so that ApplyWord returns at
        // once and adds no attributes.
        if (IsBareControl(unit) && conversionFlags_ == 0) word = 0;
    } else {
        uint16_t font = CStoredFontMap::kNoDocumentFont;
        if (fonts != nullptr) {
            // A malformed double-byte character and a half-width escape have fonts of their own;
            // for the remaining classes the class number itself selects the standard font.
            font = decoded.charClass == stored_char_class::kMalformedDouble ? fonts->GetFullWidthGaijiFont()
                   : decoded.charClass == stored_char_class::kHalfWidthEscape
                       ? fonts->GetHalfWidthGaijiFont()
                       : fonts->StandardFontToDocumentFont(static_cast<uint32_t>(decoded.charClass));
        }
        if (font == CStoredFontMap::kNoDocumentFont) {
            // With no font to show it, the character becomes a space of its own width. In a
            // positive class two bytes count as wide, and so do three bytes whose second is above
            // 63: 64 gives the full-width space, 63 the plain one.
            const bool wide = decoded.charClass == stored_char_class::kMalformedDouble ||
                              (decoded.charClass > 0 && (length == 2 || (length == 3 && bytes[1] > 63)));
            unit = wide ? kFullWidthSpace : u' ';
        } else {
            record.Font = font;
            record.Flags |= CTextAttrRecord::kNotBlank;
            // The stored font's bold and italic join the word here because record.Font now names a
            // different font; ApplyWord below turns the bits into attributes.
            if (haveSpec && (spec.flags & kSpecBold) != 0) word |= attr_word::kBold;
            if (haveSpec && (spec.flags & kSpecItalic) != 0) word |= attr_word::kItalic;
        }
    }

    if (unit == kLineFeed && !numberedCell_) {
        // A ruled row drops its line feeds whatever the paragraph entry says; elsewhere the
        // entry's flag decides. paragraphs_ is tested first because CurrentEntry raises without a
        // source.
        const bool dropped = (conversionFlags_ & import_flag::kRuledRow) != 0 ||
                             (paragraphs_ != nullptr &&
                              (CurrentEntry().flags & paragraph_entry_flag::kDropLineFeeds) != 0);
        if (dropped) {
            // A dropped line feed is held as two spaces, whereas one that is kept under the same
            // header flag turns into a single full-width space below.
            if ((headerFlags_ & kHeaderLineFeedsAsSpaces) != 0) pendingSpaces_ += 2;
            return consumed;
        }
        if ((headerFlags_ & kHeaderLineFeedsAsSpaces) != 0) unit = kFullWidthSpace;
    }

    if ((conversionFlags_ & (import_flag::kRuledRow | import_flag::kHoldSpaces)) != 0 && itemDepth_ == 0) {
        // Spaces are held back only when they carry neither attributes nor a size code, since the
        // count remembers nothing else about them.
        if (unit == u' ' && word == 0 && !sized) {
            ++pendingSpaces_;
            return consumed;
        }
        // Held spaces go out before the character that follows them. A line feed leaves them held,
        // so they stay counted across it.
        if (unit != kLineFeed) WritePendingSpaces();
    }

    ApplyWord(bytes, word, record);
    if ((conversionFlags_ & import_flag::kCollectKey) != 0) ++keyChars_;
    if ((conversionFlags_ & import_flag::kInKind8Run) != 0) {
        // runEnd_ is the position of the run's last byte, hence the -1: with runEnd_ 100, a
        // two-byte character at 99 covers 99 and 100 and is the last one.
        const bool last = charAt + length - 1 >= runEnd_;
        record.SetProhibitDivide(true, last);
        record.SetCloseness(true, last);
    }
    // Comes after the held spaces and before PutUnit, so that anchors stored below charAt take the
    // document position of this very character.
    CollectAnchors(charAt, writer_.Tell());
    writer_.PutUnit(unit, record);
    // The control unit is written first, so it still lies inside the run that is closed here.
    if ((conversionFlags_ & import_flag::kRunWaitsForText) != 0 && IsBareControl(unit)) FlushPageIndex(1);
    return consumed;
}

void CTextImportContext::ApplyWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record) {
    if (word == 0 || (word & attr_word::kNotAttributes) != 0) return;
    // Both bits must be set, as the comparison is with the whole mask. They are then cleared so
    // that ApplyAttributeWord does not also apply them as an upper line.
    if (strikeAsKind7_ && (word & attr_word::kUpperLine) == attr_word::kUpperLine) {
        record.SetStrikeThrough(kItemStrikeKind);
        word &= ~attr_word::kUpperLine;
    }
    ApplyAttributeWord(bytes, word, record);
    const auto printerFont = static_cast<int32_t>(word & kPrinterFontBits);
    if ((headerFlags_ & kHeaderNoPrinterFonts) != 0 || printerFont < 1 || printerFont > CPrinterFontStyles::kCount) {
        return;
    }
    uint16_t style = 0;
    // The style is looked up after the attribute word has been applied, and the record changes
    // only when the lookup succeeds; otherwise it keeps the style it had.
    if (pass_.printerFonts != nullptr && pass_.styleSheet != nullptr &&
        pass_.printerFonts->PrinterFontStyle(*pass_.styleSheet, printerFont, &style)) {
        record.StyleFormatId = style;
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
}

}  // namespace vlk
