#include "platform/storage/storage_class.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/clipboard_formats.h"

namespace plat {

namespace {

constexpr uint32_t kCompObjReserved1 = 0xFFFE0001;
constexpr uint32_t kCompObjVersion = 0x00000A03;
constexpr uint32_t kUnicodeMarker = 0x71B239F4;
constexpr uint32_t kFormatByNumber = 0xFFFFFFFF;
constexpr uint32_t kFormatByNumberToo = 0xFFFFFFFE;
constexpr uint32_t kOleStreamVersion = 0x02000001;
constexpr uint32_t kOleConvertFlag = 0x00000004;
constexpr uint32_t kOleStreamSize = 20;
// Larger "\1CompObj" or "\1Ole" streams are not ours to read whole.
constexpr uint64_t kMaxDescriptionStream = 64 * 1024;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutGuid(std::vector<uint8_t>& out, const GUID& g) {
    PutU32(out, g.data1);
    out.push_back(static_cast<uint8_t>(g.data2));
    out.push_back(static_cast<uint8_t>(g.data2 >> 8));
    out.push_back(static_cast<uint8_t>(g.data3));
    out.push_back(static_cast<uint8_t>(g.data3 >> 8));
    out.insert(out.end(), g.data4.begin(), g.data4.end());
}

GUID GetGuid(std::span<const uint8_t, 16> b) {
    GUID g;
    g.data1 = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    g.data2 = static_cast<uint16_t>(b[4] | b[5] << 8);
    g.data3 = static_cast<uint16_t>(b[6] | b[7] << 8);
    for (size_t i = 0; i < 8; ++i) g.data4[i] = b[8 + i];
    return g;
}

// Text as ANSI for the older half of the stream: ASCII kept, anything else '?'.
std::string Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

void PutAnsi(std::vector<uint8_t>& out, std::string_view text, bool present) {
    if (!present) return PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void PutUnicode(std::vector<uint8_t>& out, std::u16string_view text, bool present) {
    if (!present) return PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(text.size() + 1));
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// A reader over the bytes that refuses to pass their end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::optional<uint32_t> U32() {
        if (bytes_.size() - pos_ < 4) return std::nullopt;
        const uint8_t* b = bytes_.data() + pos_;
        pos_ += 4;
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    bool Skip(size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    // A counted string of `count` units of `unit` bytes, the last of which is the terminator.
    std::optional<std::u16string> Counted(uint32_t count, size_t unit) {
        if (count == 0) return std::u16string{};
        if ((bytes_.size() - pos_) / unit < count) return std::nullopt;
        std::u16string text;
        text.reserve(count - 1);
        for (uint32_t i = 0; i + 1 < count; ++i) {
            const uint8_t* b = bytes_.data() + pos_ + i * unit;
            text.push_back(unit == 1 ? char16_t{b[0]} : static_cast<char16_t>(b[0] | b[1] << 8));
        }
        pos_ += size_t{count} * unit;
        // Stop at an embedded terminator.
        if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
        return text;
    }
    // A format: none, a number, or a name (registered here).
    std::optional<uint32_t> Format(size_t unit) {
        const auto marker = U32();
        if (!marker) return std::nullopt;
        if (*marker == 0) return 0u;
        if (*marker == kFormatByNumber || *marker == kFormatByNumberToo) return U32();
        const auto name = Counted(*marker, unit);
        if (!name) return std::nullopt;
        return RegisterClipboardFormat(*name);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// The whole of a small stream of the storage; an error code when it is missing or too large.
HRESULT ReadSmallStream(IStorage* storage, const char16_t* name, std::vector<uint8_t>* out) {
    ComPtr<IStream> stream;
    if (HRESULT hr = storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()); Failed(hr)) return hr;
    StatStg stat;
    if (HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); Failed(hr)) return hr;
    if (stat.size > kMaxDescriptionStream) return STG_E_DOCFILECORRUPT;
    out->assign(static_cast<size_t>(stat.size), 0);
    uint32_t read = 0;
    if (HRESULT hr = stream->Read(out->data(), static_cast<uint32_t>(out->size()), &read); Failed(hr)) return hr;
    out->resize(read);
    return S_OK;
}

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
    const HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
    *clsid = Succeeded(hr) ? stat.clsid : GUID_NULL;
    return hr;
}

HRESULT WriteClassStm(IStream* stream, const CLSID& clsid) {
    if (!stream) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    PutGuid(bytes, clsid);
    uint32_t written = 0;
    if (HRESULT hr = stream->Write(bytes.data(), 16, &written); Failed(hr)) return hr;
    return written == 16 ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
    if (!stream || !clsid) return E_INVALIDARG;
    uint8_t bytes[16];
    uint32_t read = 0;
    if (HRESULT hr = stream->Read(bytes, 16, &read); Failed(hr)) return hr;
    if (read != 16) return STG_E_READFAULT;
    *clsid = GetGuid(std::span<const uint8_t, 16>(bytes, 16));
    return S_OK;
}

HRESULT WriteFmtUserTypeStg(IStorage* storage, uint32_t format, const char16_t* userType) {
    if (!storage) return E_INVALIDARG;
    const std::u16string formatName = format >= kFirstRegisteredFormat ? GetClipboardFormatName(format) : u"";
    const bool byName = !formatName.empty();
    const std::u16string_view type = userType ? std::u16string_view(userType) : std::u16string_view();

    std::vector<uint8_t> bytes;
    PutU32(bytes, kCompObjReserved1);
    PutU32(bytes, kCompObjVersion);
    PutU32(bytes, 0xFFFFFFFF);
    CLSID clsid{};
    if (HRESULT hr = ReadClassStg(storage, &clsid); Failed(hr)) return hr;
    PutGuid(bytes, clsid);
    PutAnsi(bytes, Narrow(type), userType != nullptr);
    if (byName) {
        PutAnsi(bytes, Narrow(formatName), true);
    } else if (format != 0) {
        PutU32(bytes, kFormatByNumber);
        PutU32(bytes, format);
    } else {
        PutU32(bytes, 0);
    }
    PutU32(bytes, 0);  // no program identifier
    PutU32(bytes, kUnicodeMarker);
    PutUnicode(bytes, type, userType != nullptr);
    if (byName) {
        PutUnicode(bytes, formatName, true);
    } else if (format != 0) {
        PutU32(bytes, kFormatByNumber);
        PutU32(bytes, format);
    } else {
        PutU32(bytes, 0);
    }
    PutU32(bytes, 0);
    return WriteWholeStream(storage, kCompObjStreamName, bytes);
}

HRESULT ReadFmtUserTypeStg(IStorage* storage, uint32_t* format, std::u16string* userType) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    if (HRESULT hr = ReadSmallStream(storage, kCompObjStreamName, &bytes); Failed(hr)) return hr;
    Reader reader(bytes);
    if (!reader.Skip(28)) return STG_E_DOCFILECORRUPT;
    const auto ansiLength = reader.U32();
    if (!ansiLength) return STG_E_DOCFILECORRUPT;
    auto type = reader.Counted(*ansiLength, 1);
    auto fmt = type ? reader.Format(1) : std::nullopt;
    if (!type || !fmt) return STG_E_DOCFILECORRUPT;
    // The Unicode half, when the stream has it, gives the exact texts.
    if (const auto progIdLength = reader.U32(); progIdLength && reader.Skip(*progIdLength)) {
        if (const auto marker = reader.U32(); marker && *marker == kUnicodeMarker) {
            const auto wideLength = reader.U32();
            auto wideType = wideLength ? reader.Counted(*wideLength, 2) : std::nullopt;
            auto wideFormat = wideType ? reader.Format(2) : std::nullopt;
            if (!wideType || !wideFormat) return STG_E_DOCFILECORRUPT;
            type = std::move(wideType);
            fmt = wideFormat;
        }
    }
    if (format) *format = *fmt;
    if (userType) *userType = std::move(*type);
    return S_OK;
}

HRESULT GetConvertStg(IStorage* storage) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    if (Failed(ReadSmallStream(storage, kOleStreamName, &bytes))) return S_FALSE;
    Reader reader(bytes);
    const auto version = reader.U32();
    const auto flags = reader.U32();
    return version && flags && (*flags & kOleConvertFlag) ? S_OK : S_FALSE;
}

HRESULT SetConvertStg(IStorage* storage, bool convert) {
    if (!storage) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    if (Failed(ReadSmallStream(storage, kOleStreamName, &bytes)) || bytes.size() < 8) {
        if (!convert) return S_OK;
        bytes.clear();
        PutU32(bytes, kOleStreamVersion);
        bytes.resize(kOleStreamSize, 0);
    }
    uint32_t flags = uint32_t{bytes[4]} | uint32_t{bytes[5]} << 8 | uint32_t{bytes[6]} << 16 | uint32_t{bytes[7]} << 24;
    flags = convert ? (flags | kOleConvertFlag) : (flags & ~kOleConvertFlag);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(flags >> (8 * i));
    return WriteWholeStream(storage, kOleStreamName, bytes);
}

}  // namespace plat
