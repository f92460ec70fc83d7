/*
 * Turns the bytes of a compound file into a tree of ElementNode objects, whether they come from
 * memory or from an open file. Both ReadCompoundFile overloads wrap their input in a ByteSource
 * and hand it to a new CompoundFileParser, whose Parse runs fixed steps: header, allocation table,
 * directory, tree. Each step leaves fields the next one needs, so the order can't change: the
 * header gives the sector size, the table lets chains be followed, and the directory names the
 * chains of the streams. The claimed_ and miniClaimed_ flags are shared by the chain readers, and
 * they make a looping or shared chain end in an error.
 */
#include "platform/storage/compound_file_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/storage/compound_file_format.h"
#include "platform/storage/element_name.h"
#include "platform/storage/storage_file_result.h"
#include "platform/storage/storage_result.h"
#include "platform/storage/tree_element.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"

namespace plat {

namespace {

using namespace compound_format;

// The first three fields are little-endian numbers, while the last eight bytes are copied in file
// order. StoreClassId in the writer lays them out the same way.
CLSID LoadClassId(const uint8_t* p) {
    CLSID clsid;
    clsid.data1 = LoadLittle<uint32_t>(p);
    clsid.data2 = LoadLittle<uint16_t>(p + 4);
    clsid.data3 = LoadLittle<uint16_t>(p + 6);
    std::copy(p + 8, p + 16, clsid.data4.begin());
    return clsid;
}

// One directory record after decoding. The links are indexes into the directory, with kNoEntry for
// no link; start is a sector or a mini sector number, depending on the type and size.
struct DirectoryEntry {
    std::u16string name;
    uint8_t type = 0;
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    CLSID clsid{};
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
};

// Where the parser reads the compound file's bytes: an image in memory or the file itself, so
// that a file's streams are read straight into their own bytes.
class ByteSource {
public:
    virtual uint64_t Size() const = 0;
    // All of out from offset: STG_E_DOCFILECORRUPT when they are not all there, the read's error.
    virtual HRESULT Read(uint64_t offset, std::span<uint8_t> out) = 0;

protected:
    // Protected and not virtual: sources are local objects of ReadCompoundFile and are not deleted
    // through this base.
    ~ByteSource() = default;
};

class ImageSource final : public ByteSource {
public:
    explicit ImageSource(std::span<const uint8_t> image) : image_(image) {}
    uint64_t Size() const override { return image_.size(); }
    HRESULT Read(uint64_t offset, std::span<uint8_t> out) override {
        // Compares by subtraction, because offset + out.size() could wrap around for a huge
        // offset. The first test makes sure that the subtraction itself can't go below zero.
        if (offset > image_.size() || out.size() > image_.size() - offset) return STG_E_DOCFILECORRUPT;
        // An empty span may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!out.empty()) std::memcpy(out.data(), image_.data() + offset, out.size());
        return S_OK;
    }

private:
    std::span<const uint8_t> image_;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(FileReader& file) : file_(file) {}
    uint64_t Size() const override { return file_.Size(); }
    HRESULT Read(uint64_t offset, std::span<uint8_t> out) override {
        size_t got = 0;
        // A read error and a short read are kept apart: the first keeps its own storage result,
        // the second means the file lacks bytes that its structures promise.
        if (const int error = file_.ReadAt(offset, out, &got)) return StorageResultOfErrno(error, STG_E_READFAULT);
        return got == out.size() ? S_OK : STG_E_DOCFILECORRUPT;  // past its end, or cut short since the open
    }

private:
    FileReader& file_;
};

// Holds the state of one parse. The source is kept by reference and must outlive the parser, and
// its size is taken once, so every bound is checked against the same number.
class CompoundFileParser {
public:
    explicit CompoundFileParser(ByteSource& source) : source_(source), size_(source.Size()) {}

    // Stops at the first step that fails. *root is assigned at the very end of BuildTree, so a
    // failed parse leaves the caller's pointer as it was.
    HRESULT Parse(ElementNodePtr* root) {
        HRESULT hr = ReadHeader();
        if (Succeeded(hr)) hr = LoadFat();
        if (Succeeded(hr)) hr = ReadChainToEnd(firstDirectorySector_, &directory_);
        if (Succeeded(hr)) hr = BuildTree(root);
        return hr;
    }

private:
    static constexpr HRESULT kCorrupt = STG_E_DOCFILECORRUPT;

