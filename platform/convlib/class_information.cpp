#include "platform/convlib/class_information.h"

#include <array>
#include <vector>

#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint16_t kFormatWord = 1;
constexpr uint32_t kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kWriteMode = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
// The largest stream the layout allows: format word, two texts of the longest length and the
// fixed fields.
constexpr size_t kMaxStreamBytes = 2 + 2 * (2 + 2 * kMaxClassTextUnits) + 2 + 1 + 1 + 4;

bool ReadText(BigEndianReader& reader, std::u16string& out) {
    const uint16_t units = reader.U16();
    if (units > kMaxClassTextUnits) return false;
    out.resize(units);
    for (char16_t& unit : out) unit = reader.U16();
    return reader.Ok();
}

void AppendText(ByteAppender<ByteOrder::kBig>& appender, std::u16string_view text) {
    appender.Append(static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) appender.Append(static_cast<uint16_t>(unit));
}

}  // namespace

HRESULT ReadClassInformation(IStorage* storage, ClassInformation& out) {
    ComPtr<IStream> stream;
    const HRESULT opened = storage->OpenStream(kClassInformationStream.data(), kReadMode, stream.Out());
    if (Failed(opened)) return opened;
    std::array<uint8_t, kMaxStreamBytes + 1> bytes{};
    uint32_t got = 0;
    const HRESULT read = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
    if (Failed(read)) return read;
    if (got > kMaxStreamBytes) return STG_E_DOCFILECORRUPT;
    BigEndianReader reader(std::span<const uint8_t>(bytes.data(), got));
    ClassInformation info;
    if (reader.U16() != kFormatWord || !ReadText(reader, info.className)) return STG_E_DOCFILECORRUPT;
    info.version = reader.U16();
    info.flags = reader.U8();
    info.conversionBits = reader.U8();
    info.elementVersions[0] = reader.U16();
    info.elementVersions[1] = reader.U16();
    if (!ReadText(reader, info.converterName) || reader.Remaining() != 0) return STG_E_DOCFILECORRUPT;
    out = std::move(info);
    return S_OK;
}

HRESULT WriteClassInformation(IStorage* storage, const ClassInformation& info) {
    if (info.className.size() > kMaxClassTextUnits || info.converterName.size() > kMaxClassTextUnits) {
        return E_INVALIDARG;
    }
    std::vector<uint8_t> bytes;
    ByteAppender<ByteOrder::kBig> appender(bytes);
    appender.Append(kFormatWord);
    AppendText(appender, info.className);
    appender.Append(info.version);
    appender.Append(info.flags);
    appender.Append(info.conversionBits);
    appender.Append(info.elementVersions[0]);
    appender.Append(info.elementVersions[1]);
    AppendText(appender, info.converterName);
    ComPtr<IStream> stream;
    const HRESULT created = storage->CreateStream(kClassInformationStream.data(), kWriteMode, stream.Out());
    if (Failed(created)) return created;
    uint32_t written = 0;
    const HRESULT wrote = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    if (Failed(wrote)) return wrote;
    return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

}  // namespace plat
