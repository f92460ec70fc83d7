// The calculation kept in the data of a result cell's mark: the expression, the steps, the
// direction and the format, as 16-bit units with a version mark. A record read back is checked
// unit by unit against its length and refused whole when anything is out of place.

#include "control/keisen/table_calc.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kFormatUnits = 8;  // direction, version, decimals, blanks, rounding, 3 switches
constexpr size_t kMaxExpressionUnits = 32;

}  // namespace

std::vector<uint16_t> CTableCalc::Serialize() const {
    // The expression's bytes with a NUL, two to a unit, the first in the low byte.
    const size_t exprUnits = (expression_.size() + 2) / 2;
    std::vector<uint16_t> units(1 + exprUnits);
    units[0] = static_cast<uint16_t>(exprUnits);
    std::string bytes = expression_;
    bytes.resize(exprUnits * 2, '\0');
    plat::LoadInts<plat::ByteOrder::kLittle>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                             std::span<uint16_t>(units).subspan(1));
    units.push_back(static_cast<uint16_t>(lastStep_));
    for (int i = 1; i <= lastStep_ + 1; ++i) {
        units.push_back(static_cast<uint16_t>(steps_[static_cast<size_t>(i)].dcol));
        units.push_back(static_cast<uint16_t>(steps_[static_cast<size_t>(i)].drow));
    }
    units.push_back(static_cast<uint16_t>(direction_));
    units.push_back(kRecordVersion);
    units.push_back(decimals_);
    units.push_back(trailingBlanks_);
    units.push_back(static_cast<uint16_t>(formatFlags_ & CalcSettings::kRoundingMask));
    units.push_back((formatFlags_ & CalcSettings::kFullWidthDigits) ? 1 : 0);
    units.push_back((formatFlags_ & CalcSettings::kGrouping) ? 1 : 0);
    units.push_back((formatFlags_ & CalcSettings::kFullWidthComma) ? 1 : 0);
    return units;
}

int CTableCalc::Deserialize(std::span<const uint16_t> record) {
    size_t at = 0;
    auto take = [&](uint16_t& unit) {
        if (at >= record.size()) return false;
        unit = record[at++];
        return true;
    };
    uint16_t exprUnits = 0;
    if (!take(exprUnits) || exprUnits == 0 || exprUnits > kMaxExpressionUnits || record.size() - at < exprUnits)
        return 0;
    std::string expression(2 * size_t{exprUnits}, '\0');
    plat::StoreInts<plat::ByteOrder::kLittle>(reinterpret_cast<uint8_t*>(expression.data()),
                                              record.subspan(at, exprUnits));
    at += exprUnits;
    const size_t nul = expression.find('\0');
    if (nul == std::string::npos || nul > static_cast<size_t>(kExpressionBytes)) return 0;
    expression.resize(nul);

    uint16_t last = 0;
    if (!take(last) || last < 1 || last + 2 > kStepCount) return 0;
    const size_t pairUnits = 2 * (static_cast<size_t>(last) + 1);
    if (record.size() - at < pairUnits + kFormatUnits) return 0;
    std::array<CalcStep, kStepCount> steps{};
    for (size_t i = 1; i <= static_cast<size_t>(last) + 1; ++i) {
        steps[i].dcol = static_cast<int16_t>(record[at++]);
        steps[i].drow = static_cast<int16_t>(record[at++]);
    }
    const uint16_t direction = record[at++];
    const uint16_t version = record[at++];
    const uint16_t decimals = record[at++];
    const uint16_t blanks = record[at++];
    const uint16_t rounding = record[at++];
    const uint16_t fullWidthDigits = record[at++];
    const uint16_t grouping = record[at++];
    const uint16_t fullWidthComma = record[at++];
    if (version != kRecordVersion || direction > 1 || decimals > 0xFF || blanks > 0xFF || rounding > 3 ||
        fullWidthDigits > 1 || grouping > 1 || fullWidthComma > 1)
        return 0;

    std::array<CalcToken, kTokenCount> tokens{};
    int resultIndex = 0;
    int stepCount = 0;
    if (!ParseExpression(expression, tokens, resultIndex, stepCount)) return 0;

    expression_ = std::move(expression);
    tokens_ = tokens;
    resultIndex_ = resultIndex;
    steps_ = steps;
    // The stored step count holds: a calculation set up at once may join cells of its names.
    lastStep_ = last;
    direction_ = direction;
    decimals_ = static_cast<uint8_t>(decimals);
    trailingBlanks_ = static_cast<uint8_t>(blanks);
    formatFlags_ = rounding | (fullWidthDigits ? CalcSettings::kFullWidthDigits : 0) |
                   (grouping ? CalcSettings::kGrouping : 0) | (fullWidthComma ? CalcSettings::kFullWidthComma : 0);
    keep_ = 1;
    step_ = 0;
    return 1;
}

}  // namespace vlk
