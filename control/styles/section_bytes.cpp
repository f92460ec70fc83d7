/*
 * Moves big-endian values through cursors that check the room left before each step. A failed
 * write is remembered and blocks the later ones, so a caller can chain writes and test Failed once
 * at the end; Rewind clears that state.
 */
#include "control/styles/section_bytes.h"

#include "platform/util/byte_order.h"

namespace vlk::attr_codec {

void SectionWriter::Put(uint32_t value, uint32_t width) {
    if (!Fits(width)) {
        failed_ = true;
        return;
    }
    plat::StoreUnsigned<plat::ByteOrder::kBig>(out_.data() + position_, value, width);
    position_ += width;
}

size_t SectionWriter::Reserve(size_t count) {
    const size_t position = position_;
    Advance(count);
    return position;
}

void SectionWriter::PutAt(size_t position, uint32_t value, uint32_t width) {
    // The range must end at or before the current position, so only bytes already reserved or
    // written can be filled.
    if (failed_ || position + width > position_) return;
    plat::StoreUnsigned<plat::ByteOrder::kBig>(out_.data() + position, value, width);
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
    value = plat::LoadUnsigned<plat::ByteOrder::kBig>(data_.data() + position_, width);
    position_ += width;
    return true;
}

}  // namespace vlk::attr_codec
