/*
 * Loads a binary table of fixed-size records and pooled strings, and answers which run of records
 * a selection covers. ReadMergeTableFile opens the file, ReadDeclaredBytes sizes the buffer from
 * the header, and MergeTable::Parse checks the layout before it fills the sections and the pool.
 * The functions without a table parameter share loadedTable, so LoadMergeTable has to succeed
 * before SelectMergeRecords finds anything there. A selection points straight into the table's
 * records: loading again or calling FreeMergeTable leaves it dangling, whereas the names that
 * SelectedNames returns are copies.
 */
#include "library/menus/merge_table.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/definition_file_wait.h"
#include "platform/util/byte_order.h"
#include "platform/util/local_file.h"
#include "platform/util/path_map.h"
#include "platform/util/word_packing.h"

namespace klib {
namespace {

namespace code = definition_file_code;

constexpr size_t kIdentificationSize = 128;
constexpr size_t kVersionOffset = 128;
constexpr size_t kDirectoryOffset = 256;
constexpr size_t kPoolSizeOffset = kDirectoryOffset + 26;
// A field's position in this list is also its index in MergeRecord::strings_, so the two arrays
// must keep the same length. Parse treats each offset listed here as a pool offset and refuses the
// table when one is invalid.
constexpr std::array<uint32_t, 13> kStringFields = {0x10, 0x14, 0x2C, 0x34, 0x3C, 0x40, 0x44,
                                                    0x4C, 0x50, 0x54, 0x58, 0x5C, 0x60};
constexpr uint8_t kSignature[4] = {0x19, 0x89, 0x02, 0x22};

uint16_t Load16(std::span<const uint8_t> bytes, size_t offset) {
    return plat::LoadLittle<uint16_t>(bytes.data() + offset);
}

uint32_t Load32(std::span<const uint8_t> bytes, size_t offset) {
    return plat::LoadLittle<uint32_t>(bytes.data() + offset);
}

// The records the directory of a table's head declares, over its four sections.
uint64_t DeclaredRecordCount(std::span<const uint8_t> head) {
    // Four 16-bit counts sum to at most 262140, so the callers' 64-bit products with the record
    // size cannot overflow.
    uint64_t records = 0;
    for (size_t i = 0; i < 4; ++i) records += Load16(head, kDirectoryOffset + 2 * i);
    return records;
}

// "TBL" NUL-terminated at 0, "KEH_MRG" NUL-padded over the 8 bytes at 8, zeros at 0x1C-0x1E and
// the signature at 0x3C.
bool IdentificationMatches(std::span<const uint8_t> block) {
    static constexpr char kExtension[] = "TBL";
    static constexpr char kBaseName[8] = {'K', 'E', 'H', '_', 'M', 'R', 'G', 0};
    // The size includes the terminating NUL, so four bytes are compared and a longer word that
    // merely begins with these letters fails.
    if (std::memcmp(block.data(), kExtension, sizeof kExtension) != 0) return false;
    if (std::memcmp(block.data() + 8, kBaseName, sizeof kBaseName) != 0) return false;
    if (block[0x1C] != 0 || block[0x1D] != 0 || block[0x1E] != 0) return false;
    return std::memcmp(block.data() + 0x3C, kSignature, sizeof kSignature) == 0;
}

// Maps a record offset to its slot in strings_, for example 0x2C to 2, and answers -1 for an
// offset that holds no string.
int FieldIndex(uint32_t fieldOffset) {
    for (size_t i = 0; i < kStringFields.size(); ++i) {
        if (kStringFields[i] == fieldOffset) return static_cast<int>(i);
    }
    return -1;
}

// EWOULDBLOCK does not reach this mapping: ReadMergeTableFile handles it first, as the one error
// worth a retry.
int CodeOfOpenError(int error) {
    switch (error) {
        case ENOENT:
            return code::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return code::kBadPath;
        case EACCES:
        case EPERM:
            return code::kAccessDenied;
        case ENOMEM:
            return code::kOutOfMemory;
        default:
            return code::kOtherError;
    }
}

// Reads the header, checks that the sections and the pool it declares lie in the file, then
// reads exactly that much.
int ReadDeclaredBytes(plat::LocalFile& file, std::vector<uint8_t>& bytes) {
    int64_t fileSize = 0;
    if (file.Seek(0, plat::SeekFrom::kEnd, &fileSize) != 0) return code::kOtherError;
    int64_t start = 0;
    // Finding the size moved the position to the end, so it has to go back before the header is
    // read.
    if (file.Seek(0, plat::SeekFrom::kStart, &start) != 0) return code::kOtherError;
    std::array<uint8_t, kMergeHeaderSize> header{};
    size_t got = 0;
    if (file.Read(header, &got) != 0) return code::kOtherError;
    if (got < header.size()) return code::kBadFile;
    const uint64_t records = DeclaredRecordCount(header);
    // Three records and a 100-byte pool declare 320 + 3 * 128 + 100 = 804 bytes. The sum is 64-bit
    // because the pool size alone can take up the whole 32-bit range.
    const uint64_t declared = kMergeHeaderSize + records * kMergeRecordSize + Load32(header, kPoolSizeOffset);
    // This must precede the resize, or a tiny file could demand gigabytes. A file longer than
    // declared is accepted and its tail is not read.
    if (declared > static_cast<uint64_t>(fileSize)) return code::kBadFile;
    try {
        // The header stays in front of the body because Parse expects the layout from offset 0.
        bytes.assign(header.begin(), header.end());
        bytes.resize(static_cast<size_t>(declared));
    } catch (const std::bad_alloc&) {
        return code::kOutOfMemory;
    }
    const std::span<uint8_t> body(bytes.data() + kMergeHeaderSize, bytes.size() - kMergeHeaderSize);
    if (file.Read(body, &got) != 0) return code::kOtherError;
    // A short read here means that the file no longer holds what its size promised a moment ago.
    return got == body.size() ? code::kOk : code::kBadFile;
}

// MergeSelection::first may point into this table, so clearing or refilling it ends the use of
// earlier selections.
MergeTable loadedTable;

}  // namespace

// The major version is the 16-bit word at 0, the minor the word at 2.
uint32_t MergeRecord::Version() const { return plat::JoinHalves(Field(2), Field(0)); }

uint32_t MergeRecord::Operation() const { return Field(4); }

uint32_t MergeRecord::Key() const { return Field(8); }

// The last readable offset is 124, which covers bytes 124 to 127; from 125 on the answer is 0
// rather than a read past the array.
uint32_t MergeRecord::Field(uint32_t offset) const {
    return offset <= kMergeRecordSize - 4 ? plat::LoadLittle<uint32_t>(bytes_.data() + offset) : 0;
}

// An empty result can mean no string, an empty string or an offset outside kStringFields;
// HasString separates the first two.
std::u16string_view MergeRecord::String(uint32_t fieldOffset) const {
    const int index = FieldIndex(fieldOffset);
    return index < 0 ? std::u16string_view{} : strings_[index];
}

// Looks at the stored pool offset, not the text, so a field that names an empty string still
// counts as having one.
bool MergeRecord::HasString(uint32_t fieldOffset) const { return FieldIndex(fieldOffset) >= 0 && Field(fieldOffset) != 0; }

// Moving a vector hands over its heap buffer, so the records' views into pool_ stay valid in the
// new table. A std::u16string pool would not do, since short strings may be stored inside the
// object itself.
MergeTable::MergeTable(MergeTable&& other) noexcept
    : sections_(std::move(other.sections_)), pool_(std::move(other.pool_)) {
    other.Clear();
}

MergeTable& MergeTable::operator=(MergeTable&& other) noexcept {
    sections_ = std::move(other.sections_);
    pool_ = std::move(other.pool_);
    other.Clear();
    return *this;
}

// Records go before the pool, so no record is left with a view of released text.
void MergeTable::Clear() {
    for (auto& section : sections_) section.clear();
    pool_.clear();
}

// The enum values double as indexes and follow the order of the sections in the file. The span
// holds only until the table is parsed again or cleared.
std::span<const MergeRecord> MergeTable::Records(MergeSection section) const {
    return sections_[static_cast<size_t>(section)];
}

// Works in two stages: the sizes are proved against the bytes first, then the pool is decoded
// before the records, because each record's views need the finished pool and its terminators.
int MergeTable::Parse(std::span<const uint8_t> bytes) {
    Clear();
    if (bytes.size() < kMergeHeaderSize || !IdentificationMatches(bytes.first(kIdentificationSize))) {
        return code::kBadFile;
    }
    // Both version words may be 0 or 1; a higher value in either refuses the table.
    if (Load16(bytes, kVersionOffset) > 1 || Load16(bytes, kVersionOffset + 2) > 1) return code::kBadFile;
    std::array<size_t, 4> counts{};
    for (size_t i = 0; i < 4; ++i) counts[i] = Load16(bytes, kDirectoryOffset + 2 * i);
    const uint64_t records = DeclaredRecordCount(bytes);
    const uint64_t poolSize = Load32(bytes, kPoolSizeOffset);
    const uint64_t available = bytes.size() - kMergeHeaderSize;
    // The second test subtracts only after the first has shown that the records fit, so it cannot
    // wrap below zero. With 200 bytes available and one record, the pool may take up to 72.
    if (records * kMergeRecordSize > available || poolSize > available - records * kMergeRecordSize) {
        return code::kBadFile;
    }
    const size_t poolStart = kMergeHeaderSize + static_cast<size_t>(records) * kMergeRecordSize;
    const std::span<const uint8_t> pool = bytes.subspan(poolStart, static_cast<size_t>(poolSize));
    try {
        // The pool as UTF-16 units, and for each unit the index of the terminator that ends the
        // string starting there (one backward pass, so that no string is scanned twice).
        pool_.resize(pool.size() / 2);
        // The halved size rounds down, so an odd last byte of the pool belongs to no unit.
        for (size_t i = 0; i < pool_.size(); ++i) pool_[i] = plat::LoadLittle<char16_t>(pool.data() + 2 * i);
        std::vector<uint32_t> terminator(pool_.size());
        // UINT32_MAX marks units with no terminator at or after them. It cannot be a real index,
        // because a pool of 32-bit byte size has at most about half as many units.
        uint32_t next = UINT32_MAX;
        // Units a, b, 0, c get the terminators 2, 2, 2 and UINT32_MAX, so a string starting at c
        // is refused below.
        for (size_t i = pool_.size(); i-- > 0;) {
            if (pool_[i] == 0) next = static_cast<uint32_t>(i);
            terminator[i] = next;
        }
        size_t offset = kMergeHeaderSize;
        for (size_t s = 0; s < 4; ++s) {
            sections_[s].resize(counts[s]);
            for (MergeRecord& record : sections_[s]) {
                std::memcpy(record.bytes_.data(), bytes.data() + offset, kMergeRecordSize);
                offset += kMergeRecordSize;
                for (size_t f = 0; f < kStringFields.size(); ++f) {
                    const uint32_t at = record.Field(kStringFields[f]);
                    // Offset 0 leaves the default empty view, which also means that no field can
                    // name the string at the very start of the pool.
                    if (at == 0) continue;
                    // A string starts on a unit of the pool and ends with a terminator there.
                    if (at % 2 != 0 || at / 2 >= pool_.size() || terminator[at / 2] == UINT32_MAX) {
                        // Drops the records already filled, so that a failure halfway does not
                        // leave a partial table.
                        Clear();
                        return code::kBadFile;
                    }
                    // An offset of 8 with its terminator at unit 7 gives a view from unit 4 of
                    // length 3. The view is a bare pointer, so pool_ must not be resized from here
                    // on.
                    record.strings_[f] = std::u16string_view(pool_.data() + at / 2, terminator[at / 2] - at / 2);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return code::kOutOfMemory;
    }
    return code::kOk;
}

// Both searches write their result into the selection as they walk. When nothing qualifies, count
// is 0 and first keeps its former value, so first means nothing without count.
void SelectMergeRecords(const MergeTable& table, MergeSelection& selection) {
    const auto byVersion = [&selection](std::span<const MergeRecord> records) {
        selection.count = 0;
        for (const MergeRecord& record : records) {
            const uint32_t version = record.Version();
            // Ends the walk at the first version above the upper bound, relying on ascending
            // order. With lower 0x00010000 and upper 0x00010002, the versions 1.0, 1.1, 1.2, 1.3
            // yield a run of two, starting at 1.1.
            if (version > selection.upperOrKey) break;
            if (version > selection.lower) {
                if (selection.count == 0) selection.first = &record;
                ++selection.count;
            } else if (selection.count != 0) {
                break;  // out of order: the selection stays one run of qualifying records
            }
        }
    };
    const auto byKey = [&selection](std::span<const MergeRecord> records) {
        selection.count = 0;
        for (const MergeRecord& record : records) {
            if (record.Key() == selection.upperOrKey) {
                if (selection.count == 0) selection.first = &record;
                ++selection.count;
            } else if (selection.count != 0) {
                // Records with the same key further on are left out, since a selection can
                // describe only one contiguous run.
                break;
            }
        }
    };
    // The kind numbers do not follow the section order (kind 1 is section 2), so they are mapped
    // by name and must not be cast.
    switch (selection.kind) {
        case merge_kind::kMenuByVersion:
            byVersion(table.Records(MergeSection::kMenuByVersion));
            break;
        case merge_kind::kToolboxByVersion:
            byVersion(table.Records(MergeSection::kToolboxByVersion));
            break;
        case merge_kind::kMenuByKey:
            byKey(table.Records(MergeSection::kMenuByKey));
            break;
        case merge_kind::kToolboxByKey:
            byKey(table.Records(MergeSection::kToolboxByKey));
            break;
        default:
            break;
    }
}

int ReadMergeTableFile(const std::string& localPath, MergeTable& table) {
    table.Clear();
    for (int attempt = 0;; ++attempt) {
        plat::LocalFile file;
        const int error = file.Open(localPath, plat::file_access::kRead, plat::FileSharing::kShared,
                                    plat::FileCreation::kOpenExisting);
        if (error == EWOULDBLOCK) {
            // Attempts count from 0, so this allows kBusyRetryWaits waits and one more open than
            // that.
            if (attempt == kBusyRetryWaits) return code::kSharingViolation;
            WaitBeforeRetry(kBusyRetryWaitMs);
            continue;
        }
        if (error != 0) return CodeOfOpenError(error);
        std::vector<uint8_t> bytes;
        const int read = ReadDeclaredBytes(file, bytes);
        // The bytes are already in memory, so the outcome of closing does not affect the result,
        // and the file is not held during parsing.
        static_cast<void>(file.Close());
        return read != code::kOk ? read : table.Parse(bytes);
    }
}

int LoadMergeTable() {
    loadedTable.Clear();
    const auto application = GetApplication();
    kelto::CMacroValue path;
    if (!application || !GetPropertyByName(*application, u"Path", path) ||
        path.GetType() != kelto::macro_type::kString) {
        return code::kBadPath;
    }
    const std::u16string folder = TextOf(path);
    // The name is appended to the folder as it stands; no separator is added between them.
    const auto local = plat::ProcessPathMapper().ToLocalAbsolute(folder + std::u16string(kMergeTableFileName));
    if (!local) return code::kBadPath;
    return ReadMergeTableFile(*local, loadedTable);
}

void FreeMergeTable() { loadedTable.Clear(); }

const MergeTable& LoadedMergeTable() { return loadedTable; }

void SelectMergeRecords(MergeSelection& selection) { SelectMergeRecords(loadedTable, selection); }

// On failure the caller's selection is left untouched. For the kinds by key, upper carries the key
// and lower is ignored.
int LoadAndSelectMergeRecords(uint32_t kind, uint32_t upper, uint32_t lower, MergeSelection& selection) {
    const int loaded = LoadMergeTable();
    if (loaded != code::kOk) {
        FreeMergeTable();
        return loaded;
    }
    // Starts from a null first and count 0, so an unknown kind ends as an empty selection with
    // kOk.
    selection = MergeSelection{kind, upper, lower};
    SelectMergeRecords(selection);
    return code::kOk;
}

// Records without a string at the field contribute one empty name between them, so callers may
// find an empty entry in the list.
std::vector<std::u16string> SelectedNames(const MergeSelection& selection, uint32_t field) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const MergeRecord& record : selection.Selected()) {
        std::u16string name(record.String(field));
        if (seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace klib
