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
#include "platform/util/local_file.h"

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

// ---- The document file code's number functions ----
// Every transfer goes through ReadStream/WriteStream. The multi-value forms store values low
// byte first, in pieces of 128 bytes (64 or 32 values), and stop after the first piece that
// fails or comes back short; a short read with a success result shows only in the out count
// (values delivered; a trailing odd byte is dropped). The single-value forms answer S_OK or,
// for any short or failed transfer, STG_E_ACCESSDENIED, leaving the value alone on a failed
// read. The stored formats fix their byte orders: StreamReadU16 alone takes the first byte as
// the high byte; StreamWriteU16 and both 32-bit forms are low byte first. A null stream, or a
// null array with a count, gives STG_E_INVALIDPOINTER.

[[nodiscard]] plat::HRESULT StreamReadU16(plat::IStream* stream, uint16_t* value);
[[nodiscard]] plat::HRESULT StreamReadU32(plat::IStream* stream, uint32_t* value);
[[nodiscard]] plat::HRESULT StreamWriteU16(plat::IStream* stream, uint16_t value);
[[nodiscard]] plat::HRESULT StreamWriteU32(plat::IStream* stream, uint32_t value);
// The result of the last read; *valuesRead (optional) the values delivered.
[[nodiscard]] plat::HRESULT StreamReadU16s(plat::IStream* stream, uint16_t* values, uint32_t count, uint32_t* valuesRead);
[[nodiscard]] plat::HRESULT StreamReadU32s(plat::IStream* stream, uint32_t* values, uint32_t count, uint32_t* valuesRead);
// The result of the last write; *valuesWritten (optional) the values written.
[[nodiscard]] plat::HRESULT StreamWriteU16s(plat::IStream* stream, const uint16_t* values, uint32_t count,
                                            uint32_t* valuesWritten);
[[nodiscard]] plat::HRESULT StreamWriteU32s(plat::IStream* stream, const uint32_t* values, uint32_t count,
                                            uint32_t* valuesWritten);
// Reads count values, low byte first, from an open file at its position in pieces of 128
// bytes; stops at a read error (keeping what came before) or at the end of the file. The
// number of values delivered.
uint32_t SourceReadU16s(plat::LocalFile& source, uint16_t* values, uint32_t count);

}  // namespace vlk
