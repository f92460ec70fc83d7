/*
 * Reads and writes the class id of a storage or stream, and two small description streams: one
 * with the user type and clipboard format, one with the convert flag. Description streams are
 * handled whole: ReadSmallStream loads one into a vector under a size limit, and WriteWholeStream
 * replaces one from a vector. The user type and format are stored twice, as ANSI and then as
 * UTF-16, and the reader prefers the second set when its marker is there. WriteFmtUserTypeStg also
 * embeds the storage's current class id, so the class has to be set before it is called.
 */
#include "platform/storage/storage_class.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/clipboard_formats.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint32_t kCompObjReserved1 = 0xFFFE0001;
constexpr uint32_t kCompObjVersion = 0x00000A03;
constexpr uint32_t kUnicodeMarker = 0x71B239F4;
constexpr uint32_t kFormatByNumber = 0xFFFFFFFF;
// Accepted when reading as another sign that a number follows; the writer here uses only
// kFormatByNumber.
constexpr uint32_t kFormatByNumberToo = 0xFFFFFFFE;
constexpr uint32_t kOleStreamVersion = 0x02000001;
constexpr uint32_t kOleConvertFlag = 0x00000004;
// Size of a newly made stream: the version word, the flag word and 12 zero bytes.
constexpr uint32_t kOleStreamSize = 20;
// The "\1Ole" stream's flag word follows its version word.
constexpr size_t kOleFlagsOffset = 4;
// Larger "\1CompObj" or "\1Ole" streams are not ours to read whole.
constexpr uint64_t kMaxDescriptionStream = 64 * 1024;

// Appends 16 bytes: 4 + 2 + 2 for the integer fields in little-endian order, then the 8 bytes of
// data4 as they stand. GetGuid reads the same layout.
void PutGuid(LittleEndianAppender& out, const GUID& g) {
    out.Append(g.data1);
    out.Append(g.data2);
    out.Append(g.data3);
    out.AppendBytes(g.data4);
}

GUID GetGuid(std::span<const uint8_t, 16> b) {
    GUID g;
    g.data1 = LoadLittle<uint32_t>(b.data());
    g.data2 = LoadLittle<uint16_t>(b.data() + 4);
    g.data3 = LoadLittle<uint16_t>(b.data() + 6);
    std::copy(b.begin() + 8, b.end(), g.data4.begin());
    return g;
}

// Text as ANSI for the older half of the stream: ASCII kept, anything else '?'.
std::string Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A counted string: its unit count with the terminator, its units, the terminator; a count of
// 0 alone when the text is not present.
template <class Unit>
void PutCounted(LittleEndianAppender& out, std::basic_string_view<Unit> text, bool present) {
    if (!present) return out.Append<uint32_t>(0);
    // The count is in units, not bytes: "ab" is stored as 3, 'a', 'b', 0 in either width. An empty
    // text that is present has count 1, which keeps it apart from an absent one with count 0.
    out.Append(static_cast<uint32_t>(text.size() + 1));
    out.AppendInts<Unit>(text);
    out.Append(Unit{0});
}

// A counted string of `count` units of `unit` bytes, the last of which is the terminator
// whatever it holds (an earlier zero unit ends the text too); none when the reader has failed
// or the units are not all there.
std::optional<std::u16string> ReadCounted(LittleEndianReader& reader, uint32_t count, size_t unit) {
    // Dividing the remaining bytes avoids the overflow that count * unit could have. With 10 bytes
    // left and 2-byte units, a count of 6 is refused. The check also comes before the reserve, so
    // a false count can't cause a huge allocation.
    if (!reader.Ok() || count > reader.Remaining() / unit) return std::nullopt;
    std::u16string text;
    text.reserve(count);
    for (uint32_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(unit == 1 ? reader.U8() : reader.U16()));
    // Without a zero unit, find gives npos and the minimum is size - 1, so the last unit is
    // dropped: 'a', 'b', 'c' becomes "ab". For 'a', 0, 'b' the result is "a".
    if (!text.empty()) text.resize(std::min(text.find(u'\0'), text.size() - 1));
    return text;
}

