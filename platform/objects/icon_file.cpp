// Icons of icon files (see icon_file.h).

#include "platform/objects/icon_file.h"

#include "platform/com/class_registry.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace plat::objects {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kIconType = 1;

struct Entry {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// A width or height byte: 0 stands for 256.
int32_t Dimension(uint8_t value) { return value == 0 ? 256 : value; }

Entry EntryAt(std::span<const uint8_t> bytes, int32_t index) {
    const uint8_t* entry = bytes.data() + kHeaderSize + kEntrySize * static_cast<size_t>(index);
    return Entry{Dimension(entry[0]), Dimension(entry[1]), LoadLittle<uint16_t>(entry + 6), LoadLittle<uint32_t>(entry + 8),
                 LoadLittle<uint32_t>(entry + 12)};
}

}  // namespace

int32_t CountIcons(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || LoadLittle<uint16_t>(bytes.data()) != 0 ||
        LoadLittle<uint16_t>(bytes.data() + 2) != kIconType) {
        return -1;
    }
    const uint16_t count = LoadLittle<uint16_t>(bytes.data() + 4);
    if (count == 0 || (bytes.size() - kHeaderSize) / kEntrySize < count) return -1;
    for (int32_t index = 0; index < count; ++index) {
        const Entry entry = EntryAt(bytes, index);
        // The image lies wholly within the bytes, after the directory.
        if (entry.size == 0 || entry.offset < kHeaderSize + kEntrySize * count || entry.offset > bytes.size() ||
            bytes.size() - entry.offset < entry.size) {
            return -1;
        }
    }
    return count;
}

HRESULT ReadIcon(std::span<const uint8_t> bytes, int32_t index, IconImage* out) {
    if (!out) return E_POINTER;
    const int32_t count = CountIcons(bytes);
    if (count < 0) return STG_E_DOCFILECORRUPT;
    if (index < 0 || index >= count) return E_INVALIDARG;
    const Entry entry = EntryAt(bytes, index);
    const std::span<const uint8_t> image = bytes.subspan(entry.offset, entry.size);
    out->width = entry.width;
    out->height = entry.height;
    out->bitCount = entry.bitCount;
    out->image.assign(image.begin(), image.end());
    return S_OK;
}

HRESULT ExtractIconFromFile(const char16_t* path, int32_t index, IconImage* out) {
    if (!out) return E_POINTER;
    if (!path || *path == 0) return MK_E_CANTOPENFILE;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(Utf16ToUtf8(path), kMaxIconFileBytes, false, bytes) != 0) return MK_E_CANTOPENFILE;
    return ReadIcon(bytes, index, out);
}

}  // namespace plat::objects
