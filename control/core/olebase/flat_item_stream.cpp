/*
 * Packs a storage tree into one sequential stream and rebuilds it, and also names record streams
 * and trims a "CONTENTS" stream. WriteFlatStream writes the header and recurses through
 * WriteStorageElement; ReadFlatStream reads the header and the root's head, then recurses through
 * ReadChildren. The two sides must agree on each offset and on the order of mark, head and
 * content. Neither side seeks, so a step that reads or writes one byte too many shifts all that
 * follows. A failure ends the walk with false, and bytes already written stay in the output.
 */
#include "control/core/olebase/flat_item_stream.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

#include "control/core/olebase/global_transfer.h"
#include "platform/storage/storage_result.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr size_t kCopyChunk = 64 * 1024;
constexpr size_t kClassOffset = 48;

bool WriteMark(plat::IStream* stream, uint32_t mark) {
    uint8_t bytes[4];
    plat::StoreLittle(bytes, mark);
    return WriteStreamBytes(stream, bytes);
}

std::optional<uint32_t> ReadMark(plat::IStream* stream) {
    uint8_t bytes[4];
    if (!ReadStreamBytes(stream, bytes)) return std::nullopt;
    return plat::LoadLittle<uint32_t>(bytes);
}

// The fields are packed without padding, 2 + 4 * 4 = 18 bytes, so they are stored one by one at
// their offsets; copying the struct as a block would bring in its alignment padding.
void PutRecord(uint8_t* at, const FlatFormatRecord& record) {
    plat::StoreLittle(at, record.format);
    plat::StoreLittle(at + 2, record.targetDevice);
    plat::StoreLittle(at + 6, record.aspect);
    plat::StoreLittle(at + 10, record.index);
    plat::StoreLittle(at + 14, record.tymed);
}

FlatFormatRecord TakeRecord(const uint8_t* at) {
    return {plat::LoadLittle<uint16_t>(at), plat::LoadLittle<uint32_t>(at + 2), plat::LoadLittle<uint32_t>(at + 6),
            plat::LoadLittle<int32_t>(at + 10), plat::LoadLittle<uint32_t>(at + 14)};
}

void PutClass(uint8_t* at, const plat::CLSID& clsid) {
    plat::StoreLittle(at, clsid.data1);
    plat::StoreLittle(at + 4, clsid.data2);
    plat::StoreLittle(at + 6, clsid.data3);
    std::copy(std::begin(clsid.data4), std::end(clsid.data4), at + 8);
}

plat::CLSID TakeClass(const uint8_t* at) {
    plat::CLSID clsid{};
    clsid.data1 = plat::LoadLittle<uint32_t>(at);
    clsid.data2 = plat::LoadLittle<uint16_t>(at + 4);
    clsid.data3 = plat::LoadLittle<uint16_t>(at + 6);
    std::copy(at + 8, at + 16, std::begin(clsid.data4));
    return clsid;
}

// The description and name of an element as they are laid out.
bool WriteElementHead(plat::IStream* out, uint32_t mark, const plat::StatStg& stat) {
    std::array<uint8_t, kFlatDescriptionSize + kFlatNameSize> head{};
    plat::StoreLittle(head.data() + 4, stat.type);
    plat::StoreLittle(head.data() + 8, stat.size);
    plat::StoreLittle(head.data() + 40, stat.mode);
    PutClass(head.data() + kClassOffset, stat.clsid);
    const std::optional<std::string> name = plat::Utf16ToCp932(stat.name);
    // The limit counts converted bytes, not characters: 15 double-byte characters take 30 bytes
    // and fit, 16 take 32 and are refused. At most 31 bytes pass, so the zeroed array leaves a NUL
    // for ReadElementHead to find.
    if (!name || name->size() >= kFlatNameSize) return false;
    std::copy(name->begin(), name->end(), head.begin() + kFlatDescriptionSize);
    return WriteMark(out, mark) && WriteStreamBytes(out, head);
}