// A format: none, a number, or a name (registered here).
std::optional<uint32_t> ReadFormat(LittleEndianReader& reader, size_t unit) {
    const uint32_t marker = reader.U32();
    if (!reader.Ok()) return std::nullopt;
    // Zero is a valid answer meaning no format, while nullopt means the data is malformed; callers
    // rely on the difference.
    if (marker == 0) return 0u;
    if (marker == kFormatByNumber || marker == kFormatByNumberToo) {
        const uint32_t number = reader.U32();
        return reader.Ok() ? std::optional(number) : std::nullopt;
    }
    // Any other marker value is itself the unit count of the name.
    const auto name = ReadCounted(reader, marker, unit);
    if (!name) return std::nullopt;
    return RegisterClipboardFormat(*name);
}

// The whole of a small stream of the storage; an error code when it is missing or too large.
HRESULT ReadSmallStream(IStorage* storage, const char16_t* name, std::vector<uint8_t>* out) {
    ComPtr<IStream> stream;
    if (HRESULT hr = storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()); Failed(hr)) return hr;
    StatStg stat;
    if (HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); Failed(hr)) return hr;
    // Checked before the vector is sized, so the stream's claimed size can't force a large
    // allocation and the cast to 32 bits below loses nothing.
    if (stat.size > kMaxDescriptionStream) return STG_E_DOCFILECORRUPT;
    out->assign(static_cast<size_t>(stat.size), 0);
    uint32_t read = 0;
    if (HRESULT hr = stream->Read(out->data(), static_cast<uint32_t>(out->size()), &read); Failed(hr)) return hr;
    out->resize(read);
    return S_OK;
}

// STGM_CREATE replaces an existing stream, so no tail of longer old contents remains after the new
// bytes.
HRESULT WriteWholeStream(IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> stream;
    if (HRESULT hr = storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out());
        Failed(hr)) {
        return hr;
    }
    uint32_t written = 0;
    if (HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) return hr;
    return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

}  // namespace

HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid) {
    if (!storage) return E_INVALIDARG;
    return storage->SetClass(clsid);
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
    if (!storage || !clsid) return E_INVALIDARG;
    StatStg stat;
    // On failure the caller's class id is set to GUID_NULL rather than left as it was.
    const HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
    *clsid = Succeeded(hr) ? stat.clsid : GUID_NULL;
    return hr;
}

HRESULT WriteClassStm(IStream* stream, const CLSID& clsid) {
    if (!stream) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    LittleEndianAppender out(bytes);
    PutGuid(out, clsid);
    uint32_t written = 0;
    if (HRESULT hr = stream->Write(bytes.data(), 16, &written); Failed(hr)) return hr;
    return written == 16 ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
    if (!stream || !clsid) return E_INVALIDARG;
    uint8_t bytes[16];
    uint32_t read = 0;
    if (HRESULT hr = stream->Read(bytes, 16, &read); Failed(hr)) return hr;
    // The class id is left untouched on this path, unlike in ReadClassStg. On success the stream
    // stands just past the 16 bytes, where OleLoadFromStream continues.
    if (read != 16) return STG_E_READFAULT;
    *clsid = GetGuid(std::span<const uint8_t, 16>(bytes, 16));
    return S_OK;
}

HRESULT WriteFmtUserTypeStg(IStorage* storage, uint32_t format, const char16_t* userType) {
    if (!storage) return E_INVALIDARG;
    // Only registered formats are looked up by name. One without a name falls back to its number,
    // as do the formats below the first registered one.
    const std::u16string formatName = format >= kFirstRegisteredFormat ? GetClipboardFormatName(format) : u"";
    const bool byName = !formatName.empty();
    const std::u16string_view type = userType ? std::u16string_view(userType) : std::u16string_view();

    std::vector<uint8_t> bytes;
    LittleEndianAppender out(bytes);
    out.Append(kCompObjReserved1);
    out.Append(kCompObjVersion);
    out.Append<uint32_t>(0xFFFFFFFF);
    CLSID clsid{};
    if (HRESULT hr = ReadClassStg(storage, &clsid); Failed(hr)) return hr;
    // This completes the header of 4 + 4 + 4 + 16 = 28 bytes that ReadFmtUserTypeStg skips.
    PutGuid(out, clsid);
    PutCounted<char>(out, Narrow(type), userType != nullptr);
    if (byName) {
        PutCounted<char>(out, Narrow(formatName), true);
    } else if (format != 0) {
        out.Append(kFormatByNumber);
        out.Append(format);
    } else {
        out.Append<uint32_t>(0);
    }
    out.Append<uint32_t>(0);  // no program identifier
    out.Append(kUnicodeMarker);
    PutCounted<char16_t>(out, type, userType != nullptr);
    if (byName) {
        PutCounted<char16_t>(out, formatName, true);
    } else if (format != 0) {
        out.Append(kFormatByNumber);
        out.Append(format);
    } else {
        out.Append<uint32_t>(0);
    }
    out.Append<uint32_t>(0);
    return WriteWholeStream(storage, kCompObjStreamName, bytes);
}

