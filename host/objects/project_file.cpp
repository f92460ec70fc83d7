/*
 * Turns a project into bytes and back. The writer and the reader are mirror images: both walk the
 * same fields in the same order, with little-endian numbers, counted texts and values led by a
 * kind byte. The reader does not stop at the first bad field; it records the failure, hands out
 * harmless results for counts, and lets DecodeProject reject the whole project at the end. Any
 * change of layout has to be made on both sides at once.
 */
#include "host/objects/project_file.h"

#include <array>
#include <bit>
#include <variant>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"
#include "host/objects/host_value.h"
#include "platform/util/byte_order.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::array<uint8_t, 4> kProjectMagic = {'K', 'P', 'R', 'J'};
// The decoder accepts exactly this number, so a changed layout needs a new one; otherwise older
// files would be read with the wrong fields.
constexpr uint16_t kProjectFormat = 1;
// Limits the recursion of ProjectReader::Value, which would otherwise go as deep as the file's
// bytes ask.
constexpr int kMaxValueDepth = 32;

// These numbers, and those of KeyKind, are stored in files. Add new kinds at the end and never
// renumber the existing ones.
enum ValueKind : uint8_t { kEmptyValue = 0, kBoolValue, kLongValue, kDoubleValue, kTextValue, kArrayValue };
enum KeyKind : uint8_t { kIndexKey = 0, kNameKey };

// The appender writes into out_ by reference, so out_ has to be declared before it and a writer
// must not be copied or moved. The parameter type of U8, U16 and the others fixes how many bytes
// are appended.
class ProjectWriter {
public:
    void Bytes(std::span<const uint8_t> bytes) { appender_.AppendBytes(bytes); }
    void U8(uint8_t value) { appender_.Append(value); }
    void U16(uint16_t value) { appender_.Append(value); }
    void U32(uint32_t value) { appender_.Append(value); }
    void I32(int32_t value) { appender_.Append(value); }
    void Text(std::u16string_view text) {
        // The length counts UTF-16 units, not bytes: "ab" becomes 2 in four bytes and then two
        // units, eight bytes in all.
        U32(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) U16(unit);
    }
    // Writes one kind byte and then the content, calling itself for array elements. Numeric types
    // are folded together: a byte of 7 is written as a long and comes back as a long, and a single
    // comes back as a double.
    void Value(const CMacroValue& value) {
        switch (value.GetType()) {
            case kelto::macro_type::kBool:
                U8(kBoolValue);
                U8(value.ToBool() ? 1 : 0);
                return;
            case kelto::macro_type::kByte:
            case kelto::macro_type::kShort:
            case kelto::macro_type::kLong:
                U8(kLongValue);
                I32(value.ToLong());
                return;
            case kelto::macro_type::kSingle:
            case kelto::macro_type::kDouble:
                U8(kDoubleValue);
                // Stores the bit pattern, so the double reads back exactly, negative zero and NaN
                // included.
                appender_.Append(std::bit_cast<uint64_t>(value.ToDouble()));
                return;
            case kelto::macro_type::kString:
                U8(kTextValue);
                Text(value.GetStringBuffer() ? value.GetStringBuffer()->View() : std::u16string_view());
                return;
            case kelto::macro_type::kArray:
                if (const MacroArray* array = value.GetArray()) {
                    U8(kArrayValue);
                    U32(array->Count());
                    array->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
                        if (const int32_t* index = std::get_if<int32_t>(&key)) {
                            U8(kIndexKey);
                            I32(*index);
                        } else {
                            U8(kNameKey);
                            Text(std::get<std::u16string>(key));
                        }
                        Value(element);
                    });
                    return;
                }
                // A value typed as an array but without one falls through to the empty kind. Some
                // kind byte has to be written in each case, or the reader would take the next
                // field for this value.
                break;
            default:
                break;
        }
        U8(kEmptyValue);
    }
    // Moves the buffer out, so it has to be the last call on a writer.
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
    plat::LittleEndianAppender appender_{out_};
};

// Reads through a bounded cursor; ok_ also records values that read whole but are not valid.
class ProjectReader {
public:
    explicit ProjectReader(std::span<const uint8_t> bytes) : cursor_(bytes) {}

    bool AtEnd() const { return Ok() && cursor_.Remaining() == 0; }
    // Two kinds of failure meet here: the cursor running out of bytes, and ok_ for bytes that were
    // present but broke a rule.
    bool Ok() const { return ok_ && cursor_.Ok(); }

