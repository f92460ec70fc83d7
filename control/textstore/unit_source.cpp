/*
 * Feeds the import UTF-16 units in chunks of up to 256. When Take or Look finds the buffer used
 * up, Refill asks the subclass's Fill for the next chunk, and a Fill of 0 units ends the source.
 * The code page 932 sources hold back a lead byte cut off by a chunk's end, so that it is decoded
 * together with its trail byte.
 */
#include "control/textstore/unit_source.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The bytes of `bytes` that form whole characters: all of them unless the last byte is the
// lead byte of a two-byte character.
size_t WholeCharacters(const uint8_t* bytes, size_t n) {
    // Scans from the start because a trail byte can have the value of a lead byte, so the last
    // byte alone tells nothing. Lead, trail, lead gives 2.
    size_t at = 0;
    while (at < n) {
        if (plat::IsCp932LeadByte(bytes[at])) {
            if (at + 1 == n) return at;
            at += 2;
        } else {
            ++at;
        }
    }
    return n;
}

// Converts whole code page 932 characters into the buffer (never more units than bytes).
[[nodiscard]] uint32_t DecodeCp932(const uint8_t* bytes, size_t n, char16_t* units) {
    // A failed conversion counts as 0 units, which Refill takes for the end of the source.
    const std::string_view text(reinterpret_cast<const char*>(bytes), n);
    return static_cast<uint32_t>(plat::Cp932ToUtf16(text, std::span(units, n), plat::Cp932Invalid::kReplace).value_or(0));
}

}  // namespace

bool CUnitSource::Refill() {
    index_ = 0;
    count_ = std::min(Fill(buffer_), kBufferUnits);
    return count_ > 0;
}

uint32_t CStreamSourceUtf16::Fill(char16_t (&buffer)[kBufferUnits]) {
    uint8_t bytes[2 * kBufferUnits];
    uint32_t read = 0;
    if (stream_ == nullptr || plat::Failed(stream_->Read(bytes, sizeof bytes, &read))) return 0;
    const uint32_t units = std::min<uint32_t>(read, sizeof bytes) / 2;
    const std::span<char16_t> filled(buffer, units);
    if (bigEndian_) {
        plat::LoadInts<plat::ByteOrder::kBig>(bytes, filled);
    } else {
        plat::LoadInts<plat::ByteOrder::kLittle>(bytes, filled);
    }
    return units;
}

uint32_t CStreamSourceCp932::Fill(char16_t (&buffer)[kBufferUnits]) {
    uint8_t bytes[kBufferUnits];
    uint32_t held = 0;
    // The lead byte held back by the last fill goes first, so its trail byte lands right after it;
    // such a fill reads at most 255 new bytes.
    if (carrying_) bytes[held++] = carried_;
    uint32_t read = 0;
    if (stream_ != nullptr && plat::Succeeded(stream_->Read(bytes + held, kBufferUnits - held, &read))) {
        held += std::min(read, kBufferUnits - held);
    }
    carrying_ = false;
    if (held == 0) return 0;
    const size_t whole = WholeCharacters(bytes, held);
    if (whole < held) {
        // A lead byte alone at the end of the stream is a broken character.
        if (read == 0) throw plat::CArchiveException(plat::CArchiveException::endOfFile);
        carrying_ = true;
        carried_ = bytes[whole];
    }
    return DecodeCp932(bytes, whole, buffer);
}

uint32_t CTextSourceUtf16::Fill(char16_t (&buffer)[kBufferUnits]) {
    const size_t units = std::min<size_t>(text_.size() - offset_, kBufferUnits);
    std::copy_n(text_.data() + offset_, units, buffer);
    offset_ += units;
    return static_cast<uint32_t>(units);
}

uint32_t CMemorySourceUtf16::Fill(char16_t (&buffer)[kBufferUnits]) {
    uint32_t units = 0;
    // Both bytes of a unit must lie in the block: of 5 bytes, the units at 0 and 2 are read and
    // the last byte is left out.
    while (units < kBufferUnits && offset_ + 1 < block_.size()) {
        const char16_t unit = plat::LoadLittle<char16_t>(block_.data() + offset_);
        if (unit == 0) {
            // Moving to the end makes later fills return 0 as well.
            offset_ = block_.size();
            break;
        }
        buffer[units++] = unit;
        offset_ += 2;
    }
    return units;
}

uint32_t CMemorySourceCp932::Fill(char16_t (&buffer)[kBufferUnits]) {
    const size_t left = std::min<size_t>(block_.size() - offset_, kBufferUnits);
    if (left == 0) return 0;
    const uint8_t* start = block_.data() + offset_;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(start, 0, left));
    size_t take = zero != nullptr ? static_cast<size_t>(zero - start) : left;
    const bool lastChunk = zero != nullptr || offset_ + left == block_.size();
    // Keep a lead byte for the next fill unless nothing follows it.
    const size_t whole = WholeCharacters(start, take);
    // A chunk that is not the last holds 256 bytes, so at least 255 are taken and the source moves
    // on. In the last chunk a lone lead byte goes to the decoder with the rest.
    if (whole < take && !lastChunk) take = whole;
    offset_ = zero != nullptr ? block_.size() : offset_ + take;
    return take == 0 ? 0 : DecodeCp932(start, take, buffer);
}

}  // namespace vlk
