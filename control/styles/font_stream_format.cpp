#include "control/styles/font_stream_format.h"

#include <array>
#include <string_view>

#include "control/textstore/big_endian_bytes.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"

namespace vlk {

namespace font_stream_detail {

constexpr uint32_t kFontTag = FourCharTag("Font");

// A stored name can be longer than its field: the units beyond the field are read and
// dropped, and the field keeps what fits (see FontDescription::SetFaceName).
using NameBuffer = std::array<char16_t, plat::kFontNameUnits>;

std::u16string_view ReadStoredName(CBufStreamBase& reader, NameBuffer& buffer) {
    size_t length = 0;
    for (char16_t unit = reader.ReadU16(); unit != 0; unit = reader.ReadU16()) {
        if (length < buffer.size()) buffer[length++] = unit;
    }
    return {buffer.data(), length};
}

void WriteStoredName(CBufStreamWriter& writer, std::u16string_view name) {
    writer.WriteChars(name.data(), static_cast<uint32_t>(name.size()));
    writer.WriteU16(0);
}

}  // namespace font_stream_detail

void WriteFontStreamHeader(CBufStreamWriter& writer, uint16_t count) {
    writer.WriteU32(font_stream_detail::kFontTag).WriteU32(kStreamVersionTag).WriteU16(count);
}

void WriteStoredFont(CBufStreamWriter& writer, uint16_t id, const CFontDescription& description) {
    writer.WriteU16(id);
    for (const int32_t value : {description.height, description.width, description.escapement,
                                description.orientation, description.weight}) {
        writer.WriteU32(static_cast<uint32_t>(value));
    }
    for (const uint8_t value : {description.italic, description.underline, description.strikeOut, description.charSet,
                                description.outPrecision, description.clipPrecision, description.quality,
                                description.pitchAndFamily}) {
        writer.WriteByte(value);
    }
    font_stream_detail::WriteStoredName(writer, description.FaceName());
    writer.WriteU32(description.flags).WriteU32(description.classBits).WriteU32(description.extra);
    font_stream_detail::WriteStoredName(writer, description.StyleName());
}

bool ReadFontStream(plat::IStream* stream, std::vector<StoredFont>& fonts) {
    using namespace font_stream_detail;
    CBufStreamReader reader(stream);
    if (reader.ReadU32() != kFontTag || reader.ReadU32() != kStreamVersionTag) return false;
    const uint16_t count = reader.ReadU16();
    // Each font is read before it is kept, so the list never outgrows the stream.
    NameBuffer name{};
    for (uint16_t i = 0; i < count; ++i) {
        StoredFont font;
        font.id = reader.ReadU16();
        CFontDescription& description = font.description;
        description.height = static_cast<int32_t>(reader.ReadU32());
        description.width = static_cast<int32_t>(reader.ReadU32());
        description.escapement = static_cast<int32_t>(reader.ReadU32());
        description.orientation = static_cast<int32_t>(reader.ReadU32());
        description.weight = static_cast<int32_t>(reader.ReadU32());
        description.italic = reader.ReadByte();
        description.underline = reader.ReadByte();
        description.strikeOut = reader.ReadByte();
        description.charSet = reader.ReadByte();
        description.outPrecision = reader.ReadByte();
        description.clipPrecision = reader.ReadByte();
        description.quality = reader.ReadByte();
        description.pitchAndFamily = reader.ReadByte();
        description.SetFaceName(ReadStoredName(reader, name));
        description.flags = reader.ReadU32();
        description.classBits = reader.ReadU32();
        description.extra = reader.ReadU32();
        description.SetStyleName(ReadStoredName(reader, name));
        fonts.push_back(font);
    }
    return true;
}

}  // namespace vlk
