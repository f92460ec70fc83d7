/*
 * Converts class information between its in-memory form and the big-endian stream kept in a
 * document's storage. Reading and writing go through the fields in the same order, so a change of
 * layout must be made in both functions. Texts are stored as a unit count followed by the units,
 * and both directions hold them to kMaxClassTextUnits.
 */
#include "platform/convlib/class_information.h"

#include <vector>

#include "platform/convlib/library_stream.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint16_t kFormatWord = 1;
// The largest stream the layout allows: format word, two texts of the longest length and the
// fixed fields.
constexpr size_t kMaxStreamBytes = 2 + 2 * (2 + 2 * kMaxClassTextUnits) + 2 + 1 + 1 + 4;

bool ReadText(BigEndianReader& reader, std::u16string& out) {
    const uint16_t units = reader.U16();
    // The count comes from the file, so it is tested before it sizes the string.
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
    std::vector<uint8_t> bytes;
    const HRESULT read = ReadLibraryStream(storage, kClassInformationStream, kMaxStreamBytes, bytes);
    if (Failed(read)) return read;
    BigEndianReader reader(bytes);
    // Filled apart from out, so that a corrupt stream leaves the caller's object as it was.
    ClassInformation info;
    if (reader.U16() != kFormatWord || !ReadText(reader, info.className)) return STG_E_DOCFILECORRUPT;
    info.version = reader.U16();
    info.flags = reader.U8();
    info.conversionBits = reader.U8();
    info.elementVersions[0] = reader.U16();
    info.elementVersions[1] = reader.U16();
    // Bytes left over after the converter name make the stream corrupt just as a missing field
    // does.
    if (!ReadText(reader, info.converterName) || reader.Remaining() != 0) return STG_E_DOCFILECORRUPT;
    out = std::move(info);
    return S_OK;
}

HRESULT WriteClassInformation(IStorage* storage, const ClassInformation& info) {
    // Tested before anything is written; the limit also keeps the unit count within the 16 bits
    // that AppendText casts it to.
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
    return WriteLibraryStream(storage, kClassInformationStream, bytes);
}

}  // namespace plat