    HRESULT ReadHeader() {
        // Reads what there is, up to a full header, so that a short file can still be told apart
        // by its signature. A 4-byte file is not a compound file, while a 100-byte file with the
        // right signature is a corrupt one.
        const size_t headBytes = static_cast<size_t>(std::min<uint64_t>(size_, kHeaderBytes));
        if (const HRESULT hr = source_.Read(0, std::span(header_).first(headBytes)); Failed(hr)) return hr;
        if (!StartsAsCompoundFile(std::span(header_).first(headBytes))) return STG_E_FILEALREADYEXISTS;
        if (size_ < kHeaderBytes) return kCorrupt;
        const uint8_t* h = header_.data();
        majorVersion_ = LoadLittle<uint16_t>(h + 0x1A);
        const uint16_t byteOrder = LoadLittle<uint16_t>(h + 0x1C);
        sectorShift_ = LoadLittle<uint16_t>(h + 0x1E);
        const uint16_t miniSectorShift = LoadLittle<uint16_t>(h + 0x20);
        if (byteOrder != 0xFFFE || miniSectorShift != 6 || LoadLittle<uint32_t>(h + 0x38) != kMiniStreamCutoff) {
            return STG_E_INVALIDHEADER;
        }
        // The version and the sector size must agree: version 3 goes with 512-byte sectors (shift
        // 9), version 4 with 4096-byte ones (shift 12). The later shifts and divisions rely on
        // this check.
        if (!(majorVersion_ == 3 && sectorShift_ == 9) && !(majorVersion_ == 4 && sectorShift_ == 12)) {
            return STG_E_INVALIDHEADER;
        }
        sectorSize_ = uint32_t{1} << sectorShift_;
        // The header takes up a whole sector, so a version 4 file needs at least 4096 bytes. This
        // also keeps the subtraction in the sector count below from wrapping.
        if (size_ < sectorSize_) return kCorrupt;
        fatSectorCount_ = LoadLittle<uint32_t>(h + 0x2C);
        firstDirectorySector_ = LoadLittle<uint32_t>(h + 0x30);
        firstMiniFatSector_ = LoadLittle<uint32_t>(h + 0x3C);
        firstDifatSector_ = LoadLittle<uint32_t>(h + 0x44);
        // Sectors after the header sector that start inside the file; the last may be partial.
        const uint64_t sectors = (size_ - sectorSize_ + sectorSize_ - 1) / sectorSize_;
        // With 512-byte sectors, a file of 1300 bytes gives (1300 - 512 + 511) / 512 = 2 sectors,
        // the second of them partial. The cap keeps usable sector numbers below the kEndOfChain
        // mark.
        sectorCount_ = static_cast<uint32_t>(std::min<uint64_t>(sectors, kEndOfChain - 8));
        claimed_.assign(sectorCount_, false);
        return S_OK;
    }

    // Takes a sector for one chain; a sector outside the file or taken before is corruption.
    bool Claim(uint32_t sector) {
        // The range test must come first, as claimed_ has one flag for each sector and is indexed
        // with a number taken from the file.
        if (sector >= claimed_.size() || claimed_[sector]) return false;
        claimed_[sector] = true;
        return true;
    }

    // Sector 0 follows the header sector, hence the + 1: with shift 9, sector 4 starts at 5 << 9 =
    // 2560. Widening before the shift keeps large files from overflowing 32 bits.
    uint64_t SectorOffset(uint32_t sector) const { return (static_cast<uint64_t>(sector) + 1) << sectorShift_; }

    // The sector's bytes (valid until the next call) when the whole sector lies inside the file;
    // null for one that does not or cannot be read.
    const uint8_t* WholeSector(uint32_t sector) {
        sectorBytes_.resize(sectorSize_);
        return Succeeded(source_.Read(SectorOffset(sector), sectorBytes_)) ? sectorBytes_.data() : nullptr;
    }

