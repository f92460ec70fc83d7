/*
 * Builds and parses the object descriptor block. The writer computes the whole size first, fills a
 * buffer in field order and copies it to global memory; the reader takes the same fields in the
 * same order, then follows the two name offsets. Both sides must change together, since the order
 * of the calls is the layout.
 */
#include "control/core/olebase/object_descriptor.h"

#include <vector>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using Writer = plat::ByteWriter<plat::ByteOrder::kLittle>;
using Reader = plat::ByteReader<plat::ByteOrder::kLittle>;

// The three integers go out little-endian and the last eight bytes in stored order, 16 bytes in
// all. ReadGuid mirrors this.
void WriteGuid(Writer& writer, const plat::GUID& guid) {
    writer.Write(guid.data1);
    writer.Write(guid.data2);
    writer.Write(guid.data3);
    writer.WriteBytes(guid.data4);
}

plat::GUID ReadGuid(Reader& reader) {
    plat::GUID guid;
    guid.data1 = reader.U32();
    guid.data2 = reader.U16();
    guid.data3 = reader.U16();
    static_cast<void>(reader.ReadBytes(guid.data4));  // a short read shows in Ok()
    return guid;
}

// Takes two bytes per UTF-16 unit plus two for the NUL, the room MakeObjectDescriptor counts as
// size() + 1 units.
void WriteName(Writer& writer, std::u16string_view name) {
    for (const char16_t unit : name) writer.Write(static_cast<uint16_t>(unit));
    writer.Write(uint16_t{0});
}

// The name at `offset` of the block's first `size` bytes: none for offset 0; false when it does
// not lie wholly inside them.
bool ReadName(std::span<const uint8_t> block, uint32_t offset, std::optional<std::u16string>* name) {
    name->reset();
    if (offset == 0) return true;
    // An offset into the fixed head is refused as well as one past the end, so a name can't
    // overlap the fields.
    if (offset < kObjectDescriptorHeadSize || offset >= block.size()) return false;
    std::u16string text;
    // Both bytes of a unit must lie inside the block, so an odd last byte is never read. Leaving
    // the loop means no NUL was found.
    for (size_t at = offset; at + 1 < block.size(); at += 2) {
        const auto unit = plat::LoadLittle<uint16_t>(block.data() + at);
        if (unit == 0) {
            *name = std::move(text);
            return true;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    return false;
}

}  // namespace

plat::GlobalBlock MakeObjectDescriptor(const plat::CLSID& classId, uint32_t drawAspect, int32_t width, int32_t height,
                                       int32_t x, int32_t y, uint32_t miscStatus,
                                       std::optional<std::u16string_view> userType,
                                       std::optional<std::u16string_view> sourceOfCopy) {
    // Done before the sizes are taken, so the replacement is counted and then written as a second
    // copy of the text.
    if (!sourceOfCopy || sourceOfCopy->empty()) sourceOfCopy = userType;
    const size_t userUnits = userType ? userType->size() + 1 : 0;
    const size_t sourceUnits = sourceOfCopy ? sourceOfCopy->size() + 1 : 0;
    // For user type "Doc" and no source, each name takes 4 units: the size is 52 + 2 * 8 = 68,
    // with the names at offsets 52 and 60.
    const size_t size = kObjectDescriptorHeadSize + 2 * (userUnits + sourceUnits);
    if (size > UINT32_MAX) return {};
    std::vector<uint8_t> bytes(size);
    Writer writer(bytes);
    writer.Write(static_cast<uint32_t>(size));
    WriteGuid(writer, classId);
    writer.Write(drawAspect);
    writer.Write(width);
    writer.Write(height);
    writer.Write(x);
    writer.Write(y);
    writer.Write(miscStatus);
    writer.Write(userType ? kObjectDescriptorHeadSize : uint32_t{0});
    // The source name follows the user type name directly; without a user type it starts at 52,
    // right behind the head.
    writer.Write(sourceOfCopy ? static_cast<uint32_t>(kObjectDescriptorHeadSize + 2 * userUnits) : uint32_t{0});
    if (userType) WriteName(writer, *userType);
    if (sourceOfCopy) WriteName(writer, *sourceOfCopy);
    return plat::GlobalBlock::CopyOf(bytes);
}

std::optional<ObjectDescriptor> ReadObjectDescriptor(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    const uint32_t size = reader.U32();
    // The size the block gives may be smaller than the bytes passed, but not larger.
    if (bytes.size() < kObjectDescriptorHeadSize || size < kObjectDescriptorHeadSize || size > bytes.size()) {
        return std::nullopt;
    }
    ObjectDescriptor descriptor;
    descriptor.classId = ReadGuid(reader);
    descriptor.drawAspect = reader.U32();
    descriptor.width = reader.I32();
    descriptor.height = reader.I32();
    descriptor.x = reader.I32();
    descriptor.y = reader.I32();
    descriptor.miscStatus = reader.U32();
    const uint32_t userOffset = reader.U32();
    const uint32_t sourceOffset = reader.U32();
    // Names are looked up within the stated size only, so bytes behind it can't complete an
    // unfinished name.
    const std::span<const uint8_t> block = bytes.first(size);
    if (!reader.Ok() || !ReadName(block, userOffset, &descriptor.userType) ||
        !ReadName(block, sourceOffset, &descriptor.sourceOfCopy)) {
        return std::nullopt;
    }
    return descriptor;
}

}  // namespace vlk
