// Reads arbitrary bytes as each packed record image (page styles of 640 and 912 bytes, text
// styles, frame records of both variants, grouping-file entries), the input cut or padded with
// zeros to the image's size. What an image reads must write and read back the same.
#include <algorithm>
#include <array>
#include <cstdint>

#include "control/records/packed_frame_records.h"
#include "control/records/packed_grouping_entry.h"
#include "control/records/packed_style_records.h"
#include "fuzz/common/fuzz_stream.h"

using kelto::fuzz::Check;

namespace {

template <size_t Stored>
std::array<uint8_t, Stored> ImageOf(const uint8_t* data, size_t size) {
    std::array<uint8_t, Stored> image{};
    std::copy_n(data, std::min(size, Stored), image.begin());
    return image;
}

template <size_t Stored, size_t Working>
void CheckRoundTrip(const uint8_t* data, size_t size,
                    void (*read)(std::span<const uint8_t, Stored>, std::span<uint8_t, Working>),
                    size_t (*write)(std::span<const uint8_t, Working>, std::span<uint8_t, Stored>)) {
    const std::array<uint8_t, Stored> image = ImageOf<Stored>(data, size);
    std::array<uint8_t, Working> working{};
    read(image, working);
    std::array<uint8_t, Stored> written{};
    Check(write(working, written) == Stored);
    std::array<uint8_t, Working> again{};
    read(written, again);
    Check(again == working);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckRoundTrip(data, size, vlk::ReadPageStyle640, vlk::WritePageStyle640);
    CheckRoundTrip(data, size, vlk::ReadPageStyle912, vlk::WritePageStyle912);
    CheckRoundTrip(data, size, vlk::ReadTextStyle128, vlk::WriteTextStyle128);
    CheckRoundTrip(data, size, vlk::ReadLayoutBoxRecord, vlk::WriteLayoutBoxRecord);
    CheckRoundTrip(data, size, vlk::ReadMergeFieldRecord, vlk::WriteMergeFieldRecord);

    const auto entryImage = ImageOf<vlk::kGroupingEntrySize>(data, size);
    std::array<uint8_t, vlk::kGroupingEntrySize> written{};
    Check(vlk::WriteGroupingEntry(vlk::ReadGroupingEntry(entryImage), written) == vlk::kGroupingEntrySize);
    Check(written == entryImage);
    return 0;
}
