/*
 * Lays out an element tree as a compound file and passes the bytes to a sink in file order.
 * Flatten turns the tree into a flat list of directory entries, PlaceStreams gives the streams
 * their sectors and computes the Layout, and the remaining functions build the header and tables
 * from those two. Nothing is patched afterwards: the header goes out first and already names
 * sectors that come later, so all sizes must be settled before the first write. The order of
 * writes in WriteCompoundFile has to match the order of the starts in Layout, and WriteStreams has
 * to visit the entries as PlaceStreams did.
 */
#include "platform/storage/compound_file_writer.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>

#include "platform/storage/compound_file_format.h"
#include "platform/storage/compound_file_reader.h"
#include "platform/storage/storage_file_result.h"
#include "platform/storage/storage_result.h"
#include "platform/storage/tree_element.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

using namespace compound_format;

constexpr uint32_t kSectorBytes = 512;
// A sector holds 128 four-byte ids. An extension sector uses the last of them as a link, hence the
// kIdsPerSector - 1 further down.
constexpr uint32_t kIdsPerSector = kSectorBytes / 4;
constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;
constexpr std::u16string_view kRootName = u"Root Entry";
constexpr uint8_t kZeros[kSectorBytes] = {};

// Division rounded up: Ceil(513, 512) is 1024 / 512 = 2, and a value of 0 gives 0.
uint64_t Ceil(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; }

// A directory entry as it is written, with its place in the file.
struct Entry {
    // Borrowed from the caller's tree, which must stay unchanged until the writing is done: names,
    // class ids and stream bytes are read through it later.
    const ElementNode* node = nullptr;  // null for the root
    uint8_t type = 0;
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    uint8_t colour = kBlack;
    uint32_t start = kEndOfChain;  // a sector, a mini sector for a small stream; 0 for a storage
    uint64_t size = 0;
};

// An empty stream counts as small as well, so callers that place or write data test the size too.
// The root is not small, whatever its size.
bool IsSmall(const Entry& entry) { return entry.type == kEntryStream && entry.size < kMiniStreamCutoff; }

// Links the children of a storage, in compound-file order, as a balanced search tree: red are the
// nodes of its deepest level when that level is not full, so every path has as many black nodes
// as every other. The root of the tree.
uint32_t LinkSiblings(std::vector<Entry>& entries, uint32_t first, uint32_t count) {
    if (count == 0) return kNoEntry;
    uint32_t deepest = 0;
    // The lambda gets itself as an argument so that it can recurse. Taking the middle of each
    // range keeps the order and makes the halves differ by at most one entry, so only the deepest
    // level can have gaps.
    const auto build = [&](const auto& self, uint32_t begin, uint32_t end, uint32_t depth) -> uint32_t {
        if (begin == end) return kNoEntry;
        const uint32_t middle = begin + (end - begin) / 2;
        deepest = std::max(deepest, depth);
        entries[middle].left = self(self, begin, middle, depth + 1);
        entries[middle].right = self(self, middle + 1, end, depth + 1);
        entries[middle].colour = static_cast<uint8_t>(depth);  // the depth for now, the colour below
        return middle;
    };
    const uint32_t top = build(build, first, first + count, 0);
    // A full tree of depth d has 2^(d+1) - 1 nodes. Three children give depth 1 and 4 == 4, so all
    // are black. Four give depth 2 and 5 != 8, so the single node on the lowest level turns red.
    const bool deepestFull = uint64_t{count} + 1 == uint64_t{1} << (deepest + 1);
    for (uint32_t i = first; i < first + count; ++i) {
        entries[i].colour = entries[i].colour == deepest && !deepestFull ? kRed : kBlack;
    }
    return top;
}

