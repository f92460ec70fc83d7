/*
 * Turns a macro array into one run of bytes and back. The encoder appends a key and a value for
 * each element and calls itself for an array inside the array; the decoder reads the same layout
 * and rebuilds the arrays as it goes. Both use little-endian order and share the tags and the
 * depth limit, so a change on one side needs the same change on the other. The two entry points
 * add and check the leading mark.
 */
#include "host/objects/registry_array_blob.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <variant>

#include "host/objects/host_value.h"
#include "platform/util/byte_order.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr uint8_t kBlobMark[] = {0x7F, 'K', 'A', '1'};
constexpr int kMaxBlobDepth = 8;

// These numbers are written into stored values, so changing one would make blobs already in a
// registry unreadable. Keys and values share one numbering, but each tag is accepted only in its
// own place.
enum : uint8_t {
    kTagLong = 0,
    kTagString = 1,
    kTagArray = 2,
    kTagNumberKey = 3,
    kTagNameKey = 4,
    kTagDouble = 5,
    kTagEmpty = 6
};

// The length counts UTF-16 units, not bytes: "ab" takes 4 bytes for the length and 4 for the text.
void PutText(plat::LittleEndianAppender& out, std::u16string_view text) {
    out.Append(static_cast<uint32_t>(text.size()));
    out.AppendInts(std::span<const char16_t>(text));
}

// Appends the element count, then key tag, key, value tag and value for each element. { 0: 300 }
// gives count 1, tag 3, key 0, tag 0 and 300: 14 bytes, 18 with the mark.
bool EncodeInto(std::vector<uint8_t>& bytes, const MacroArray& array, int depth) {
    if (depth > kMaxBlobDepth) return false;
    plat::LittleEndianAppender out(bytes);
    out.Append(array.Count());
    bool fits = true;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        // After a failure the remaining elements are passed over, so a later one cannot set `fits`
        // back to true.
        if (!fits) return;
        if (const int32_t* number = std::get_if<int32_t>(&key)) {
            out.Append<uint8_t>(kTagNumberKey);
            out.Append(*number);
        } else {
            out.Append<uint8_t>(kTagNameKey);
            PutText(out, std::get<std::u16string>(key));
        }
        switch (element.GetType()) {
            case kelto::macro_type::kBool:
            case kelto::macro_type::kByte:
            case kelto::macro_type::kShort:
            case kelto::macro_type::kLong:
                out.Append<uint8_t>(kTagLong);
                // The narrower kinds are widened here, so a boolean, byte or short comes back as a
                // long.
                out.Append(element.ToLong());
                break;
            case kelto::macro_type::kString:
                out.Append<uint8_t>(kTagString);
                PutText(out, element.GetStringBuffer()->View());
                break;
            case kelto::macro_type::kSingle:
            case kelto::macro_type::kDouble:
                out.Append<uint8_t>(kTagDouble);
                out.Append(std::bit_cast<uint64_t>(element.ToDouble()));
                break;
            case kelto::macro_type::kEmpty:
                out.Append<uint8_t>(kTagEmpty);
                break;
            case kelto::macro_type::kArray:
                out.Append<uint8_t>(kTagArray);
                // The inner array lands in the same vector right after its tag; its own count
                // tells the decoder where it ends.
                fits = EncodeInto(bytes, *element.GetArray(), depth + 1);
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
    explicit BlobReader(const std::vector<uint8_t>& bytes) : in_(bytes) {}
    size_t Left() const { return in_.Remaining(); }
    bool Byte(uint8_t& value) {
        value = in_.U8();
        return in_.Ok();
    }
    bool U32(uint32_t& value) {
        value = in_.U32();
        return in_.Ok();
    }
    bool U64(uint64_t& value) {
        value = in_.U64();
        return in_.Ok();
    }
    bool Text(std::u16string& text) {
        uint32_t units = 0;
        // Checked before the resize, so a damaged length cannot ask for a huge string; with 5
        // bytes left, at most 2 units pass.
        if (!U32(units) || units > Left() / 2) return false;
        text.resize(units);
        return in_.ReadInts(std::span<char16_t>(text));
    }
    bool Mark() {
        uint8_t mark[sizeof(kBlobMark)] = {};
        return in_.ReadBytes(mark) && std::equal(std::begin(mark), std::end(mark), std::begin(kBlobMark));
    }

private:
    plat::LittleEndianReader in_;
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
        // A repeated key makes the blob malformed. Refusing it also means the slot below is a new
        // one, which the empty-value case relies on.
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
            uint64_t bits = 0;
            if (!reader.U64(bits)) return false;
            slot.SetDouble(std::bit_cast<double>(bits));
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
    // Bytes left over after the outermost array mean this is no blob. Decoding into a temporary is
    // what keeps `out` unchanged when a part fails.
    if (!DecodeInto(reader, *decoded.GetArray(), 0) || reader.Left() != 0) return false;
    out.Clear();
    out.Copy(decoded);
    return true;
}

}  // namespace khost