    // Gathers the numbers of the table's sectors, first from the header's slots and then from the
    // chain of extension sectors, and joins those sectors into fat_. The sectors used here are
    // claimed too, so no stream can later run through them.
    HRESULT LoadFat() {
        // Bounds the reserve below by the real file size, since the count comes straight from the
        // header.
        if (fatSectorCount_ > sectorCount_) return kCorrupt;
        const uint32_t perSector = sectorSize_ / 4;
        std::vector<uint32_t> fatSectors;
        fatSectors.reserve(fatSectorCount_);
        for (size_t i = 0; i < kHeaderFatSlots && fatSectors.size() < fatSectorCount_; ++i) {
            fatSectors.push_back(LoadLittle<uint32_t>(header_.data() + 0x4C + 4 * i));
        }
        uint32_t difat = firstDifatSector_;
        // Runs while numbers are still wanted, so the extension chain is not read at all when the
        // header's slots are enough. Claiming each sector ends a chain that loops.
        while (fatSectors.size() < fatSectorCount_) {
            const uint8_t* p = difat < sectorCount_ ? WholeSector(difat) : nullptr;
            if (!p || !Claim(difat)) return kCorrupt;
            // The last id of an extension sector is not a table sector but the number of the next
            // extension sector. A 512-byte sector therefore holds 127 table sectors and one link.
            for (uint32_t j = 0; j + 1 < perSector && fatSectors.size() < fatSectorCount_; ++j) {
                fatSectors.push_back(LoadLittle<uint32_t>(p + 4 * j));
            }
            difat = LoadLittle<uint32_t>(p + 4 * (perSector - 1));
        }
        // Cut to the number of sectors in the file, so any index that is valid for fat_ is also
        // valid for claimed_. Chain readers can then treat a number past fat_ as corrupt with a
        // single test.
        fat_.assign(std::min<uint64_t>(uint64_t{fatSectorCount_} * perSector, sectorCount_), kFreeSector);
        for (size_t k = 0; k < fatSectors.size(); ++k) {
            const uint32_t sector = fatSectors[k];
            const uint8_t* p = sector < sectorCount_ ? WholeSector(sector) : nullptr;
            if (!p || !Claim(sector)) return kCorrupt;
            for (uint32_t j = 0; j < perSector; ++j) {
                const uint64_t index = uint64_t{k} * perSector + j;
                // The last table sector may describe sectors past the end of the file; those ids
                // are dropped.
                if (index >= fat_.size()) break;
                fat_[index] = LoadLittle<uint32_t>(p + 4 * j);
            }
        }
        return S_OK;
    }

    // The first size bytes of the chain from start, each run of adjacent sectors read at once.
    HRESULT ReadChain(uint32_t start, uint64_t size, StreamBytes* out) {
        out->clear();
        // Checked before the resize, so a false size in the directory can't ask for more memory
        // than the file has bytes.
        if (size > size_) return kCorrupt;
        out->resize(static_cast<size_t>(size));
        uint32_t sector = start;
        for (uint64_t done = 0; done < size;) {
            // A zero size never gets here, so an empty stream may have any start value. The end
            // mark fails the range test, which makes a chain too short for its size corrupt.
            if (sector >= fat_.size() || !Claim(sector)) return kCorrupt;
            const uint64_t offset = SectorOffset(sector);
            uint64_t take = std::min<uint64_t>(sectorSize_, size - done);
            // Extends the run while the next link is the adjacent sector. For 1300 bytes in the
            // chain 4, 5, 9, it reads 1024 bytes from offset 2560, then 276 bytes from offset
            // 5120. Only wanted bytes are asked for, so the file's last sector may be partial
            // here.
            while (done + take < size && fat_[sector] == sector + 1) {
                if (++sector >= fat_.size() || !Claim(sector)) return kCorrupt;
                take += std::min<uint64_t>(sectorSize_, size - done - take);
            }
            const HRESULT hr = source_.Read(offset, std::span(*out).subspan(static_cast<size_t>(done), static_cast<size_t>(take)));
            if (Failed(hr)) return hr;
            done += take;
            // Follows the link of the run's last sector. Once size bytes are done the loop ends
            // without looking at this value, so the end mark itself is not required.
            sector = fat_[sector];
        }
        return S_OK;
    }

    // Every whole sector of the chain from start up to its end mark.
    HRESULT ReadChainToEnd(uint32_t start, StreamBytes* out) {
        out->clear();
        // Used where no length is known beforehand, for the directory and the mini table, so the
        // end mark has to be there. The step to fat_[sector] runs after the body has checked the
        // index. A start equal to the end mark gives no bytes and succeeds.
        for (uint32_t sector = start; sector != kEndOfChain; sector = fat_[sector]) {
            const uint8_t* p = sector < fat_.size() ? WholeSector(sector) : nullptr;
            if (!p || !Claim(sector)) return kCorrupt;
            out->insert(out->end(), p, p + sectorSize_);
        }
        return S_OK;
    }

