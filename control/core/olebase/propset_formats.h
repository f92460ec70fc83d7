#pragma once
// The clipboard formats that carry a control's property sets: each named after a class
// identifier in its braced upper-case text form, registered on first use.

#include <cstdint>

#include "platform/com/guid.h"

namespace vlk {

// {FB8F0822-0164-101B-84ED-08002B2EC713}: converted property data of older controls.
inline constexpr plat::CLSID kConvertVbxClassId{0xFB8F0822, 0x0164, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
// {FB8F0821-0164-101B-84ED-08002B2EC713}: persistent property sets.
inline constexpr plat::CLSID kPersistPropsetClassId{0xFB8F0821, 0x0164, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};

// Registers the format named after the class identifier; 0 when registration fails.
[[nodiscard]] uint16_t RegisterGuidFormat(const plat::CLSID& classId);
// The formats of the two class identifiers above (registered once a process).
uint16_t GetConvertVbxFormat();
uint16_t GetPersistPropsetFormat();
// The class identifier whose property-set format `format` is; false for any other format.
[[nodiscard]] bool ClassIdFromPropsetFormat(uint32_t format, plat::CLSID* classId);

}  // namespace vlk
