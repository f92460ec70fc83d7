/*
 * Reads the head of a run from raw bytes and works out how far a decoder steps over it and how
 * many spaces go before its text. ReadFormattedRunHeader comes first, since both methods work on
 * the fields it fills. PaddingSpaces also needs two values from the sub-header, which the decoder
 * finds HeaderLength bytes in.
 */
#include "control/mergedata/formatted_run_header.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint8_t kExtendedFlag = 0x01;
constexpr uint8_t kExtraLengthFlag = 0x02;
constexpr uint8_t kPaddedFlag = 0x04;
constexpr uint32_t kCentred = 0x1000;
constexpr uint32_t kPaddedRun = 0x2000;

}  // namespace

size_t FormattedRunHeader::HeaderLength() const {
    size_t length = totalLength;
    if (!HasNestedRun()) {
        length = subKind == 0 ? kRunHeaderBytes : totalLength;
    } else if ((flags & kPaddedFlag) == 0) {
        length = totalLength;
    } else if ((flags & kExtendedFlag) == 0) {
        length = kRunHeaderBytes;
    } else if (notPadded) {
        length = totalLength;
    } else {
        // The text of a padded run is still to be decoded, so only its head counts: flags 0x07
        // with an extra length of 10 give 40.
        length = kExtendedRunHeaderBytes + ((flags & kExtraLengthFlag) ? extraHeaderLength : 0);
    }
    // Even a total length of 0 moves the reader on by 12 bytes.
    return std::max(length, kRunHeaderBytes);
}

uint32_t FormattedRunHeader::PaddingSpaces(int16_t naturalWidth, uint16_t subHeaderKind) const {
    if ((runFlags & (kCentred | kPaddedRun)) == 0 || subHeaderKind != 0) return 0;
    const int32_t difference = int32_t{signedWidth} - naturalWidth;
    if (difference <= 0) return 0;
    // Width 20 over natural width 15 gives 5 spaces, or 2 when centred, which wins if both flags
    // are set.
    return static_cast<uint32_t>((runFlags & kCentred) ? difference / 2 : difference);
}

std::optional<FormattedRunHeader> ReadFormattedRunHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kRunHeaderBytes) return std::nullopt;
    FormattedRunHeader header;
    header.flags = bytes[1];
    header.totalLength = plat::LoadLittle<uint16_t>(&bytes[2]);
    header.width = bytes[4];
    header.signedWidth = plat::LoadLittle<int16_t>(&bytes[4]);
    header.subKind = plat::LoadLittle<uint16_t>(&bytes[6]);
    header.runFlags = plat::LoadLittle<uint32_t>(&bytes[8]);
    if (header.flags & kExtendedFlag) {
        if (bytes.size() < kExtendedRunHeaderBytes) return std::nullopt;
        header.notPadded = (bytes[12] & 1) != 0;
        header.extraHeaderLength = plat::LoadLittle<uint16_t>(&bytes[28]);
    }
    return header;
}

}  // namespace vlk