    // The counterpart of ReadChain for small streams: links come from miniFat_ and bytes from
    // miniStream_, so LoadMiniStream must have run. A stream of 150 bytes is copied as 64, 64 and
    // 22.
    HRESULT ReadMiniChain(uint32_t start, uint64_t size, StreamBytes* out) {
        out->clear();
        out->reserve(size);
        uint32_t sector = start;
        for (uint64_t remaining = size; remaining > 0;) {
            if (sector >= miniFat_.size() || sector >= miniClaimed_.size() || miniClaimed_[sector]) return kCorrupt;
            miniClaimed_[sector] = true;
            const uint64_t take = std::min<uint64_t>(kMiniSectorBytes, remaining);
            const uint64_t offset = uint64_t{sector} * kMiniSectorBytes;
            // The mini stream may end inside its last mini sector, so the test is on the bytes
            // taken and not on the whole mini sector.
            if (offset + take > miniStream_.size()) return kCorrupt;
            out->insert(out->end(), miniStream_.begin() + offset, miniStream_.begin() + offset + take);
            remaining -= take;
            sector = miniFat_[sector];
        }
        return S_OK;
    }

    // The mini stream (held by the root entry) and its allocation table.
    HRESULT LoadMiniStream(const DirectoryEntry& rootEntry) {
        // The mini stream lies in ordinary sectors even when it is shorter than kMiniStreamCutoff,
        // so it goes through ReadChain and not through ReadStreamData.
        if (HRESULT hr = ReadChain(rootEntry.start, rootEntry.size, &miniStream_); Failed(hr)) return hr;
        miniClaimed_.assign((miniStream_.size() + kMiniSectorBytes - 1) / kMiniSectorBytes, false);
        // A file without small streams has no mini table. miniFat_ then stays empty, and a small
        // stream that isn't empty fails its first range check in ReadMiniChain.
        if (firstMiniFatSector_ == kEndOfChain || firstMiniFatSector_ == kFreeSector) return S_OK;
        StreamBytes table;
        if (HRESULT hr = ReadChainToEnd(firstMiniFatSector_, &table); Failed(hr)) return hr;
        miniFat_.resize(table.size() / 4);
        for (size_t i = 0; i < miniFat_.size(); ++i) miniFat_[i] = LoadLittle<uint32_t>(table.data() + 4 * i);
        return S_OK;
    }

    size_t EntryCount() const { return directory_.size() / kEntryBytes; }

    // The index must be below EntryCount(), which BuildTree checks before each call. The type is
    // passed on as found, because the root and the other entries allow different values.
    HRESULT DecodeEntry(uint32_t index, DirectoryEntry* entry) const {
        const uint8_t* e = directory_.data() + size_t{index} * kEntryBytes;
        entry->type = e[66];
        const uint16_t nameBytes = LoadLittle<uint16_t>(e + 64);
        // The length counts bytes and includes the closing null: "Root Entry" has 22 bytes, which
        // gives 22 / 2 - 1 = 10 characters. The limit of 64 keeps the name inside its field, and
        // the lower limit keeps the subtraction from wrapping.
        if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0) return kCorrupt;
        entry->name.resize(nameBytes / 2 - 1);
        LoadInts<ByteOrder::kLittle>(e, std::span<char16_t>(entry->name.data(), entry->name.size()));
        entry->left = LoadLittle<uint32_t>(e + 68);
        entry->right = LoadLittle<uint32_t>(e + 72);
        entry->child = LoadLittle<uint32_t>(e + 76);
        entry->clsid = LoadClassId(e + 80);
        entry->start = LoadLittle<uint32_t>(e + 116);
        // Version 3 files keep only the low 32 bits of a size meaningful.
        entry->size = majorVersion_ == 3 ? LoadLittle<uint32_t>(e + 120) : LoadLittle<uint64_t>(e + 120);
        return S_OK;
    }

    // The size alone decides where a stream lies: below the cutoff in the mini stream, otherwise
    // in sectors of its own. Checking against the file's size first bounds what either reader
    // allocates.
    HRESULT ReadStreamData(const DirectoryEntry& entry, StreamBytes* out) {
        if (entry.size > size_) return kCorrupt;
        return entry.size < kMiniStreamCutoff ? ReadMiniChain(entry.start, entry.size, out)
                                              : ReadChain(entry.start, entry.size, out);
    }

