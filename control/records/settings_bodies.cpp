#include "control/records/settings_bodies.h"

#include <algorithm>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// One field's way between block and body. Every form is a list of moves; packing runs them
// from block to body (over a zeroed body), unpacking from body to block (over a zeroed block).
struct Move {
    enum Kind : uint8_t {
        kCopy,   // length bytes as they are
        kBits,   // a block byte as `length` bits of a body flags byte from bit `shift` (one bit: 0/1)
        kWiden,  // a block byte as a body u16; a stored value above 255 reads as 255
    };
    Kind kind;
    uint16_t block;
    uint16_t body;
    uint16_t length;
    uint8_t shift = 0;
};

constexpr Move Copy(uint16_t block, uint16_t body, uint16_t length) { return {Move::kCopy, block, body, length}; }
constexpr Move Bits(uint16_t block, uint16_t body, uint8_t shift, uint16_t width) {
    return {Move::kBits, block, body, width, shift};
}
constexpr Move Flag(uint16_t block, uint16_t body, uint8_t shift) { return Bits(block, body, shift, 1); }

struct FormLayout {
    SettingsBodyShape shape;
    std::span<const Move> moves;
};

constexpr Move kPageFormatMoves[] = {Bits(0, 0, 0, 4), Flag(1, 0, 4), Bits(2, 0, 5, 2), Copy(4, 2, 12)};
// Units 0-3 and 5-10 travel as they are; the font record's two bytes and the four setting bytes
// are packed.
constexpr Move kLineMoves[] = {Copy(0, 0, 16),  Flag(16, 16, 0), Bits(17, 16, 1, 2), Copy(18, 18, 2),
                               Copy(20, 20, 24), Flag(44, 44, 0), Flag(45, 44, 1),   Flag(46, 44, 2),
                               Flag(47, 44, 3)};
constexpr Move kPrintMoves[] = {Copy(0, 0, 8), Flag(8, 8, 0), Flag(9, 8, 1)};
constexpr Move kAreaSettingsMoves[] = {Flag(0, 0, 0), Flag(1, 0, 1), Bits(2, 0, 2, 2),
                                       Flag(3, 0, 4), Flag(4, 0, 5), Copy(8, 2, 12)};
// The block's bytes 12 and 13 (the last two flags of the body's second flags byte) are not kept.
constexpr Move kSplitMoves[] = {Flag(0, 0, 0),   Flag(1, 0, 1),  Flag(2, 0, 2),  Copy(4, 2, 2),
                                Bits(8, 8, 0, 2), Flag(9, 8, 2), Flag(10, 8, 3), Flag(11, 8, 4)};
constexpr Move kGapMoves[] = {Copy(0, 0, 4)};
constexpr Move kHeaderFooterMoves[] = {Copy(0, 0, 2),       Bits(4, 2, 0, 2),  Bits(5, 2, 2, 2),
                                       Bits(8, 4, 0, 2),    Bits(9, 4, 2, 2),  Bits(12, 6, 0, 2),
                                       Bits(13, 6, 2, 2),   Bits(16, 8, 0, 2), Bits(17, 8, 2, 2)};
constexpr Move kHeaderFooterTextsMoves[] = {Copy(0, 0, 204)};
constexpr Move kAreaFontsMoves[] = {Copy(0, 0, 216)};
constexpr Move kForbiddenHalfMoves[] = {Copy(0, 0, 60), {Move::kWiden, 60, 60, 2}};
constexpr Move kBaseSizesMoves[] = {Copy(0, 0, 6)};
constexpr Move kTabColumnsMoves[] = {Copy(0, 0, 34)};
constexpr Move kTabStopsMoves[] = {Copy(0, 0, 13)};
constexpr Move kStyleFlagsMoves[] = {Copy(0, 0, 26)};

constexpr FormLayout kForms[] = {
    {{16, 16}, kPageFormatMoves},  {{48, 64}, kLineMoves},         {{10, 16}, kPrintMoves},
    {{20, 16}, kAreaSettingsMoves}, {{12, 16}, kSplitMoves},       {{4, 16}, kGapMoves},
    {{20, 10}, kHeaderFooterMoves}, {{204, 204}, kHeaderFooterTextsMoves}, {{216, 240}, kAreaFontsMoves},
    {{61, 62}, kForbiddenHalfMoves}, {{6, 16}, kBaseSizesMoves},   {{34, 34}, kTabColumnsMoves},
    {{13, 13}, kTabStopsMoves},    {{26, 26}, kStyleFlagsMoves},
};

constexpr bool MovesFit(const FormLayout& form) {
    for (const Move& move : form.moves) {
        const size_t blockEnd = move.block + (move.kind == Move::kCopy ? move.length : 1);
        const size_t bodyEnd = move.body + (move.kind == Move::kBits ? 1 : move.length);
        if (blockEnd > form.shape.blockSize || bodyEnd > form.shape.bodySize) return false;
        if (move.kind == Move::kBits && move.shift + move.length > 8) return false;
    }
    return true;
}
static_assert(std::all_of(std::begin(kForms), std::end(kForms), MovesFit));
static_assert(std::size(kForms) == static_cast<size_t>(SettingsBodyForm::kStyleFlags) + 1);

const FormLayout& LayoutOf(SettingsBodyForm form) { return kForms[static_cast<size_t>(form)]; }

uint8_t BitMask(uint16_t width) { return static_cast<uint8_t>((1U << width) - 1); }

}  // namespace