// Every element of the tree as a directory entry, the root first; each storage's children follow
// one another in compound-file order.
std::vector<Entry> Flatten(const ElementNode& root) {
    // Entry 0 is the root and keeps a null node; Directory takes its name and class id from
    // elsewhere.
    std::vector<Entry> entries(1);
    entries[0].type = kEntryRoot;
    std::deque<std::pair<uint32_t, const ElementNode*>> storages{{0, &root}};
    while (!storages.empty()) {
        // Copied out, not bound by reference, because pop_front destroys the element. The storage
        // is kept as an index since entries may reallocate as it grows.
        const auto [index, storage] = storages.front();
        storages.pop_front();
        const auto first = static_cast<uint32_t>(entries.size());
        for (const auto& [key, child] : storage->children) {
            Entry entry;
            entry.node = child.get();
            entry.type = child->IsStorage() ? kEntryStorage : kEntryStream;
            entry.size = child->StreamSize();
            if (child->IsStorage()) entry.start = 0;
            // Must come before the push_back: the current size is the index this child is about to
            // get.
            if (child->IsStorage()) storages.emplace_back(static_cast<uint32_t>(entries.size()), child.get());
            entries.push_back(entry);
        }
        // The queue handles one storage at a time, so its children fill an unbroken range from
        // first, as LinkSiblings needs.
        entries[index].child = LinkSiblings(entries, first, static_cast<uint32_t>(entries.size()) - first);
    }
    return entries;
}

// Where each part of the file goes, in sectors after the header: the large streams, the mini
// stream, the directory, the mini allocation table, the allocation table and its extension.
struct Layout {
    // Each start is the sum of the parts before it, so changing one count moves all later parts.
    // Counts are in 512-byte sectors except miniSectors.
    uint64_t largeSectors = 0;
    uint64_t miniSectors = 0;  // 64-byte sectors of the mini stream
    uint64_t miniStreamSectors = 0;
    uint64_t directorySectors = 0;
    uint64_t miniFatSectors = 0;
    uint64_t fatSectors = 0;
    uint64_t difatSectors = 0;

    uint64_t MiniStreamStart() const { return largeSectors; }
    uint64_t DirectoryStart() const { return MiniStreamStart() + miniStreamSectors; }
    uint64_t MiniFatStart() const { return DirectoryStart() + directorySectors; }
    uint64_t FatStart() const { return MiniFatStart() + miniFatSectors; }
    uint64_t DifatStart() const { return FatStart() + fatSectors; }
    uint64_t Sectors() const { return DifatStart() + difatSectors; }
};

// Gives each stream its first sector and lays the file out.
Layout PlaceStreams(std::vector<Entry>& entries) {
    Layout layout;
    for (Entry& entry : entries) {
        // An empty stream takes no space and keeps kEndOfChain as its start.
        if (entry.type != kEntryStream || entry.size == 0) continue;
        if (IsSmall(entry)) {
            // Small and large streams are numbered separately, both from 0: a small stream's start
            // counts 64-byte units within the mini stream, not sectors of the file.
            entry.start = static_cast<uint32_t>(layout.miniSectors);
            layout.miniSectors += Ceil(entry.size, kMiniSectorBytes);
        } else {
            entry.start = static_cast<uint32_t>(layout.largeSectors);
            layout.largeSectors += Ceil(entry.size, kSectorBytes);
        }
    }
    layout.miniStreamSectors = Ceil(layout.miniSectors * kMiniSectorBytes, kSectorBytes);
    layout.directorySectors = Ceil(entries.size(), kSectorBytes / kEntryBytes);
    layout.miniFatSectors = Ceil(layout.miniSectors, kIdsPerSector);
    // The allocation table counts its own sectors and those of its extension.
    for (;;) {
        // Repeats until the counts stop changing, since each added table sector needs an id too.
        // With 128 sectors of other content, the first pass gives 1 table sector, the second sees
        // 129 sectors and gives 2, and the third sees 130 and stays at 2.
        const uint64_t fat = Ceil(layout.Sectors(), kIdsPerSector);
        const uint64_t difat = fat > kHeaderFatSlots ? Ceil(fat - kHeaderFatSlots, kIdsPerSector - 1) : 0;
        if (fat == layout.fatSectors && difat == layout.difatSectors) break;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
    // The root entry describes the mini stream. Its size is rounded up to whole sectors, as
    // WriteStreams pads it: 3 mini sectors are 192 bytes and give a size of 512.
    if (layout.miniSectors > 0) {
        entries[0].start = static_cast<uint32_t>(layout.MiniStreamStart());
        entries[0].size = layout.miniStreamSectors * kSectorBytes;
    }
    return layout;
}

// Sector ids as little-endian bytes.
std::vector<uint8_t> IdBytes(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> bytes(ids.size() * 4);
    StoreInts<ByteOrder::kLittle>(bytes.data(), std::span<const uint32_t>(ids));
    return bytes;
}

// A chain of count ids from first in table: each names the next, the last the end of the chain.
void AddChain(std::vector<uint32_t>& table, uint64_t first, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        // For first 5 and count 3, table[5] = 6, table[6] = 7 and table[7] is the end mark. A
        // count of 0 leaves the table untouched.
        table[first + i] = i + 1 < count ? static_cast<uint32_t>(first + i + 1) : kEndOfChain;
    }
}