    // Walks the directory with two explicit stacks instead of recursion, so a long sibling chain
    // can't exhaust the call stack. The mini stream is loaded before any entry, since small
    // streams are cut from it.
    HRESULT BuildTree(ElementNodePtr* root) {
        if (EntryCount() == 0) return kCorrupt;
        DirectoryEntry rootEntry;
        if (DecodeEntry(0, &rootEntry) != S_OK || rootEntry.type != kEntryRoot) return kCorrupt;
        if (HRESULT hr = LoadMiniStream(rootEntry); Failed(hr)) return hr;

        std::vector<bool> visited(EntryCount(), false);
        // Marks the root as met, so a link back to entry 0 is corrupt.
        visited[0] = true;
        ElementNodePtr tree = ElementNode::NewStorage(u"");
        tree->clsid = rootEntry.clsid;

        // A storage whose children are still to be read. The node pointer is borrowed: the tree
        // under construction owns the node and has to keep it at the same address.
        struct PendingStorage {
            ElementNode* node;
            uint32_t firstChild;
            int depth;
        };
        std::vector<PendingStorage> pending{{tree.get(), rootEntry.child, 0}};
        std::vector<uint32_t> siblings;
        while (!pending.empty()) {
            const PendingStorage storage = pending.back();
            pending.pop_back();
            // The children of a storage form a tree through their left and right links; each
            // entry may be met once in the whole directory.
            siblings.assign(1, storage.firstChild);
            while (!siblings.empty()) {
                const uint32_t index = siblings.back();
                siblings.pop_back();
                if (index == kNoEntry) continue;
                if (index >= EntryCount() || visited[index]) return kCorrupt;
                visited[index] = true;
                DirectoryEntry entry;
                if (DecodeEntry(index, &entry) != S_OK) return kCorrupt;
                if (entry.type != kEntryStorage && entry.type != kEntryStream) return kCorrupt;
                if (!IsValidElementName(entry.name)) return kCorrupt;
                // Made before the name is moved into the node below. Two siblings with the same
                // key are refused rather than one replacing the other.
                std::u16string key = ElementNameKey(entry.name);
                if (storage.node->children.contains(key)) return kCorrupt;
                siblings.push_back(entry.left);
                siblings.push_back(entry.right);
                ElementNodePtr child;
                if (entry.type == kEntryStream) {
                    StreamBytes bytes;
                    if (HRESULT hr = ReadStreamData(entry, &bytes); Failed(hr)) return hr;
                    child = ElementNode::NewStream(std::move(entry.name), std::move(bytes));
                } else {
                    // The root has depth 0, so its direct storages have depth 1 and a storage at
                    // exactly kMaxStorageDepth is still accepted.
                    if (storage.depth + 1 > kMaxStorageDepth) return kCorrupt;
                    child = ElementNode::NewStorage(std::move(entry.name));
                    child->clsid = entry.clsid;
                    pending.push_back({child.get(), entry.child, storage.depth + 1});
                }
                storage.node->children.emplace(std::move(key), std::move(child));
            }
        }
        *root = std::move(tree);
        return S_OK;
    }

    ByteSource& source_;
    const uint64_t size_;
    std::array<uint8_t, kHeaderBytes> header_{};
    StreamBytes sectorBytes_;
    uint32_t majorVersion_ = 0;
    uint32_t sectorShift_ = 0;
    uint32_t sectorSize_ = 0;
    uint32_t sectorCount_ = 0;
    uint32_t fatSectorCount_ = 0;
    uint32_t firstDirectorySector_ = 0;
    uint32_t firstMiniFatSector_ = 0;
    uint32_t firstDifatSector_ = 0;
    std::vector<uint32_t> fat_;
    // One flag for each sector of the file, set by Claim. The table, its extension, the directory,
    // the mini table, the mini stream and the large streams all draw on it.
    std::vector<bool> claimed_;
    StreamBytes directory_;
    StreamBytes miniStream_;
    std::vector<uint32_t> miniFat_;
    std::vector<bool> miniClaimed_;
};

}  // namespace

bool StartsAsCompoundFile(std::span<const uint8_t> bytes) {
    // The length comes first, because std::equal reads as many bytes as the signature has without
    // knowing where the span ends.
    return bytes.size() >= sizeof kCompoundFileSignature &&
           std::equal(std::begin(kCompoundFileSignature), std::end(kCompoundFileSignature), bytes.begin());
}

HRESULT ReadCompoundFile(std::span<const uint8_t> image, ElementNodePtr* root) {
    return GuardStorageCall([&] {
        ImageSource source(image);
        return CompoundFileParser(source).Parse(root);
    });
}

HRESULT ReadCompoundFile(FileReader& file, ElementNodePtr* root) {
    return GuardStorageCall([&] {
        FileSource source(file);
        return CompoundFileParser(source).Parse(root);
    });
}

}  // namespace plat