    bool Bytes(std::span<uint8_t> out) { return cursor_.ReadBytes(out); }
    uint8_t U8() { return cursor_.U8(); }
    uint16_t U16() { return cursor_.U16(); }
    uint32_t U32() { return cursor_.U32(); }
    int32_t I32() { return cursor_.I32(); }
    // A count of items each at least `itemSize` bytes long, refused when the bytes left cannot
    // hold them.
    uint32_t Count(size_t itemSize) {
        const uint32_t count = U32();
        // Divides instead of multiplying, so a huge count cannot overflow. With 8 bytes left and
        // 2-byte items, 8 / 2 = 4, so a count of 5 is refused.
        if (Ok() && cursor_.Remaining() / itemSize < count) ok_ = false;
        // Zero after a failure means that callers allocate nothing and their loops do not run.
        return Ok() ? count : 0;
    }
    std::u16string Text() {
        const uint32_t length = Count(sizeof(char16_t));
        std::u16string text(length, u'\0');
        for (char16_t& unit : text) unit = static_cast<char16_t>(U16());
        return text;
    }
    void Value(CMacroValue& out, int depth) {
        switch (U8()) {
            case kEmptyValue:
                out.Clear();
                return;
            case kBoolValue: {
                const uint8_t flag = U8();
                // Only 0 and 1 are valid, the two values that the writer produces. True becomes -1
                // in the value, as elsewhere in the host.
                if (flag > 1) ok_ = false;
                out.SetBool(flag ? -1 : 0);
                return;
            }
            case kLongValue:
                out.SetLong(I32());
                return;
            case kDoubleValue:
                out.SetDouble(std::bit_cast<double>(cursor_.U64()));
                return;
            case kTextValue:
                SetResultText(out, Text());
                return;
            case kArrayValue: {
                // The outermost value has depth 0, so 32 arrays may be nested, at depths 0 to 31;
                // an array at depth 32 is refused, while a plain value there is still read.
                if (depth >= kMaxValueDepth) {
                    ok_ = false;
                    return;
                }
                // Each element takes at least a key kind, an index and a value kind.
                const uint32_t count = Count(6);
                out.MakeArray();
                MacroArray& array = *out.GetArray();
                for (uint32_t i = 0; Ok() && i < count; ++i) {
                    const uint8_t keyKind = U8();
                    MacroArray::Key key;
                    if (keyKind == kIndexKey) {
                        key = I32();
                    } else if (keyKind == kNameKey) {
                        key = Text();
                    } else {
                        ok_ = false;
                        return;
                    }
                    // Checked before the slot is requested, so that a repeated key makes the file
                    // invalid instead of overwriting the earlier element.
                    if (Ok() && array.Find(key)) ok_ = false;
                    if (Ok()) Value(array.Slot(key), depth + 1);
                }
                return;
            }
            default:
                ok_ = false;
                return;
        }
    }

private:
    plat::LittleEndianReader cursor_;
    bool ok_ = true;
};

}  // namespace

// The order of these calls is the file layout, and DecodeProject has to read in the same order.
std::vector<uint8_t> EncodeProject(const ProjectImage& project) {
    ProjectWriter writer;
    writer.Bytes(kProjectMagic);
    writer.U16(kProjectFormat);
    writer.Text(project.name);
    writer.I32(project.majorVersion);
    writer.I32(project.minorVersion);
    writer.I32(project.revision);
    writer.Value(*project.caption);
    writer.U32(static_cast<uint32_t>(project.elements.size()));
    for (const ProjectElementImage& element : project.elements) {
        writer.Text(element.name);
        writer.I32(element.type);
        writer.I32(element.subType);
        writer.I32(element.locationType);
        writer.Text(element.location);
        writer.Value(*element.tag);
        writer.Text(element.definition);
    }
    return writer.Take();
}

std::optional<ProjectImage> DecodeProject(std::span<const uint8_t> bytes) {
    ProjectReader reader(bytes);
    std::array<uint8_t, kProjectMagic.size()> magic{};
    if (!reader.Bytes(magic) || magic != kProjectMagic) return {};
    // The format is settled before any other field is read, because the rest of the layout depends
    // on it.
    if (reader.U16() != kProjectFormat || !reader.Ok()) return {};
    ProjectImage project;
    project.name = reader.Text();
    project.majorVersion = reader.I32();
    project.minorVersion = reader.I32();
    project.revision = reader.I32();
    reader.Value(*project.caption, 0);
    // An element takes at least its two texts' lengths, three numbers, a value kind and a length.
    const uint32_t count = reader.Count(25);
    // The 25 bytes are 4 for the name's length, 12 for the three numbers, 4 for the location's
    // length, 1 for the tag's kind and 4 for the definition's length. So 100 bytes left allow a
    // count of 4 at most.
    for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
        ProjectElementImage& element = project.elements.emplace_back();
        element.name = reader.Text();
        element.type = reader.I32();
        element.subType = reader.I32();
        element.locationType = reader.I32();
        element.location = reader.Text();
        reader.Value(*element.tag, 0);
        element.definition = reader.Text();
    }
    // One check covers all the reads above: an earlier failure or a single leftover byte drops the
    // whole project, including elements already filled in.
    if (!reader.AtEnd()) return {};
    return project;
}

}  // namespace khost