std::vector<uint32_t> AllocationTable(const std::vector<Entry>& entries, const Layout& layout) {
    // The loop in PlaceStreams made the table large enough for every sector of the layout; ids
    // past the last sector stay marked free.
    std::vector<uint32_t> fat(layout.fatSectors * kIdsPerSector, kFreeSector);
    for (const Entry& entry : entries) {
        if (entry.type == kEntryStream && entry.size > 0 && !IsSmall(entry)) {
            AddChain(fat, entry.start, Ceil(entry.size, kSectorBytes));
        }
    }
    AddChain(fat, layout.MiniStreamStart(), layout.miniStreamSectors);
    AddChain(fat, layout.DirectoryStart(), layout.directorySectors);
    AddChain(fat, layout.MiniFatStart(), layout.miniFatSectors);
    // Sectors of the table and of its extension get marks instead of links, since they are found
    // through the header and the extension and not by following a chain.
    std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(layout.FatStart()), layout.fatSectors, kFatSector);
    std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(layout.DifatStart()), layout.difatSectors, kDifatSector);
    return fat;
}

// Works like AllocationTable, but is indexed by mini sector. Its own sectors are chained in the
// main table, where AllocationTable adds them.
std::vector<uint32_t> MiniAllocationTable(const std::vector<Entry>& entries, const Layout& layout) {
    std::vector<uint32_t> miniFat(layout.miniFatSectors * kIdsPerSector, kFreeSector);
    for (const Entry& entry : entries) {
        if (entry.size > 0 && IsSmall(entry)) AddChain(miniFat, entry.start, Ceil(entry.size, kMiniSectorBytes));
    }
    return miniFat;
}

// The allocation table's sectors past the header's slots: 127 a sector and the next one's id.
std::vector<uint32_t> TableExtension(const Layout& layout) {
    std::vector<uint32_t> difat(layout.difatSectors * kIdsPerSector, kFreeSector);
    for (uint64_t k = kHeaderFatSlots; k < layout.fatSectors; ++k) {
        const uint64_t slot = k - kHeaderFatSlots;
        // Skips the last id of each sector, which is kept for the link. Slot 130 goes to sector
        // 130 / 127 = 1 at place 130 % 127 = 3, which is index 1 * 128 + 3 = 131.
        difat[slot / (kIdsPerSector - 1) * kIdsPerSector + slot % (kIdsPerSector - 1)] =
            static_cast<uint32_t>(layout.FatStart() + k);
    }
    for (uint64_t d = 0; d < layout.difatSectors; ++d) {
        difat[d * kIdsPerSector + kIdsPerSector - 1] =
            d + 1 < layout.difatSectors ? static_cast<uint32_t>(layout.DifatStart() + d + 1) : kEndOfChain;
    }
    return difat;
}

