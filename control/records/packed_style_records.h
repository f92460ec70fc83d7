#pragma once
// The stored images of the style records of the document record stream against the
// serializer's working records: a page style of 640 bytes (format codes 3 and 8) or 912 bytes
// (codes 4 and 9) against its 770-byte working record, a text style of 128 bytes against its
// 86-byte working record. The working records are those of control/settingsrecords
// (page_style_record.h, text_style_record.h): flag bytes (the used flag first), the 34-byte
// name, then the layout part.
//
// Reading fills the working record's fields from the image and leaves its spare bytes (and,
// from a 640-byte image, its nine area-font entries) as they were; writing fills every stored
// byte, zero where the image keeps nothing.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk {

inline constexpr size_t kPageStyleWorkingSize = 770;
inline constexpr size_t kPageStyleStored640 = 640;
inline constexpr size_t kPageStyleStored912 = 912;
inline constexpr size_t kTextStyleWorkingSize = 86;
inline constexpr size_t kTextStyleStoredSize = 128;

void ReadPageStyle640(std::span<const uint8_t, kPageStyleStored640> stored,
                      std::span<uint8_t, kPageStyleWorkingSize> working);
void ReadPageStyle912(std::span<const uint8_t, kPageStyleStored912> stored,
                      std::span<uint8_t, kPageStyleWorkingSize> working);
// The bytes written: 640 or 912.
size_t WritePageStyle640(std::span<const uint8_t, kPageStyleWorkingSize> working,
                         std::span<uint8_t, kPageStyleStored640> stored);
size_t WritePageStyle912(std::span<const uint8_t, kPageStyleWorkingSize> working,
                         std::span<uint8_t, kPageStyleStored912> stored);

void ReadTextStyle128(std::span<const uint8_t, kTextStyleStoredSize> stored,
                      std::span<uint8_t, kTextStyleWorkingSize> working);
// The bytes written: 128.
size_t WriteTextStyle128(std::span<const uint8_t, kTextStyleWorkingSize> working,
                         std::span<uint8_t, kTextStyleStoredSize> stored);

}  // namespace vlk
