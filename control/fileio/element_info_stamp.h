#pragma once
// The element-information stamp of a document element. Without the conversion library that
// keeps such stamps inside the file's own structures, each stamp is a stream of its own beside
// the element, named U+0003 followed by the element's name. Names that begin with U+0003 are the
// system's own: no document stream has one, and the carry-over of foreign elements skips them.
//
// Stamp stream, big-endian: kind (8 bits), flags (8), A, B, the selected version number (0 when
// B is 0), C, D, E, F (16 bits each), G (32).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr size_t kElementInfoStampBytes = 20;

// The stamp's name; empty when the element's name is too long to take the prefix.
std::u16string ElementInfoStampName(std::u16string_view elementName);

// The version number that info's selector names in descriptor (0 when B is 0 or the selector
// names neither).
uint16_t SelectedElementVersion(const CDocElementInfo& info, const StreamDescriptor& descriptor);

// The stamp's bytes for info with the selected version number.
[[nodiscard]] std::array<uint8_t, kElementInfoStampBytes> ElementInfoRecord(const CDocElementInfo& info,
                                                                           uint16_t version);

// Writes (replacing) the stamp of the element elementName of storage.
[[nodiscard]] plat::HRESULT WriteElementInfoStamp(plat::IStorage* storage, std::u16string_view elementName,
                                    const CDocElementInfo& info, uint16_t version);

// Removes the element's stamp, if any; the result is the storage's.
[[nodiscard]] plat::HRESULT RemoveElementInfoStamp(plat::IStorage* storage, std::u16string_view elementName);

}  // namespace vlk
