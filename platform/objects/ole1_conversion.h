#pragma once
// The first OLE's object streams: an embedded object's storage written into such a stream and
// read back. The stream is reached through the first OLE's stream interface (get and put calls),
// so that any carrier of bytes can hold it.
//
// Layout, little-endian: u32 version 0x0501; u32 format identifier 2 (an embedded object); the
// class name, the topic name and the item name, each u32 length n (with its NUL, 0 for none)
// and n 8-bit characters; u32 native-data size and the native data; then the presentation: u32
// version 0x0501 and u32 format identifier, 0 for none, or 5 followed by a class name, i32
// width, i32 height, u32 data size and the data. The class name is the ProgID of the class the
// storage records (its braced identifier when the class has none); the native data is the
// storage's compound-file image. No presentation is written: objects here give their picture
// again once loaded, and a presentation read is passed over.

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/storage/storage.h"

namespace plat {

struct OleStream;

// The stream interface: each call answers the number of bytes moved.
struct OleStreamMethods {
    uint32_t (*get)(OleStream* self, void* buffer, uint32_t count);
    uint32_t (*put)(OleStream* self, const void* buffer, uint32_t count);
};

// A stream of the first OLE: its table of calls; its maker derives from it to keep what the
// calls read and write.
struct OleStream {
    const OleStreamMethods* methods = nullptr;
};

inline constexpr uint32_t kOle1StreamVersion = 0x0501;
inline constexpr uint32_t kOle1EmbeddedFormat = 2;
inline constexpr uint32_t kOle1NoPresentation = 0;
inline constexpr uint32_t kOle1StandardPresentation = 5;
// The longest class, topic or item name read (NUL included).
inline constexpr uint32_t kOle1MaxNameLength = 1024;

inline constexpr HRESULT CONVERT10_S_NO_PRESENTATION = MakeHResult(0x000401C0);
inline constexpr HRESULT CONVERT10_E_OLESTREAM_GET = MakeHResult(0x800401C0);
inline constexpr HRESULT CONVERT10_E_OLESTREAM_PUT = MakeHResult(0x800401C1);
inline constexpr HRESULT CONVERT10_E_OLESTREAM_FMT = MakeHResult(0x800401C2);

// Writes the storage as an embedded object. E_INVALIDARG for null arguments; STG_E_DOCFILECORRUPT
// when the storage records no class; the storage's failure; CONVERT10_E_OLESTREAM_PUT for a
// short put.
[[nodiscard]] HRESULT OleConvertIStorageToOLESTREAM(IStorage* storage, OleStream* stream);

// Reads an embedded object into the storage: S_OK, or CONVERT10_S_NO_PRESENTATION when the
// stream carries no presentation (the storage then holds none either; here always so).
// E_INVALIDARG for null arguments; CONVERT10_E_OLESTREAM_GET for a short get;
// CONVERT10_E_OLESTREAM_FMT for another version or format identifier, a name longer than
// kOle1MaxNameLength or without its NUL, or native data that is not a compound-file image; the
// storage's failure. Memory taken grows with the bytes the stream really delivers.
[[nodiscard]] HRESULT OleConvertOLESTREAMToIStorage(OleStream* stream, IStorage* storage);

}  // namespace plat
