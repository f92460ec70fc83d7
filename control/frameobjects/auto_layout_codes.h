#pragma once
// The codes of the postcard auto-layout and their Japanese names: frame slot types 101-124,
// area types 201-220 and card kinds 301-307, in one table that both look-ups walk in order.

#include <cstdint>
#include <string_view>

namespace vlk {

namespace al_code {
inline constexpr int32_t kNone = -1;
// Slot types.
inline constexpr int32_t kPostalCode = 101;
inline constexpr int32_t kAddress1 = 102;
inline constexpr int32_t kAddress2 = 103;
inline constexpr int32_t kCompany = 104;
inline constexpr int32_t kDepartment = 105;
inline constexpr int32_t kTitle = 106;
inline constexpr int32_t kName = 107;
inline constexpr int32_t kFirstSlot = 101;
inline constexpr int32_t kLastSlot = 124;
// Area types and card kinds.
inline constexpr int32_t kFirstArea = 201;
inline constexpr int32_t kLastArea = 220;
inline constexpr int32_t kFirstCard = 301;
inline constexpr int32_t kLastCard = 307;
inline constexpr int32_t kPlainCard = 302;
}  // namespace al_code

// The code of the first entry whose name is the whole string; -1 when none is.
int32_t LookUpAutoLayoutCode(std::u16string_view name);
// The name of the first entry with the code; empty for a code the table lacks.
std::u16string_view LookUpAutoLayoutName(int32_t code);

}  // namespace vlk
