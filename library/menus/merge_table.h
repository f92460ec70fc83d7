#pragma once
// The merge table "KEH_MRG.TBL" of the application's folder: the changes that newer versions
// make to the user's menu and toolbox definition files. A little-endian file of a 128-byte
// identification block, a 128-byte version block, a 64-byte directory (four record counts at
// 0, 2, 4, 6 and the string pool's size at 26), four sections of 128-byte records (menu records by
// version, menu records by key, toolbox records by version, toolbox records by key) and a pool of
// NUL-terminated UTF-16 strings that records name by byte offset (0 = none).
//
// Nothing of the file is trusted: the sections and the pool must lie in the file before anything
// is allocated for them, and every string offset must lie in the pool with its terminator there.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace klib {

inline constexpr size_t kMergeHeaderSize = 320;
inline constexpr size_t kMergeRecordSize = 128;
inline constexpr std::u16string_view kMergeTableFileName = u"KEH_MRG.TBL";

// Record field offsets that the menu and toolbox updates read.
namespace merge_field {
inline constexpr uint32_t kToolbarName = 0x14;
inline constexpr uint32_t kMenubarName = 0x2C;
}  // namespace merge_field

// One record: its bytes as stored (string fields hold pool offsets) and its strings.
class MergeRecord {
public:
    // (major << 16) | minor of the change; records selected by version.
    uint32_t Version() const;
    uint32_t Operation() const;
    // The key of records selected by key.
    uint32_t Key() const;
    // The 32-bit field at a byte offset of the record (0 past its end).
    uint32_t Field(uint32_t offset) const;
    // The string of a string field; empty for 0 or a field that holds no string.
    std::u16string_view String(uint32_t fieldOffset) const;
    // Whether the field holds a string (its offset is nonzero).
    bool HasString(uint32_t fieldOffset) const;

private:
    friend class MergeTable;
    std::array<uint8_t, kMergeRecordSize> bytes_{};
    std::array<std::u16string_view, 13> strings_;  // views into the table's pool
};

enum class MergeSection : uint8_t { kMenuByVersion, kMenuByKey, kToolboxByVersion, kToolboxByKey };

class MergeTable {
public:
    MergeTable() = default;
    // Records view the table's pool: a table is moved, never copied.
    MergeTable(const MergeTable&) = delete;
    MergeTable& operator=(const MergeTable&) = delete;
    MergeTable(MergeTable&& other) noexcept;
    MergeTable& operator=(MergeTable&& other) noexcept;

    // Reads a whole file's bytes: 0, or -11 for a wrong identification or version block, a
    // layout that the bytes do not hold, or a string that does not lie in the pool. On failure
    // the table is left empty.
    int Parse(std::span<const uint8_t> bytes);
    void Clear();

    std::span<const MergeRecord> Records(MergeSection section) const;

private:
    std::array<std::vector<MergeRecord>, 4> sections_;
    std::vector<char16_t> pool_;
};

// The selection kinds.
namespace merge_kind {
inline constexpr uint32_t kToolboxByVersion = 1;
inline constexpr uint32_t kToolboxByKey = 2;
inline constexpr uint32_t kMenuByVersion = 3;
inline constexpr uint32_t kMenuByKey = 4;
}  // namespace merge_kind

// Filled by the caller (kind, upper bound or key, lower bound); the selection sets the run of
// consecutive selected records.
struct MergeSelection {
    uint32_t kind = 0;
    uint32_t upperOrKey = 0;
    uint32_t lower = 0;
    const MergeRecord* first = nullptr;
    uint32_t count = 0;

    std::span<const MergeRecord> Selected() const { return {first, count}; }
};

// By version: every record with lower < version <= upper (the records stand in ascending
// order). By key: the first run of consecutive records with the key. Another kind leaves the
// selection as it was; a known kind starts from count 0.
void SelectMergeRecords(const MergeTable& table, MergeSelection& selection);

// Reads and parses the file at a local path, opened for reading while denying writers. A file
// that another program holds for writing is tried again after a wait (definition_file_wait.h),
// four attempts in all. 0 or a negative code of definition_file_codes.h.
int ReadMergeTableFile(const std::string& localPath, MergeTable& table);

// The module's one table, as the definition-file updates use it: LoadMergeTable reads the file
// "KEH_MRG.TBL" of the host application's "Path" folder (a missing path is -2); after a failure
// nothing of the table is usable and FreeMergeTable is still safe.
int LoadMergeTable();
void FreeMergeTable();
const MergeTable& LoadedMergeTable();
void SelectMergeRecords(MergeSelection& selection);
// Loads the module's table and selects its records of that kind with lower < version <= upper:
// 0, or the table's code with the table freed.
int LoadAndSelectMergeRecords(uint32_t kind, uint32_t upper, uint32_t lower, MergeSelection& selection);

// The strings at that field of the selected records (menubar or toolbar names), each once, in
// first-seen order.
std::vector<std::u16string> SelectedNames(const MergeSelection& selection, uint32_t field);

}  // namespace klib
