/*
 * Runs a layout's steps over a working record and its stored image, keeping one offset into each.
 * The packing flag picks the copying direction, so one layout serves both ways and cannot differ
 * between them. Every step first asks Fits for room in both records, then moves the data, then
 * advances the offsets. Once a step fails, the walk stays broken and all later steps do nothing.
 * Pack and Unpack assert that a layout ended exactly at both ends.
 */
#include "control/records/packed_walk.h"

#include <algorithm>
#include <cassert>

#include "platform/util/byte_order.h"

namespace vlk {

CPackedWalk::CPackedWalk(bool packing, std::span<const uint8_t> workingIn, std::span<uint8_t> workingOut,
                         std::span<const uint8_t> storedIn, std::span<uint8_t> storedOut)
    : packing_(packing), workingIn_(workingIn), workingOut_(workingOut), storedIn_(storedIn), storedOut_(storedOut) {}

CPackedWalk CPackedWalk::Packing(std::span<const uint8_t> working, std::span<uint8_t> stored) {
    // The stored span is passed twice because Fits measures the input spans in both directions;
    // here storedIn_ serves only for its size. The working output stays empty, as packing does not
    // write to the working record.
    return CPackedWalk(true, working, {}, stored, stored);
}

CPackedWalk CPackedWalk::Unpacking(std::span<const uint8_t> stored, std::span<uint8_t> working) {
    // The working span is likewise passed as input too, so that Fits can measure it.
    return CPackedWalk(false, working, working, stored, {});
}

size_t CPackedWalk::Pack(Layout layout, std::span<const uint8_t> working, std::span<uint8_t> stored) {
    CPackedWalk walk = Packing(working, stored);
    layout(walk);
    // The sizes must match as well as the bounds: a layout that stops short leaves the walk intact
    // but part of a record untouched. With assertions compiled out, the returned count is where
    // the walk stopped.
    assert(walk.Intact() && walk.StoredAt() == stored.size() && walk.WorkingAt() == working.size());
    return walk.StoredAt();
}

void CPackedWalk::Unpack(Layout layout, std::span<const uint8_t> stored, std::span<uint8_t> working) {
    CPackedWalk walk = Unpacking(stored, working);
    layout(walk);
    assert(walk.Intact() && walk.StoredAt() == stored.size() && walk.WorkingAt() == working.size());
}

bool CPackedWalk::Fits(size_t storedBytes, size_t workingBytes) {
    // The offsets never pass the ends, so the subtractions cannot wrap. Comparing with the room
    // left also avoids an overflow that adding a huge size to the offset could cause.
    const bool fits =
        intact_ && storedBytes <= storedIn_.size() - stored_ && workingBytes <= workingIn_.size() - working_;
    intact_ = fits;
    return fits;
}

void CPackedWalk::Copy(size_t n) {
    if (!Fits(n, n)) return;
    if (packing_) {
        std::copy_n(workingIn_.begin() + working_, n, storedOut_.begin() + stored_);
    } else {
        std::copy_n(storedIn_.begin() + stored_, n, workingOut_.begin() + working_);
    }
    stored_ += n;
    working_ += n;
}

void CPackedWalk::Zero(size_t n) {
    // Only stored bytes are needed, so this step still works when the working record is already at
    // its end.
    if (!Fits(n, 0)) return;
    if (packing_) std::fill_n(storedOut_.begin() + stored_, n, uint8_t{0});
    stored_ += n;
}

void CPackedWalk::Spare(size_t n) {
    if (Fits(0, n)) working_ += n;
}

void CPackedWalk::Bits(std::initializer_list<uint8_t> widths) {
    // Room for all the fields is checked before any is touched, so a step is done whole or not at
    // all.
    if (!Fits(1, widths.size())) return;
    uint32_t packed = packing_ ? 0 : storedIn_[stored_];
    uint32_t shift = 0;
    for (const uint8_t width : widths) {
        const uint32_t mask = (1u << width) - 1;
        if (packing_) {
            const uint8_t value = workingIn_[working_];
            // With widths 4, 1, 2 the working bytes 5, 1, 2 pack to 5 + 16 + 64 = 85, and 85
            // unpacks to the same three. A 1-bit field tests the whole byte, since masking would
            // turn a value such as 2 into 0.
            packed |= (width == 1 ? (value != 0 ? 1u : 0u) : value & mask) << shift;
        } else {
            workingOut_[working_] = static_cast<uint8_t>(packed >> shift & mask);
        }
        shift += width;
        ++working_;
    }
    if (packing_) storedOut_[stored_] = static_cast<uint8_t>(packed);
    ++stored_;
}

void CPackedWalk::Word16(std::initializer_list<WordField> fields) {
    size_t workingBytes = 0;
    for (const WordField& field : fields) workingBytes += field.workingBytes;
    if (!Fits(2, workingBytes)) return;
    uint32_t word = packing_ ? 0 : plat::LoadLittle<uint16_t>(storedIn_.data() + stored_);
    uint32_t shift = 0;
    for (const WordField& field : fields) {
        const uint32_t mask = (1u << field.bits) - 1;
        if (packing_) {
            const uint32_t value =
                plat::LoadUnsigned<plat::ByteOrder::kLittle>(workingIn_.data() + working_, field.workingBytes) >>
                field.keptShift;
            // With the fields {10, 4}, {2, 1, 2}, {4, 1}, the working values 5, 8, 3 give 5 + (2
            // << 10) + (3 << 12) = 14341. The value is shifted down by keptShift before the test
            // and the mask, so bits below it are lost: 13 in the second field is stored as 3 and
            // reads back as 12.
            word |= (field.bits == 1 ? (value != 0 ? 1u : 0u) : value & mask) << shift;
        } else {
            plat::StoreUnsigned<plat::ByteOrder::kLittle>(
                workingOut_.data() + working_, (word >> shift & mask) << field.keptShift, field.workingBytes);
        }
        shift += field.bits;
        working_ += field.workingBytes;
    }
    if (packing_) plat::StoreLittle<uint16_t>(storedOut_.data() + stored_, static_cast<uint16_t>(word));
    stored_ += 2;
}

void CPackedWalk::Widen(size_t storedBytes, size_t workingBytes, bool isSigned) {
    if (!Fits(storedBytes, workingBytes)) return;
    const auto storedWidth = static_cast<uint32_t>(storedBytes);
    if (packing_) {
        const uint32_t value = plat::LoadUnsigned<plat::ByteOrder::kLittle>(workingIn_.data() + working_,
                                                                            static_cast<uint32_t>(workingBytes));
        plat::StoreUnsigned<plat::ByteOrder::kLittle>(storedOut_.data() + stored_, value, storedWidth);
    } else {
        uint32_t value = plat::LoadUnsigned<plat::ByteOrder::kLittle>(storedIn_.data() + stored_, storedWidth);
        const uint32_t signBit = 1u << (8 * storedWidth - 1);
        // Sets every bit above the stored width: the 2-byte FFFE becomes FFFFFFFE, which is still
        // -2. A 4-byte number already fills the value and needs no extension.
        if (isSigned && storedWidth < 4 && (value & signBit) != 0) value |= ~((signBit << 1) - 1);
        plat::StoreUnsigned<plat::ByteOrder::kLittle>(workingOut_.data() + working_, value,
                                                      static_cast<uint32_t>(workingBytes));
    }
    stored_ += storedBytes;
    working_ += workingBytes;
}

void CPackedWalk::Narrow(size_t storedBytes, size_t workingBytes) {
    if (!Fits(storedBytes, workingBytes)) return;
    const auto storedWidth = static_cast<uint32_t>(storedBytes);
    const auto workingWidth = static_cast<uint32_t>(workingBytes);
    if (packing_) {
        const uint32_t value = plat::LoadUnsigned<plat::ByteOrder::kLittle>(workingIn_.data() + working_, workingWidth);
        plat::StoreUnsigned<plat::ByteOrder::kLittle>(storedOut_.data() + stored_, value, storedWidth);
    } else {
        // A width of 4 is handled apart because shifting a 32-bit value by 32 is undefined. For
        // one working byte the limit is 255, so a stored 300 reads as 255 and would be written
        // back as 255.
        const uint32_t largest = workingWidth >= 4 ? UINT32_MAX : (1u << (8 * workingWidth)) - 1;
        const uint32_t value = plat::LoadUnsigned<plat::ByteOrder::kLittle>(storedIn_.data() + stored_, storedWidth);
        plat::StoreUnsigned<plat::ByteOrder::kLittle>(workingOut_.data() + working_, std::min(value, largest),
                                                      workingWidth);
    }
    stored_ += storedBytes;
    working_ += workingBytes;
}

void CPackedWalk::Clear(size_t n) {
    if (!Fits(0, n)) return;
    // Unlike Spare, this overwrites old contents on reading, so the result does not depend on what
    // the caller's buffer held.
    if (!packing_) std::fill_n(workingOut_.begin() + working_, n, uint8_t{0});
    working_ += n;
}

}  // namespace vlk