// Copies exactly `size` bytes from the current positions, e.g. 150000 as 65536, 65536 and 18928. A
// size of 0 makes an empty buffer and skips the loop.
bool CopyStreamBytes(plat::IStream* from, plat::IStream* to, uint64_t size) {
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(size, kCopyChunk)));
    while (size > 0) {
        const auto count = static_cast<size_t>(std::min<uint64_t>(size, buffer.size()));
        if (!ReadStreamBytes(from, {buffer.data(), count}) || !WriteStreamBytes(to, {buffer.data(), count})) return false;
        size -= count;
    }
    return true;
}

// A storage writes its own head from its own Stat, so for a substorage the parent writes nothing
// and leaves it to the recursive call. The end mark after the last child is what sends
// ReadChildren back to the parent level.
bool WriteStorageElement(plat::IStorage* storage, plat::IStream* out) {
    plat::StatStg stat;
    std::vector<plat::StatStg> children;
    if (plat::Failed(storage->Stat(&stat, plat::STATFLAG_DEFAULT)) || !WriteElementHead(out, kFlatStorageMark, stat) ||
        plat::Failed(storage->EnumElements(&children))) {
        return false;
    }
    // Elements that are neither storages nor streams are left out without an error.
    for (const plat::StatStg& child : children) {
        if (child.type == plat::STGTY_STORAGE) {
            plat::ComPtr<plat::IStorage> sub;
            if (plat::Failed(storage->OpenStorage(child.name.c_str(), kReadMode, sub.Out())) || !WriteStorageElement(sub.Get(), out)) {
                return false;
            }
        } else if (child.type == plat::STGTY_STREAM) {
            plat::ComPtr<plat::IStream> stream;
            plat::StatStg streamStat;
            // The size in the head and the number of bytes copied both come from the opened
            // stream's Stat, so they agree even if the enumeration reported another size.
            if (plat::Failed(storage->OpenStream(child.name.c_str(), kReadMode, stream.Out())) ||
                plat::Failed(stream->Stat(&streamStat, plat::STATFLAG_DEFAULT)) ||
                !WriteElementHead(out, kFlatStreamMark, streamStat) || !CopyStreamBytes(stream.Get(), out, streamStat.size)) {
                return false;
            }
        }
    }
    return WriteMark(out, kFlatEndMark);
}

struct ElementHead {
    uint64_t size = 0;
    plat::CLSID clsid{};
    std::u16string name;
};

// Keeps only the size, class and name; the stored type and mode are not read, since the mark
// already tells which kind of element follows.
std::optional<ElementHead> ReadElementHead(plat::IStream* in) {
    std::array<uint8_t, kFlatDescriptionSize + kFlatNameSize> head{};
    if (!ReadStreamBytes(in, head)) return std::nullopt;
    const auto* nameStart = reinterpret_cast<const char*>(head.data() + kFlatDescriptionSize);
    const size_t length = static_cast<size_t>(std::find(nameStart, nameStart + kFlatNameSize, '\0') - nameStart);
    if (length == kFlatNameSize) return std::nullopt;  // a name keeps its terminator, as the writer leaves it
    std::optional<std::u16string> name = plat::Cp932ToUtf16({nameStart, length});
    if (!name) return std::nullopt;
    return ElementHead{plat::LoadLittle<uint64_t>(head.data() + 8), TakeClass(head.data() + kClassOffset), std::move(*name)};
}

// Reads the children of a storage up to its end mark.
bool ReadChildren(plat::IStream* in, plat::IStorage* storage) {
    for (;;) {
        const std::optional<uint32_t> mark = ReadMark(in);
        if (!mark) return false;
        if (*mark == kFlatEndMark) return true;
        if (*mark != kFlatStorageMark && *mark != kFlatStreamMark) return false;
        const std::optional<ElementHead> head = ReadElementHead(in);
        if (!head) return false;
        if (*mark == kFlatStorageMark) {
            plat::ComPtr<plat::IStorage> sub;
            // A substorage is transacted, so its class and children reach the parent only with the
            // Commit, which must come after the whole subtree has been read. A failure inside
            // leaves it uncommitted and its contents are dropped.
            if (plat::Failed(storage->CreateStorage(head->name.c_str(), kCreateMode | plat::STGM_TRANSACTED, sub.Out())) ||
                plat::Failed(sub->SetClass(head->clsid)) || !ReadChildren(in, sub.Get()) || plat::Failed(sub->Commit(0))) {
                return false;
            }
        } else {
            plat::ComPtr<plat::IStream> stream;
            // The size is tested before the stream is created, so an oversized claim makes no
            // element.
            if (head->size > plat::kMaxStreamSize ||
                plat::Failed(storage->CreateStream(head->name.c_str(), kCreateMode, stream.Out())) ||
                !CopyStreamBytes(in, stream.Get(), head->size)) {
                return false;
            }
        }
    }
}

}  // namespace

