#pragma once
// The record bound to a control that an insertion load and the settings changes of numbering,
// footnote and page-reference formats fill: a header, a name of at most 255 UTF-16 units, two
// counters and a flag word. It starts cleared.

#include <array>
#include <cstdint>

namespace vlk {

class CVireonControl;

class CNameRecord {
public:
    static constexpr int32_t kNameUnits = 256;
    static constexpr int32_t kHeaderBytes = 16;

    explicit CNameRecord(CVireonControl& control) : control_(control) {}

    CVireonControl& GetControl() const { return control_; }

    std::array<uint8_t, kHeaderBytes> Header{};
    std::array<char16_t, kNameUnits> Name{};  // NUL-terminated
    uint16_t FirstCount = 0;
    uint16_t SecondCount = 0;
    uint32_t Flags = 0;

private:
    CVireonControl& control_;
};

}  // namespace vlk
