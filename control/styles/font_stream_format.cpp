#include "control/styles/font_stream_format.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "control/textstore/stream_tag.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"

namespace vlk {

namespace {

constexpr uint32_t kFontTag = plat::FourCharTag("Font");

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
    // the writer raises on a failed write
    static_cast<void>(writer.WriteChars(name.data(), static_cast<uint32_t>(name.size())));
    writer.WriteU16(0);
}

}  // namespace

void WriteFontStreamHeader(CBufStreamWriter& writer, uint16_t count) {
    writer.WriteU32(kFontTag).WriteU32(kStreamVersionTag).WriteU16(count);
}

void WriteStoredFont(CBufStreamWriter& writer, uint16_t id, const CFontDescription& description) {
    writer.WriteU16(id);
    plat::ForEachFontField(description, [&writer](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_array_v<Field>) {
            WriteStoredName(writer, plat::FontNameOfField(field));
        } else if constexpr (sizeof(Field) == 1) {
            writer.WriteByte(field);
        } else {
            writer.WriteU32(static_cast<uint32_t>(field));
        }
    });
}

bool ReadFontStream(plat::IStream* stream, std::vector<StoredFont>& fonts) {
    CBufStreamReader reader(stream);
    if (reader.ReadU32() != kFontTag || reader.ReadU32() != kStreamVersionTag) return false;
    const uint16_t count = reader.ReadU16();
    // Each font is read before it is kept, so the list never outgrows the stream.
    NameBuffer name{};
    for (uint16_t i = 0; i < count; ++i) {
        StoredFont font;
        font.id = reader.ReadU16();
        plat::ForEachFontField(font.description, [&reader, &name](auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_array_v<Field>) {
                plat::SetFontNameField(field, ReadStoredName(reader, name));
            } else if constexpr (sizeof(Field) == 1) {
                field = reader.ReadByte();
            } else {
                field = static_cast<Field>(reader.ReadU32());
            }
        });
        plat::BringFontIntoRange(font.description);
        fonts.push_back(font);
    }
    return true;
}

}  // namespace vlk
