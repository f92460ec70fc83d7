#include "control/frames/figure_layout_info.h"

#include "platform/util/byte_order.h"

namespace vlk {

bool ReadFigureLayoutInfo(std::span<const uint8_t> image, std::vector<int32_t>& ids) {
    plat::BigEndianReader reader(image);
    const uint32_t count = reader.U32();
    // The count must be backed by the ids that follow it, so nothing larger than the image is
    // ever allocated.
    if (!reader.Ok() || reader.Remaining() != uint64_t{count} * sizeof(uint32_t)) return false;
    std::vector<int32_t> read(count);
    if (!reader.ReadInts(std::span<int32_t>(read))) return false;
    ids = std::move(read);
    return true;
}

std::vector<uint8_t> EncodeFigureLayoutInfo(std::span<const int32_t> ids) {
    std::vector<uint8_t> image;
    image.reserve(sizeof(uint32_t) * (ids.size() + 1));
    plat::BigEndianAppender out(image);
    out.Append(static_cast<uint32_t>(ids.size()));
    out.AppendInts(ids);
    return image;
}

}  // namespace vlk
