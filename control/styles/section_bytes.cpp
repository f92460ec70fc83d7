#include "control/styles/section_bytes.h"

#include "control/textstore/big_endian_bytes.h"

namespace vlk::attr_codec {

namespace section_bytes_detail {

void StoreValue(uint8_t* bytes, uint32_t value, uint32_t width) {
    switch (width) {
        case 1:
            StoreBigEndian(bytes, static_cast<uint8_t>(value));
            break;
        case 2:
            StoreBigEndian(bytes, static_cast<uint16_t>(value));
            break;
        default:
            StoreBigEndian(bytes, value);
            break;
    }
}

uint32_t LoadValue(const uint8_t* bytes, uint32_t width) {
    switch (width) {
        case 1:
            return LoadBigEndian<uint8_t>(bytes);
        case 2:
            return LoadBigEndian<uint16_t>(bytes);
        default:
            return LoadBigEndian<uint32_t>(bytes);
    }
}

}  // namespace section_bytes_detail

void SectionWriter::Put(uint32_t value, uint32_t width) {
    if (!Fits(width)) {
        failed_ = true;
        return;
    }
    section_bytes_detail::StoreValue(out_.data() + position_, value, width);
    position_ += width;
}

size_t SectionWriter::Reserve(size_t count) {
    const size_t position = position_;
    Advance(count);
    return position;
}

void SectionWriter::PutAt(size_t position, uint32_t value, uint32_t width) {
    if (failed_ || position + width > position_) return;
    section_bytes_detail::StoreValue(out_.data() + position, value, width);
}

void SectionWriter::Advance(size_t count) {
    if (!Fits(count)) {
        failed_ = true;
        return;
    }
    position_ += count;
}

void SectionWriter::Rewind(size_t position) {
    if (position > position_) return;
    position_ = position;
    failed_ = false;
}

bool SectionReader::Take(uint32_t width, uint32_t& value) {
    if (width > Remaining()) return false;
    value = section_bytes_detail::LoadValue(data_.data() + position_, width);
    position_ += width;
    return true;
}

}  // namespace vlk::attr_codec
