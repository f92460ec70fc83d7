/*
 * Packs a correction mark's data into a fixed array of 16-bit units and reads it back. Build fills
 * a new record, FromUnits takes over stored data, and AddCorrector renews the time and the names
 * on either. They work on the same units, at the places set by the constants below, so moving a
 * place changes how stored marks are read.
 */
#include "control/editing/correction_record.h"

#include <algorithm>

#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr size_t kColourUnit = 0;
constexpr size_t kLineKindUnit = 2;
constexpr size_t kLineColourUnit = 3;
// The list's 64 units run from 5 to 68, so the time starts at 69 and takes four units, up to 72.
constexpr size_t kCorrectorUnit = 5;
constexpr size_t kTimeUnit = 69;
constexpr char16_t kCorrectorSeparator = u',';

void PutU32(std::array<char16_t, CCorrectionRecord::kUnitCount>& units, size_t at, uint32_t value) {
    units[at] = plat::LowHalf(value);
    units[at + 1] = plat::HighHalf(value);
}

}  // namespace

CCorrectionRecord CCorrectionRecord::Build(int32_t kind, const CCorrectionSetup* setup, const plat::SystemTime& time) {
    CCorrectionRecord record;
    if (setup == nullptr) {
        // A colour covers two units, low half first; writing the low one is enough here, as the
        // units start at 0.
        record.units_[kColourUnit] = 255;
        record.units_[kLineKindUnit] = 1;
        record.units_[kLineColourUnit] = 255;
    } else if (kind == 0) {
        PutU32(record.units_, kColourUnit, setup->insertCharColor);
        record.units_[kLineKindUnit] = static_cast<char16_t>(setup->insertUnderlineType);
        PutU32(record.units_, kLineColourUnit, setup->insertUnderlineColor);
    } else {
        record.units_[kLineKindUnit] = static_cast<char16_t>(setup->deleteStrikeThroughType);
        PutU32(record.units_, kLineColourUnit, setup->deleteStrikeThroughColor);
    }
    if (setup != nullptr) record.SetCorrectors(setup->corrector);
    record.Stamp(time);
    return record;
}

bool CCorrectionRecord::FromUnits(std::u16string_view data, CCorrectionRecord& out) {
    if (data.size() != static_cast<size_t>(kUnitCount)) return false;
    std::copy(data.begin(), data.end(), out.units_.begin());
    return true;
}

std::u16string_view CCorrectionRecord::Correctors() const {
    const std::u16string_view list(units_.data() + kCorrectorUnit, kCorrectorCapacity);
    return list.substr(0, std::min(list.find(u'\0'), list.size()));
}

bool CCorrectionRecord::HoldsCorrector(std::u16string_view name) const {
    // A name is stored cut to the list's capacity, and is looked for as stored.
    name = name.substr(0, kCorrectorCapacity - 1);
    return !name.empty() && Correctors().find(name) != std::u16string_view::npos;
}

void CCorrectionRecord::Stamp(const plat::SystemTime& time) {
    // Byte 138 is 0, then year - 1900, month, day, day of the week, hour, minute, second.
    units_[kTimeUnit] = plat::JoinBytes(0, static_cast<uint8_t>(std::max(time.year - 1900, 0)));
    units_[kTimeUnit + 1] = plat::JoinBytes(time.month, time.day);
    units_[kTimeUnit + 2] = plat::JoinBytes(time.dayOfWeek, time.hour);
    units_[kTimeUnit + 3] = plat::JoinBytes(time.minute, time.second);
}

// Passes over the low byte of the first unit, which Stamp fills with 0, and that of the third, the
// day of the week. A stamp made in 2024 gives 124 as its year.
CCorrectionRecord::StampTime CCorrectionRecord::LastStamp() const {
    return {plat::HighByte(units_[kTimeUnit]),     plat::LowByte(units_[kTimeUnit + 1]),
            plat::HighByte(units_[kTimeUnit + 1]), plat::HighByte(units_[kTimeUnit + 2]),
            plat::LowByte(units_[kTimeUnit + 3]),  plat::HighByte(units_[kTimeUnit + 3])};
}

void CCorrectionRecord::AddCorrector(std::u16string_view name, const plat::SystemTime& time) {
    // Stamping comes first, so a touch by a corrector already listed still renews the time.
    Stamp(time);
    if (name.empty() || HoldsCorrector(name)) return;
    const std::u16string_view list = Correctors();
    // The separator takes one unit and the ending 0 another: a list of 40 and a name of 22 make 63
    // and fit, while a name of 23 makes 64 and replaces the list.
    if (!list.empty() && list.size() + name.size() + 1 < kCorrectorCapacity) {
        std::u16string joined(list);
        joined += kCorrectorSeparator;
        joined += name;
        SetCorrectors(joined);
    } else {
        SetCorrectors(name);
    }
}

void CCorrectionRecord::SetCorrectors(std::u16string_view list) {
    // The list always keeps its ending 0 inside its 64 units.
    const size_t count = std::min(list.size(), kCorrectorCapacity - 1);
    // The old list is cleared before the copy, so the incoming view must not point into this
    // record's units; AddCorrector passes a separate joined string.
    std::fill_n(units_.begin() + kCorrectorUnit, kCorrectorCapacity, u'\0');
    std::copy_n(list.begin(), count, units_.begin() + kCorrectorUnit);
}

CTextAttrRecord CCorrectionRecord::InsertedTextRecord(const CCorrectionSetup* setup) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    if (setup != nullptr) {
        record.SetUnderLine(static_cast<uint32_t>(setup->insertUnderlineType));
        record.DecoColor = setup->insertUnderlineColor;
        record.CharColor = setup->insertCharColor;
    }
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

}  // namespace vlk