SettingsBodyShape ShapeOfSettingsBody(SettingsBodyForm form) { return LayoutOf(form).shape; }

bool PackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> block, std::span<uint8_t> body) {
    const FormLayout& layout = LayoutOf(form);
    if (block.size() != layout.shape.blockSize || body.size() != layout.shape.bodySize) return false;
    std::fill(body.begin(), body.end(), uint8_t{0});
    for (const Move& move : layout.moves) {
        switch (move.kind) {
            case Move::kCopy:
                std::copy_n(block.begin() + move.block, move.length, body.begin() + move.body);
                break;
            case Move::kBits: {
                const uint8_t value = move.length == 1 ? (block[move.block] != 0 ? 1 : 0)
                                                       : static_cast<uint8_t>(block[move.block] & BitMask(move.length));
                body[move.body] |= static_cast<uint8_t>(value << move.shift);
                break;
            }
            case Move::kWiden:
                plat::StoreLittle<uint16_t>(body.data() + move.body, block[move.block]);
                break;
        }
    }
    return true;
}

bool UnpackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> body, std::span<uint8_t> block) {
    const FormLayout& layout = LayoutOf(form);
    if (block.size() != layout.shape.blockSize || body.size() != layout.shape.bodySize) return false;
    std::fill(block.begin(), block.end(), uint8_t{0});
    for (const Move& move : layout.moves) {
        switch (move.kind) {
            case Move::kCopy:
                std::copy_n(body.begin() + move.body, move.length, block.begin() + move.block);
                break;
            case Move::kBits:
                block[move.block] = static_cast<uint8_t>((body[move.body] >> move.shift) & BitMask(move.length));
                break;
            case Move::kWiden:
                block[move.block] =
                    static_cast<uint8_t>(std::min<uint16_t>(plat::LoadLittle<uint16_t>(body.data() + move.body), 0xFF));
                break;
        }
    }
    return true;
}

uint32_t ReadSettingsBody(plat::IStream* stream, SettingsBodyForm form, std::span<uint8_t> block) {
    const SettingsBodyShape shape = ShapeOfSettingsBody(form);
    if (stream == nullptr || block.size() != shape.blockSize) return 0;
    std::array<uint8_t, 240> body{};
    const std::span<uint8_t> bytes(body.data(), shape.bodySize);
    if (ReadRecordBytes(stream, bytes) != engine_result::kOk) return 0;
    return UnpackSettingsBody(form, bytes, block) ? static_cast<uint32_t>(shape.bodySize) : 0;
}

uint32_t WriteSettingsBody(plat::IStream* stream, SettingsBodyForm form, std::span<const uint8_t> block) {
    const SettingsBodyShape shape = ShapeOfSettingsBody(form);
    std::array<uint8_t, 240> body{};
    const std::span<uint8_t> bytes(body.data(), shape.bodySize);
    if (stream == nullptr || !PackSettingsBody(form, block, bytes)) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written))) return 0;
    return written;
}

namespace {

constexpr size_t kFontEntryClearedAt = 22;
constexpr size_t kFontEntryClearedLength = 10;

void ClearFontEntryGap(StoredFontEntry& entry) {
    std::fill_n(entry.begin() + kFontEntryClearedAt, kFontEntryClearedLength, uint8_t{0});
}

}  // namespace

uint32_t ReadStoredFontEntry(plat::IStream* stream, StoredFontEntry& entry) {
    StoredFontEntry read{};
    if (stream == nullptr || ReadRecordBytes(stream, read) != engine_result::kOk) return 0;
    ClearFontEntryGap(read);
    entry = read;
    return kStoredFontEntrySize;
}

uint32_t WriteStoredFontEntry(plat::IStream* stream, const StoredFontEntry& entry) {
    StoredFontEntry body = entry;
    ClearFontEntryGap(body);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(body.data(), kStoredFontEntrySize, &written))) return 0;
    return written;
}

uint32_t ReadStoredAnchorEntry(plat::IStream* stream, StoredAnchorEntry& entry) {
    std::array<uint8_t, kStoredAnchorEntrySize> body{};
    if (stream == nullptr || ReadRecordBytes(stream, body) != engine_result::kOk) return 0;
    plat::ByteReader<plat::ByteOrder::kLittle> reader(body);
    StoredAnchorEntry read;
    read.position = reader.Read<uint32_t>();
    read.paragraphWord = reader.Read<uint16_t>();
    read.secondWord = reader.Read<uint16_t>();
    read.thirdWord = reader.Read<uint16_t>();
    read.flags = reader.Read<uint16_t>();
    std::copy(body.end() - kStoredAnchorNameSize, body.end(), read.name.begin());
    entry = read;
    return kStoredAnchorEntrySize;
}

uint32_t WriteStoredAnchorEntry(plat::IStream* stream, const StoredAnchorEntry& entry) {
    std::array<uint8_t, kStoredAnchorEntrySize> body{};
    plat::ByteWriter<plat::ByteOrder::kLittle> writer(body);
    writer.Write<uint32_t>(entry.position);
    writer.Write<uint16_t>(entry.paragraphWord);
    writer.Write<uint16_t>(entry.secondWord);
    writer.Write<uint16_t>(entry.thirdWord);
    writer.Write<uint16_t>(entry.flags);
    std::copy(entry.name.begin(), entry.name.end(), body.end() - kStoredAnchorNameSize);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(body.data(), kStoredAnchorEntrySize, &written))) return 0;
    return written;
}

}  // namespace vlk
