#pragma once
// Big-endian values, UTF-16 text and 32-bit arrays in streams. The 1/0 forms answer 1 only when
// the whole value was transferred and lose the storage result; the HRESULT forms answer S_OK,
// the failing call's result, or STG_E_ACCESSDENIED for a short transfer.
//
// The text and array forms move at most 128 bytes per call (64 units or 32 values), convert
// each piece from or to big-endian, stop after the first piece that comes back short or fails,
// report the whole units moved and answer the last call's result. A read of 0 units still makes
// one call, of 0 bytes.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

[[nodiscard]] int ReadStreamU16(plat::IStream* stream, uint16_t* value);
[[nodiscard]] int ReadStreamU32(plat::IStream* stream, uint32_t* value);
[[nodiscard]] int WriteStreamU16(plat::IStream* stream, uint16_t value);
[[nodiscard]] int WriteStreamU32(plat::IStream* stream, uint32_t value);

[[nodiscard]] plat::HRESULT ReadStreamU32BE(plat::IStream* stream, uint32_t* value);
[[nodiscard]] plat::HRESULT WriteStreamU32BE(plat::IStream* stream, uint32_t value);
[[nodiscard]] plat::HRESULT WriteStreamU16BE(plat::IStream* stream, uint16_t value);

[[nodiscard]] plat::HRESULT ReadStreamWideChars(plat::IStream* stream, char16_t* units, uint32_t unitCount, uint32_t* unitsRead);
[[nodiscard]] plat::HRESULT WriteStreamWideChars(plat::IStream* stream, const char16_t* units, uint32_t unitCount,
                                   uint32_t* unitsWritten);
[[nodiscard]] plat::HRESULT ReadStreamU32Array(plat::IStream* stream, uint32_t* values, uint32_t valueCount, uint32_t* valuesRead);
[[nodiscard]] plat::HRESULT WriteStreamU32Array(plat::IStream* stream, const uint32_t* values, uint32_t valueCount,
                                  uint32_t* valuesWritten);

}  // namespace vlk
