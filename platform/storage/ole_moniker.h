#pragma once
// File monikers (the name of a document by its path), saving a moniker into a stream, and a
// stream of its own in memory.

#include <cstdint>
#include <span>
#include <string>

#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace plat {

// {00000303-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_FileMoniker{0x00000303, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A moniker naming the file at path (its display name). E_INVALIDARG for null arguments.
[[nodiscard]] HRESULT CreateFileMoniker(const char16_t* path, IMoniker** out);
// Writes the moniker's class and then the moniker itself at the stream's position.
[[nodiscard]] HRESULT OleSaveToStream(IMoniker* moniker, IStream* stream);
// Reads a moniker that OleSaveToStream wrote, from the stream's position: a file moniker (the
// only kind here). STG_E_READFAULT when the stream ends early, STG_E_DOCFILECORRUPT for another
// class or a length the bytes do not hold (a name is at most kMaxMonikerPathUnits units).
inline constexpr uint32_t kMaxMonikerPathUnits = 32767;
[[nodiscard]] HRESULT OleLoadFromStream(IStream* stream, IMoniker** out);
// A new empty read-write stream in memory, alone (its memory goes with its last reference).
[[nodiscard]] HRESULT CreateMemoryStream(IStream** out);
// The same holding a copy of the bytes, positioned at their start.
[[nodiscard]] HRESULT CreateMemoryStreamOver(std::span<const uint8_t> bytes, IStream** out);

}  // namespace plat