// Fields that are not stored here stay zero. The directory start needs no test for absence,
// because the root entry alone already fills a directory sector.
std::array<uint8_t, kSectorBytes> Header(const Layout& layout) {
    std::array<uint8_t, kSectorBytes> header{};
    std::copy(std::begin(kCompoundFileSignature), std::end(kCompoundFileSignature), header.begin());
    uint8_t* h = header.data();
    StoreLittle<uint16_t>(h + 0x18, 0x003E);  // minor version
    StoreLittle<uint16_t>(h + 0x1A, 3);       // major version: 512-byte sectors
    StoreLittle<uint16_t>(h + 0x1C, 0xFFFE);  // byte order
    StoreLittle<uint16_t>(h + 0x1E, 9);       // sector shift
    StoreLittle<uint16_t>(h + 0x20, 6);       // mini sector shift
    StoreLittle<uint32_t>(h + 0x2C, static_cast<uint32_t>(layout.fatSectors));
    StoreLittle<uint32_t>(h + 0x30, static_cast<uint32_t>(layout.DirectoryStart()));
    StoreLittle<uint32_t>(h + 0x38, static_cast<uint32_t>(kMiniStreamCutoff));
    // When there is no mini table, the end mark stands in for its start; LoadMiniStream in the
    // reader takes that as an empty table.
    StoreLittle<uint32_t>(h + 0x3C, layout.miniFatSectors > 0 ? static_cast<uint32_t>(layout.MiniFatStart()) : kEndOfChain);
    StoreLittle<uint32_t>(h + 0x40, static_cast<uint32_t>(layout.miniFatSectors));
    StoreLittle<uint32_t>(h + 0x44, layout.difatSectors > 0 ? static_cast<uint32_t>(layout.DifatStart()) : kEndOfChain);
    StoreLittle<uint32_t>(h + 0x48, static_cast<uint32_t>(layout.difatSectors));
    for (uint32_t i = 0; i < kHeaderFatSlots; ++i) {
        // Only the first kHeaderFatSlots table sectors fit here, and TableExtension carries on
        // from that number. Unused slots are marked free, because 0 would name a real sector.
        StoreLittle<uint32_t>(h + 0x4C + 4 * i, i < layout.fatSectors ? static_cast<uint32_t>(layout.FatStart() + i) : kFreeSector);
    }
    return header;
}

void StoreClassId(uint8_t* p, const CLSID& clsid) {
    // The width written follows from each field's type, so the offsets 4, 6 and 8 depend on data1
    // having four bytes and data2 and data3 two each.
    StoreLittle(p, clsid.data1);
    StoreLittle(p + 4, clsid.data2);
    StoreLittle(p + 6, clsid.data3);
    std::copy(clsid.data4.begin(), clsid.data4.end(), p + 8);
}

// The directory's sectors: every entry, then free ones up to the end of the last sector.
std::vector<uint8_t> Directory(const ElementNode& root, const std::vector<Entry>& entries, const Layout& layout) {
    std::vector<uint8_t> bytes(layout.directorySectors * kSectorBytes);
    for (size_t i = 0; i < bytes.size() / kEntryBytes; ++i) {
        uint8_t* e = bytes.data() + i * kEntryBytes;
        // Set before the check for an entry, so that the free ones at the end have no links
        // either: a zero there would point to the root.
        StoreLittle<uint32_t>(e + 0x44, kNoEntry);
        StoreLittle<uint32_t>(e + 0x48, kNoEntry);
        StoreLittle<uint32_t>(e + 0x4C, kNoEntry);
        if (i >= entries.size()) continue;
        const Entry& entry = entries[i];
        const std::u16string_view name = entry.node != nullptr ? std::u16string_view(entry.node->name) : kRootName;
        StoreInts<ByteOrder::kLittle>(e, std::span<const char16_t>(name.data(), name.size()));
        // Counts the closing null, which is already there because the buffer starts out zeroed.
        // The name field ends at 0x40, so a name may have at most 31 characters; longer ones would
        // run into the fields after it.
        StoreLittle<uint16_t>(e + 0x40, static_cast<uint16_t>(2 * (name.size() + 1)));
        e[0x42] = entry.type;
        e[0x43] = entry.colour;
        StoreLittle<uint32_t>(e + 0x44, entry.left);
        StoreLittle<uint32_t>(e + 0x48, entry.right);
        StoreLittle<uint32_t>(e + 0x4C, entry.child);
        // A stream's class id stays zero. The root has no node in its entry, so its class id comes
        // from the root argument.
        if (entry.type != kEntryStream) StoreClassId(e + 0x50, entry.node != nullptr ? entry.node->clsid : root.clsid);
        StoreLittle<uint32_t>(e + 0x74, entry.start);
        StoreLittle<uint64_t>(e + 0x78, entry.size);
    }
    return bytes;
}

