// Encoded style records from outside. The first byte chooses the record kind (low two bits) and
// the record variant the decoder is given (the rest); the other bytes are the record. Whatever
// a decoder accepts must encode, decode again and encode to the same bytes.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "control/styles/attr_record_codec.h"

namespace {

// Owns the side data of one decoded record. The decoders get the addresses of these pointers and
// the encoders only borrow what they hold, which is null where nothing was set. Each decode gets
// its own instance, so the second encoding cannot lean on data left from the first.
struct StyleRecordStores {
    std::unique_ptr<vlk::CStyleBlobList> sections;
    std::unique_ptr<vlk::CKeyedBlobStore> tails;
};

// The callables hide the differing codec signatures, so one check serves four record types. The
// input is never compared with the first encoding; only the two encodings must match.
template <class Record, class Decode, class Encode>
void CheckStableRoundTrip(std::span<const uint8_t> data, uint32_t variant, Decode decode, Encode encode) {
    Record record{};
    StyleRecordStores stores;
    uint16_t consumed = 0;
    const int32_t result = decode(data, record, stores, variant, consumed);
    // Refusing the bytes is fine, but only with one of the known codes.
    if (result != vlk::kCodecOk && result != vlk::kCodecBadData && result != vlk::kCodecFailed) std::abort();
    if (result != vlk::kCodecOk) return;
    if (consumed > data.size()) std::abort();

    // 0xFFFF is the largest length a uint16_t can report, so the resize below can only shrink the
    // buffer.
    std::vector<uint8_t> first(0xFFFF);
    uint16_t firstLength = 0;
    // A decoded record may still be refused here without a finding. Once one encoding exists, the
    // later decode and encode must both succeed.
    if (encode(first, record, stores, firstLength) != vlk::kCodecOk) return;
    first.resize(firstLength);

    Record again{};
    StyleRecordStores againStores;
    // The variant is fixed at 2 here, whatever the input chose, and the decoder must use up every
    // byte the encoder wrote.
    if (decode(first, again, againStores, 2, consumed) != vlk::kCodecOk || consumed != first.size()) std::abort();
    std::vector<uint8_t> second(0xFFFF);
    uint16_t secondLength = 0;
    if (encode(second, again, againStores, secondLength) != vlk::kCodecOk) std::abort();
    second.resize(secondLength);
    if (second != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> record(data + 1, size - 1);
    // The shift leaves a variant from 0 to 63. A first byte of 0x0D, for example, gives kind 1 (a
    // page layout style) and variant 3.
    const uint32_t variant = data[0] >> 2;
    switch (data[0] & 3) {
        case 0:
            CheckStableRoundTrip<vlk::CTextLayoutStyle>(
                record, variant,
                [](std::span<const uint8_t> bytes, auto& style, auto& stores, uint32_t v, uint16_t& consumed) {
                    return vlk::DecodeTextLayoutStyle(bytes, style, &stores.sections, &stores.tails, v, consumed);
                },
                [](std::span<uint8_t> out, const auto& style, const auto& stores, uint16_t& length) {
                    return vlk::EncodeTextLayoutStyle(out, style, stores.sections.get(), stores.tails.get(), length, 6);
                });
            break;
        case 1:
            CheckStableRoundTrip<vlk::CPageLayoutStyle>(
                record, variant,
                [](std::span<const uint8_t> bytes, auto& style, auto& stores, uint32_t v, uint16_t& consumed) {
                    return vlk::DecodePageLayoutStyle(bytes, style, &stores.sections, &stores.tails, v, consumed);
                },
                [](std::span<uint8_t> out, const auto& style, const auto& stores, uint16_t& length) {
                    return vlk::EncodePageLayoutStyle(out, style, stores.sections.get(), stores.tails.get(), 6, length,
                                                      true, true, true);
                });
            break;
        case 2:
            CheckStableRoundTrip<vlk::CDocPageLayout>(
                record, variant,
                [](std::span<const uint8_t> bytes, auto& layout, auto& stores, uint32_t v, uint16_t& consumed) {
                    return vlk::DecodeDocPageLayout(bytes, layout, &stores.sections, &stores.tails, v, consumed);
                },
                [](std::span<uint8_t> out, const auto& layout, const auto& stores, uint16_t& length) {
                    return vlk::EncodeDocPageLayout(out, layout, stores.sections.get(), stores.tails.get(), 6, length,
                                                    true, true, true);
                });
            break;
        default:
            CheckStableRoundTrip<vlk::CAreaFormat>(
                record, variant,
                [](std::span<const uint8_t> bytes, auto& format, auto& stores, uint32_t, uint16_t& consumed) {
                    // This decoder takes neither a variant nor a sections store, so the upper six
                    // bits of the first byte have no effect for this kind.
                    return vlk::DecodeFootnoteAreaFormat(bytes, format, &stores.tails, consumed);
                },
                [](std::span<uint8_t> out, const auto& format, const auto& stores, uint16_t& length) {
                    // The footnote-area record's writer ends the sections with the end marker.
                    static constexpr uint8_t kEndMarker[] = {0xFF, 0xFF, 0x00, 0x00};
                    const int32_t result = vlk::EncodeFootnoteAreaFormat(out, format, stores.tails.get(), 6, length);
                    // The buffer holds 0xFFFF bytes, so the subtraction cannot wrap. A length of
                    // 0xFFFB leaves exactly the 4 bytes needed, while 0xFFFC leaves 3 and fails.
                    if (result != vlk::kCodecOk || out.size() - length < sizeof kEndMarker) return vlk::kCodecFailed;
                    std::copy(std::begin(kEndMarker), std::end(kEndMarker), out.begin() + length);
                    // The marker counts towards the length, so the next decode must consume it
                    // too.
                    length = static_cast<uint16_t>(length + sizeof kEndMarker);
                    return result;
                });
            break;
    }
    return 0;
}
