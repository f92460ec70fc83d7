#include "host/objects/registry_array_blob.h"

#include <bit>
#include <string>
#include <variant>

#include "host/objects/host_value.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr uint8_t kBlobMark[] = {0x7F, 'K', 'A', '1'};
constexpr int kMaxBlobDepth = 8;

enum : uint8_t {
    kTagLong = 0,
    kTagString = 1,
    kTagArray = 2,
    kTagNumberKey = 3,
    kTagNameKey = 4,
    kTagDouble = 5,
    kTagEmpty = 6
};

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutText(std::vector<uint8_t>& out, std::u16string_view text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

bool EncodeInto(std::vector<uint8_t>& out, const MacroArray& array, int depth) {
    if (depth > kMaxBlobDepth) return false;
    PutU32(out, array.Count());
    bool fits = true;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        if (!fits) return;
        if (const int32_t* number = std::get_if<int32_t>(&key)) {
            out.push_back(kTagNumberKey);
            PutU32(out, static_cast<uint32_t>(*number));
        } else {
            out.push_back(kTagNameKey);
            PutText(out, std::get<std::u16string>(key));
        }
        switch (element.GetType()) {
            case kelto::macro_type::kBool:
            case kelto::macro_type::kByte:
            case kelto::macro_type::kShort:
            case kelto::macro_type::kLong:
                out.push_back(kTagLong);
                PutU32(out, static_cast<uint32_t>(element.ToLong()));
                break;
            case kelto::macro_type::kString:
                out.push_back(kTagString);
                PutText(out, element.GetStringBuffer()->View());
                break;
            case kelto::macro_type::kSingle:
            case kelto::macro_type::kDouble: {
                out.push_back(kTagDouble);
                const auto bits = std::bit_cast<uint64_t>(element.ToDouble());
                PutU32(out, static_cast<uint32_t>(bits));
                PutU32(out, static_cast<uint32_t>(bits >> 32));
                break;
            }
            case kelto::macro_type::kEmpty:
                out.push_back(kTagEmpty);
                break;
            case kelto::macro_type::kArray:
                out.push_back(kTagArray);
                fits = EncodeInto(out, *element.GetArray(), depth + 1);
                break;
            default:
                fits = false;
                break;
        }
    });
    return fits;
}

// Reads a blob's parts, every length checked against the bytes left.
class BlobReader {
public:
    explicit BlobReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    size_t Left() const { return bytes_.size() - at_; }
    bool Byte(uint8_t& value) {
        if (Left() < 1) return false;
        value = bytes_[at_++];
        return true;
    }
    bool U32(uint32_t& value) {
        if (Left() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool Text(std::u16string& text) {
        uint32_t units = 0;
        if (!U32(units) || units > Left() / 2) return false;
        text.resize(units);
        for (char16_t& unit : text) {
            unit = static_cast<char16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
            at_ += 2;
        }
        return true;
    }
    bool Mark() {
        if (Left() < sizeof(kBlobMark)) return false;
        for (const uint8_t expected : kBlobMark) {
            if (bytes_[at_++] != expected) return false;
        }
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

bool DecodeInto(BlobReader& reader, MacroArray& array, int depth) {
    uint32_t count = 0;
    // Every element takes at least six bytes (a number key and an empty value): no count can ask
    // for more than the bytes back.
    if (depth > kMaxBlobDepth || !reader.U32(count) || count > reader.Left() / 6) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        if (!reader.Byte(tag)) return false;
        MacroArray::Key key;
        if (tag == kTagNumberKey) {
            uint32_t number = 0;
            if (!reader.U32(number)) return false;
            key = static_cast<int32_t>(number);
        } else if (tag == kTagNameKey) {
            std::u16string name;
            if (!reader.Text(name)) return false;
            key = std::move(name);
        } else {
            return false;
        }
        if (array.Find(key) || !reader.Byte(tag)) return false;
        CMacroValue& slot = array.Slot(key);
        if (tag == kTagLong) {
            uint32_t number = 0;
            if (!reader.U32(number)) return false;
            slot.SetLong(static_cast<int32_t>(number));
        } else if (tag == kTagString) {
            std::u16string text;
            if (!reader.Text(text)) return false;
            SetResultText(slot, text);
        } else if (tag == kTagDouble) {
            uint32_t low = 0;
            uint32_t high = 0;
            if (!reader.U32(low) || !reader.U32(high)) return false;
            slot.SetDouble(std::bit_cast<double>(static_cast<uint64_t>(high) << 32 | low));
        } else if (tag == kTagEmpty) {
            // The slot stays empty.
        } else if (tag == kTagArray) {
            slot.MakeArray();
            if (!DecodeInto(reader, *slot.GetArray(), depth + 1)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeArrayBlob(const MacroArray& array) {
    std::vector<uint8_t> out(std::begin(kBlobMark), std::end(kBlobMark));
    if (!EncodeInto(out, array, 0)) return std::nullopt;
    return out;
}

bool DecodeArrayBlob(const std::vector<uint8_t>& bytes, CMacroValue& out) {
    BlobReader reader(bytes);
    if (!reader.Mark()) return false;
    CMacroValue decoded;
    decoded.MakeArray();
    if (!DecodeInto(reader, *decoded.GetArray(), 0) || reader.Left() != 0) return false;
    out.Clear();
    out.Copy(decoded);
    return true;
}

}  // namespace khost
