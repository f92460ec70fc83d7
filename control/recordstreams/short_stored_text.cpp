// The short stored texts of the number formats.
#include "control/recordstreams/short_stored_text.h"

#include <algorithm>
#include <optional>

#include "control/links/number_style.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// Turns the pieces of a short number-format text into two parallel byte fields and back, and into
// an escaped text form. Encoding converts each piece to its stored bytes, shortens the list if it
// is too long, then writes bytes and kinds side by side; the cut works on whole pieces, so it
// never splits a double-byte character. Decoding walks both fields with one index, and the kind
// byte tells a number placeholder from the same character as plain text.
constexpr char16_t kPercent = u'%';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kIdeographicSpace = u'\u3000';

// One stored character (or a whole level reference) with the kind of its bytes.
struct EncodedPiece {
    std::string bytes;
    uint8_t kind = 0;
    // Marks the pieces CutToRoom tries to save. Level references, and a placeholder directly after
    // one, leave it false.
    bool placeholder = false;
};

std::string StoredBytesOf(char16_t unit) { return plat::Utf16ToCp932Lossy(std::u16string_view(&unit, 1)); }

char16_t SampleOf(uint16_t style) { return FormatCharOfNumberStyle(style).value_or(u' '); }

std::vector<EncodedPiece> EncodePieces(std::span<const ShortTextPiece> pieces) {
    std::vector<EncodedPiece> encoded;
    bool afterReference = false;
    for (const ShortTextPiece& piece : pieces) {
        EncodedPiece out;
        switch (piece.kind) {
        case ShortTextPiece::Kind::kLiteral:
            out.bytes = StoredBytesOf(piece.unit);
            break;
        case ShortTextPiece::Kind::kPlaceholder:
            out.bytes = StoredBytesOf(SampleOf(piece.unit));
            out.kind = kStoredPlaceholderKind;
            out.placeholder = !afterReference;
            break;
        case ShortTextPiece::Kind::kLevelReference:
            out.bytes = "%";
            for (const char16_t digit : piece.digits) out.bytes.push_back(static_cast<char>(digit));
            out.kind = kStoredPlaceholderKind;
            break;
        }
        afterReference = piece.kind == ShortTextPiece::Kind::kLevelReference;
        encoded.push_back(std::move(out));
    }
    return encoded;
}

size_t TotalBytes(std::span<const EncodedPiece> pieces) {
    size_t total = 0;
    for (const EncodedPiece& piece : pieces) total += piece.bytes.size();
    return total;
}

// The pieces kept when the text is longer than `room` bytes.
std::span<const EncodedPiece> CutToRoom(std::span<const EncodedPiece> pieces, size_t room) {
    const auto last = std::find_if(pieces.rbegin(), pieces.rend(), [](const EncodedPiece& p) { return p.placeholder; });
    size_t keep = 0;
    for (size_t used = 0; keep < pieces.size() && used + pieces[keep].bytes.size() <= room; ++keep) {
        used += pieces[keep].bytes.size();
    }
    // The distance from the found reverse iterator to rend is the index just past the placeholder:
    // found at index 3, it is 4. With no placeholder it is 0, so the plain cut at the end is
    // taken.
    const size_t placeholderEnd = last == pieces.rend() ? 0 : static_cast<size_t>(pieces.rend() - last);
    if (placeholderEnd <= keep) return pieces.first(keep);
    // Drop characters from the front until the text up to the placeholder fits.
    size_t first = 0;
    // With room 3 and the one-byte pieces a, b, c, placeholder, d, keep is 3 but placeholderEnd is
    // 4. The four bytes up to the placeholder are one too many, so a is dropped; b, c and the
    // placeholder stay and d is lost.
    size_t used = TotalBytes(pieces.first(placeholderEnd));
    while (used > room && first < placeholderEnd) used -= pieces[first++].bytes.size();
    return pieces.subspan(first, placeholderEnd - first);
}

}  // namespace

ShortTextFields EncodeShortText(std::span<const ShortTextPiece> pieces, size_t width) {
    ShortTextFields fields{std::vector<uint8_t>(width, 0), std::vector<uint8_t>(width, 0)};
    // Must come before width - 1 is formed, which would wrap to a huge room for a width of 0.
    if (width == 0) return fields;
    const std::vector<EncodedPiece> encoded = EncodePieces(pieces);
    std::span<const EncodedPiece> kept(encoded);
    if (TotalBytes(kept) > width - 1) kept = CutToRoom(kept, width - 1);
    size_t at = 0;
    for (const EncodedPiece& piece : kept) {
        for (const char byte : piece.bytes) {
            fields.text[at] = static_cast<uint8_t>(byte);
            fields.kinds[at++] = piece.kind;
        }
    }
    return fields;
}

std::vector<ShortTextPiece> DecodeShortText(std::span<const uint8_t> text, std::span<const uint8_t> kinds) {
    std::vector<ShortTextPiece> pieces;
    const size_t end = std::min(text.size(), kinds.size());
    size_t units = 0;
    for (size_t at = 0; at < end && text[at] != 0 && units < kShortTextUnits;) {
        const bool placeholder = kinds[at] != 0;
        if (text[at] == kPercent && placeholder) {
            // "%" and the digit of a level reference.
            ShortTextPiece reference{ShortTextPiece::Kind::kLevelReference, 0, {}};
            // A reference at the end of the fields or before a zero byte is kept with no digits.
            if (at + 1 < end && text[at + 1] != 0) reference.digits.push_back(static_cast<char16_t>(text[at + 1]));
            at += 1 + reference.digits.size();
            // With one digit this counts 3 units for 2 bytes. The limit is tested before a piece
            // is read, so a last reference may carry the count past 51.
            units += 2 + reference.digits.size();
            pieces.push_back(std::move(reference));
            continue;
        }
        // A lead byte in the last position has no partner and is decoded alone, which keeps the
        // read inside the fields.
        const size_t length = plat::IsCp932LeadByte(text[at]) && at + 1 < end ? 2 : 1;
        const std::string_view bytes(reinterpret_cast<const char*>(text.data() + at), length);
        const std::optional<std::u16string> decoded = plat::Cp932ToUtf16(bytes);
        const char16_t unit =
            decoded && decoded->size() == 1 ? decoded->front() : (length == 2 ? kIdeographicSpace : u' ');
        if (placeholder) {
            // A character that is no style's sample gets style 0xFFFF, so the piece still remains
            // a placeholder.
            pieces.push_back({ShortTextPiece::Kind::kPlaceholder, NumberStyleOfFormatChar(unit).value_or(0xFFFF), {}});
        } else {
            pieces.push_back({ShortTextPiece::Kind::kLiteral, unit, {}});
        }
        at += length;
        ++units;
    }
    return pieces;
}

std::u16string ShortTextFormText(std::span<const ShortTextPiece> pieces) {
    std::u16string text;
    for (const ShortTextPiece& piece : pieces) {
        switch (piece.kind) {
        case ShortTextPiece::Kind::kLiteral:
            // The literals 5 and % become 5\%, so the percent sign is not taken for the start of a
            // placeholder.
            if (piece.unit == kPercent || piece.unit == kBackslash) text.push_back(kBackslash);
            text.push_back(piece.unit);
            break;
        case ShortTextPiece::Kind::kPlaceholder:
            text.push_back(kPercent);
            text.push_back(SampleOf(piece.unit));
            break;
        case ShortTextPiece::Kind::kLevelReference:
            text += u"%{";
            text += piece.digits;
            text.push_back(u'}');
            break;
        }
    }
    return text;
}

}  // namespace vlk
