#include "host/objects/project_file.h"

#include <cstring>
#include <variant>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char kProjectMagic[4] = {'K', 'P', 'R', 'J'};
constexpr uint16_t kProjectFormat = 1;
constexpr int kMaxValueDepth = 32;

enum ValueKind : uint8_t { kEmptyValue = 0, kBoolValue, kLongValue, kDoubleValue, kTextValue, kArrayValue };
enum KeyKind : uint8_t { kIndexKey = 0, kNameKey };

class ProjectWriter {
public:
    void Bytes(const void* data, size_t size) {
        const auto* first = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), first, first + size);
    }
    void U8(uint8_t value) { out_.push_back(value); }
    void U16(uint16_t value) { Bytes(&value, sizeof value); }
    void U32(uint32_t value) { Bytes(&value, sizeof value); }
    void I32(int32_t value) { Bytes(&value, sizeof value); }
    void Text(std::u16string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) U16(unit);
    }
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
            case kelto::macro_type::kDouble: {
                U8(kDoubleValue);
                const double number = value.ToDouble();
                Bytes(&number, sizeof number);
                return;
            }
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
                break;
            default:
                break;
        }
        U8(kEmptyValue);
    }
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

class ProjectReader {
public:
    explicit ProjectReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
    bool Ok() const { return ok_; }

    bool Bytes(void* out, size_t size) {
        if (!ok_ || bytes_.size() - at_ < size) return ok_ = false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    uint8_t U8() {
        uint8_t value = 0;
        Bytes(&value, sizeof value);
        return value;
    }
    uint32_t U32() {
        uint32_t value = 0;
        Bytes(&value, sizeof value);
        return value;
    }
    int32_t I32() {
        int32_t value = 0;
        Bytes(&value, sizeof value);
        return value;
    }
    // A count of items each at least `itemSize` bytes long, refused when the bytes left cannot
    // hold them.
    uint32_t Count(size_t itemSize) {
        const uint32_t count = U32();
        if (ok_ && (bytes_.size() - at_) / itemSize < count) ok_ = false;
        return ok_ ? count : 0;
    }
    std::u16string Text() {
        const uint32_t length = Count(sizeof(char16_t));
        std::u16string text(length, u'\0');
        for (char16_t& unit : text) Bytes(&unit, sizeof unit);
        return text;
    }
    void Value(CMacroValue& out, int depth) {
        switch (U8()) {
            case kEmptyValue:
                out.Clear();
                return;
            case kBoolValue: {
                const uint8_t flag = U8();
                if (flag > 1) ok_ = false;
                out.SetBool(flag ? -1 : 0);
                return;
            }
            case kLongValue:
                out.SetLong(I32());
                return;
            case kDoubleValue: {
                double number = 0;
                Bytes(&number, sizeof number);
                out.SetDouble(number);
                return;
            }
            case kTextValue: {
                const std::u16string text = Text();
                kelto::CMacroString holder;
                holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
                out.SetString(holder);
                return;
            }
            case kArrayValue: {
                if (depth >= kMaxValueDepth) {
                    ok_ = false;
                    return;
                }
                // Each element takes at least a key kind, an index and a value kind.
                const uint32_t count = Count(6);
                out.MakeArray();
                MacroArray& array = *out.GetArray();
                for (uint32_t i = 0; ok_ && i < count; ++i) {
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
                    if (ok_ && array.Find(key)) ok_ = false;
                    if (ok_) Value(array.Slot(key), depth + 1);
                }
                return;
            }
            default:
                ok_ = false;
                return;
        }
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::vector<uint8_t> EncodeProject(const ProjectImage& project) {
    ProjectWriter writer;
    writer.Bytes(kProjectMagic, sizeof kProjectMagic);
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
    char magic[sizeof kProjectMagic] = {};
    uint16_t format = 0;
    if (!reader.Bytes(magic, sizeof magic) || std::memcmp(magic, kProjectMagic, sizeof magic) != 0) return {};
    if (!reader.Bytes(&format, sizeof format) || format != kProjectFormat) return {};
    ProjectImage project;
    project.name = reader.Text();
    project.majorVersion = reader.I32();
    project.minorVersion = reader.I32();
    project.revision = reader.I32();
    reader.Value(*project.caption, 0);
    // An element takes at least its two texts' lengths, three numbers, a value kind and a length.
    const uint32_t count = reader.Count(25);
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
    if (!reader.AtEnd()) return {};
    return project;
}

}  // namespace khost
