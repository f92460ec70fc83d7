/*
 * Builds the byte blocks of a save's information items and shortens titles for older formats. The
 * functions share no state and write nothing to a storage themselves; each returns its block or
 * text to the caller. Blocks of fixed size start zeroed, so whatever is not stored stays zero.
 */
#include "control/fileio/save_items.h"

#include <algorithm>

#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

constexpr uint16_t kVersionKeyWord = 0x1001;
constexpr uint32_t kPositionOrderUsed = 2;
constexpr char16_t kNoCodePageForm = u'?';

// The version word of the version key by internal code, from code 2.
constexpr uint16_t kVersionWords[] = {0x1481, 0x1581, 0x1681, 0x1781, 0x1801};
constexpr int32_t kFirstVersionKeyCode = 2;

// The units of the character that starts at `at`: a whole surrogate pair, else one unit.
size_t CharacterUnits(std::u16string_view text, size_t at) {
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as one unit.
    const bool pair = plat::IsHighSurrogate(text[at]) && at + 1 < text.size() && plat::IsLowSurrogate(text[at + 1]);
    return pair ? 2 : 1;
}

}  // namespace

std::optional<VersionKey> VersionKeyBlock(int32_t code, uint16_t visualListPage) {
    const int32_t index = code - kFirstVersionKeyCode;
    // Code 6 gives index 4 and the word 0x1801; code 1 gives -1 and no key.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kVersionWords))) return std::nullopt;
    VersionKey key{};
    plat::StoreLittle(key.data(), kVersionKeyWord);
    plat::StoreLittle(key.data() + 2, kVersionWords[index]);
    plat::StoreLittle(key.data() + kVersionKeyPageOffset, visualListPage);
    return key;
}

std::u16string TitleForCodePage932(std::u16string_view title) {
    std::u16string kept;
    size_t bytes = 0;
    for (size_t at = 0; at < title.size();) {
        const size_t units = CharacterUnits(title, at);
        // Encoding one character at a time keeps the cut from splitting a double-byte character.
        const std::optional<std::string> encoded = plat::Utf16ToCp932(title.substr(at, units));
        // A character that cannot be encoded counts as the one byte of its '?', even when it is a
        // surrogate pair.
        const size_t size = encoded ? encoded->size() : 1;
        // With 59 bytes used, a two-byte character would make 61 and ends the title, even if a
        // one-byte character follows.
        if (bytes + size > kOlderFormatTitleBytes) break;
        bytes += size;
        const std::optional<std::u16string> back = encoded ? plat::Cp932ToUtf16(*encoded) : std::nullopt;
        if (back) {
            kept += *back;
        } else {
            kept += kNoCodePageForm;
        }
        at += units;
    }
    return kept;
}

std::vector<uint8_t> TextBlock(std::u16string_view text) {
    std::vector<uint8_t> block;
    block.reserve(text.size() * sizeof(char16_t));
    plat::LittleEndianAppender(block).AppendInts(std::span<const char16_t>(text.data(), text.size()));
    return block;
}

std::vector<uint8_t> PositionNamesBlock(std::span<const std::u16string> names, size_t maxBytes) {
    constexpr size_t kEntryBytes = kPositionNameUnits * sizeof(char16_t);
    // An entry takes 130 bytes, so a limit of 400 admits 3 names; the rest are dropped from the
    // end.
    const size_t count = std::min(names.size(), maxBytes / kEntryBytes);
    // The zero fill supplies each name's terminator and padding, since only the name's own units
    // are stored below.
    std::vector<uint8_t> block(count * kEntryBytes, 0);
    for (size_t i = 0; i < count; ++i) {
        std::u16string_view name = names[i];
        if (name.size() >= kPositionNameUnits) {
            size_t length = kPositionNameUnits - 1;
            // The last unit kept is checked: for 70 units that is name[63], and a high surrogate
            // there would lose its other half.
            if (plat::IsHighSurrogate(name[length - 1])) --length;
            name = name.substr(0, length);
        }
        plat::StoreInts<plat::ByteOrder::kLittle>(block.data() + i * kEntryBytes,
                                                  std::span<const char16_t>(name.data(), name.size()));
    }
    return block;
}

std::array<uint8_t, 4> PositionOrderBlock() {
    std::array<uint8_t, 4> block{};
    plat::StoreLittle(block.data(), kPositionOrderUsed);
    return block;
}

std::array<uint8_t, kElementInfoBlockBytes> ElementInfoBlock(const CDocElementInfo& info) {
    // The order of the writes is the layout; the seven version words take 14 of the 20 bytes.
    std::array<uint8_t, kElementInfoBlockBytes> block{};
    plat::LittleEndianWriter writer{std::span<uint8_t>(block)};
    writer.Write(info.kind);
    writer.Write(info.flags);
    writer.WriteInts(std::span<const uint16_t>(info.versions));
    writer.Write(info.value);
    return block;
}

}  // namespace vlk