bool WriteFlatStream(plat::IStorage* storage, const FlatFormatRecord& format, plat::IStream* stream) {
    if (storage == nullptr || stream == nullptr) return false;
    std::array<uint8_t, kFlatHeaderSize> header{};
    PutRecord(header.data(), format);
    PutRecord(header.data() + kFlatFormatRecordSize, format);
    try {
        return WriteStreamBytes(stream, header) && WriteStorageElement(storage, stream);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ReadFlatStream(plat::IStream* stream, plat::IStorage* storage, FlatFormatRecord (*formats)[2]) {
    if (stream == nullptr || storage == nullptr) return false;
    std::array<uint8_t, kFlatHeaderSize> header{};
    if (!ReadStreamBytes(stream, header)) return false;
    // The records are handed over before the tree is examined, so a caller can find them filled in
    // although the result is false.
    if (formats != nullptr) {
        (*formats)[0] = TakeRecord(header.data());
        (*formats)[1] = TakeRecord(header.data() + kFlatFormatRecordSize);
    }
    try {
        const std::optional<uint32_t> root = ReadMark(stream);
        if (!root) return false;
        if (*root == kFlatEndMark) return true;
        if (*root != kFlatStorageMark) return false;
        const std::optional<ElementHead> head = ReadElementHead(stream);
        // The root takes only its class from the head; the name is ignored because the caller's
        // storage already exists. The root is not committed here, so a transacted one still needs
        // the caller's Commit.
        return head && plat::Succeeded(storage->SetClass(head->clsid)) && ReadChildren(stream, storage);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::u16string MakeRecordStreamName(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string name = u"VLSG_";
    // Emits the lowest `digits` hex digits, highest first: 300 with 4 digits uses the shifts 12,
    // 8, 4 and 0 and gives "012C", while 17 with 1 digit keeps only "1".
    const auto hex = [&name, &kDigits](uint32_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) name.push_back(kDigits[(value >> shift) & 0xF]);
    };
    hex(a, 4);
    hex(b, 4);
    hex(c, 4);
    hex(d, 1);
    return name;
}

plat::HRESULT FixContentsStream(plat::IStorage* storage) {
    if (storage == nullptr) return plat::E_INVALIDARG;
    plat::ComPtr<plat::IStream> contents;
    const plat::HRESULT opened =
        storage->OpenStream(u"CONTENTS", plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, contents.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return plat::S_OK;
    if (plat::Failed(opened)) return opened;
    plat::StatStg stat;
    if (const plat::HRESULT hr = contents->Stat(&stat, plat::STATFLAG_NONAME); plat::Failed(hr)) return hr;
    // The 40 header bytes are read in parts of 22 and 18, so offset 28 of the stream is offset 28
    // - 22 = 6 of the second part.
    std::array<uint8_t, 22> first{};
    std::array<uint8_t, 18> second{};
    if (!ReadStreamBytes(contents.Get(), first) || !ReadStreamBytes(contents.Get(), second)) return plat::STG_E_READFAULT;
    const uint64_t words = plat::LoadLittle<uint32_t>(second.data() + (28 - first.size()));
    // Counted without wrapping: a forged count cannot come round to a small size.
    const uint64_t size = 40 + 2 * words;
    // A value of 100 asks for 40 + 2 * 100 = 240 bytes: a stream of 300 is cut to 240, one of 240
    // keeps its size and one of 200 is refused.
    if (size > stat.size) return plat::STG_E_DOCFILECORRUPT;
    return contents->SetSize(size);
}

}  // namespace vlk