HRESULT ReadFmtUserTypeStg(IStorage* storage, uint32_t* format, std::u16string* userType) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    if (HRESULT hr = ReadSmallStream(storage, kCompObjStreamName, &bytes); Failed(hr)) return hr;
    LittleEndianReader reader(bytes);
    // The header values and the embedded class id are not interpreted here.
    if (!reader.Skip(28)) return STG_E_DOCFILECORRUPT;
    const uint32_t ansiLength = reader.U32();
    auto type = ReadCounted(reader, ansiLength, 1);
    // The fields have no offsets of their own, so the format can be found only after the type was
    // read in full.
    auto fmt = type ? ReadFormat(reader, 1) : std::nullopt;
    if (!type || !fmt) return STG_E_DOCFILECORRUPT;
    // The Unicode half, when the stream has it, gives the exact texts.
    if (const uint32_t progIdLength = reader.U32(); reader.Skip(progIdLength)) {
        // A stream that ends before the marker, or has another value there, keeps the ANSI
        // results. Once the marker matches, a malformed wide half fails the whole call instead of
        // falling back.
        if (const uint32_t marker = reader.U32(); reader.Ok() && marker == kUnicodeMarker) {
            const uint32_t wideLength = reader.U32();
            auto wideType = ReadCounted(reader, wideLength, 2);
            auto wideFormat = wideType ? ReadFormat(reader, 2) : std::nullopt;
            if (!wideType || !wideFormat) return STG_E_DOCFILECORRUPT;
            type = std::move(wideType);
            fmt = wideFormat;
        }
    }
    // Both outputs are optional and are written only after all parsing has succeeded, so an error
    // leaves them unchanged.
    if (format) *format = *fmt;
    if (userType) *userType = std::move(*type);
    return S_OK;
}

HRESULT GetConvertStg(IStorage* storage) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    // A stream that can't be read means the flag is not set, not an error; the caller sees
    // S_FALSE.
    if (Failed(ReadSmallStream(storage, kOleStreamName, &bytes))) return S_FALSE;
    uint32_t flags = 0;
    return LoadAt<ByteOrder::kLittle>(bytes, kOleFlagsOffset, flags) && (flags & kOleConvertFlag) ? S_OK : S_FALSE;
}

HRESULT SetConvertStg(IStorage* storage, bool convert) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    if (Failed(ReadSmallStream(storage, kOleStreamName, &bytes)) || bytes.size() < kOleFlagsOffset + sizeof(uint32_t)) {
        // With no flag word to clear, the flag already counts as off, so no stream is created.
        if (!convert) return S_OK;
        bytes.assign(kOleStreamSize, 0);
        StoreLittle(bytes.data(), kOleStreamVersion);
    }
    uint8_t* flagBytes = bytes.data() + kOleFlagsOffset;
    const uint32_t flags = LoadLittle<uint32_t>(flagBytes);
    // Changes the one bit and keeps the rest: setting it turns 0x1 into 0x5, clearing it turns 0x5
    // back into 0x1. Bytes after the flag word are written back as they were read.
    StoreLittle(flagBytes, convert ? (flags | kOleConvertFlag) : (flags & ~kOleConvertFlag));
    return WriteWholeStream(storage, kOleStreamName, bytes);
}

}  // namespace plat