// Writes the file's bytes one after another through put, each part padded to its sector.
class SectorWriter {
public:
    // Keeps a reference to the sink, which must outlive the writer.
    explicit SectorWriter(const CompoundBytesSink& put) : put_(put) {}

    HRESULT Put(std::span<const uint8_t> bytes) {
        // Tables that came out empty, such as the extension of a small file, are skipped here, so
        // the sink is not called with empty pieces.
        if (bytes.empty()) return S_OK;
        written_ += bytes.size();
        return put_(bytes);
    }
    HRESULT PadTo(uint64_t unit) {
        // Measured from the start of the file. After 612 bytes, a unit of 512 needs 512 - 100 =
        // 412 zeros and a unit of 64 needs 64 - 36 = 28. The outer remainder turns a full unit
        // into 0 when the position is already aligned.
        for (uint64_t gap = (unit - written_ % unit) % unit; gap > 0;) {
            const auto take = static_cast<size_t>(std::min<uint64_t>(gap, sizeof kZeros));
            if (const HRESULT hr = Put(std::span(kZeros, take)); Failed(hr)) return hr;
            gap -= take;
        }
        return S_OK;
    }

private:
    const CompoundBytesSink& put_;
    uint64_t written_ = 0;
};

// Called once for the large streams and once for the small ones, skipping the same entries as
// PlaceStreams so that each stream lands on its assigned start.
HRESULT WriteStreams(SectorWriter& out, const std::vector<Entry>& entries, bool small) {
    for (const Entry& entry : entries) {
        if (entry.type != kEntryStream || entry.size == 0 || IsSmall(entry) != small) continue;
        if (const HRESULT hr = out.Put(*entry.node->bytes); Failed(hr)) return hr;
        // Small streams can be aligned by file position because the mini stream itself starts on a
        // sector boundary: the header and the large streams before it are all padded to 512 bytes.
        if (const HRESULT hr = out.PadTo(small ? kMiniSectorBytes : kSectorBytes); Failed(hr)) return hr;
    }
    // Fills up the last sector of the mini stream. After the large streams this adds nothing.
    return out.PadTo(kSectorBytes);
}

}  // namespace

HRESULT WriteCompoundFile(const ElementNode& root, const CompoundBytesSink& put) {
    return GuardStorageCall([&] {
        std::vector<Entry> entries = Flatten(root);
        const Layout layout = PlaceStreams(entries);
        // Sector numbers must stay below kDifatSector, which is a mark and not a sector, and entry
        // indexes below kNoEntry. The test comes before the first Put, so a tree that is too large
        // leaves the sink untouched.
        if (layout.Sectors() >= kDifatSector || entries.size() >= kNoEntry) return STG_E_MEDIUMFULL;
        SectorWriter out(put);
        HRESULT hr = out.Put(Header(layout));
        if (Succeeded(hr)) hr = WriteStreams(out, entries, false);
        if (Succeeded(hr)) hr = WriteStreams(out, entries, true);
        // From here on each part is built as whole sectors, so no padding is needed. Each table is
        // made just before it is written and released right after.
        if (Succeeded(hr)) hr = out.Put(Directory(root, entries, layout));
        if (Succeeded(hr)) hr = out.Put(IdBytes(MiniAllocationTable(entries, layout)));
        if (Succeeded(hr)) hr = out.Put(IdBytes(AllocationTable(entries, layout)));
        if (Succeeded(hr)) hr = out.Put(IdBytes(TableExtension(layout)));
        return hr;
    });
}

HRESULT WriteCompoundFile(const ElementNode& root, FileReplacement& file) {
    // The next write position, kept by the lambda across calls. It moves on even when a write
    // fails, which has no effect because the first failure ends the writing.
    uint64_t at = 0;
    return WriteCompoundFile(root, [&](std::span<const uint8_t> bytes) {
        const int error = file.WriteAt(at, bytes);
        at += bytes.size();
        return StorageResultOfErrno(error, STG_E_WRITEFAULT);
    });
}

}  // namespace plat
