/*
 * Keeps a process-wide table with one kind per drive letter, indexed from 0 for "A:". Drives()
 * fills in the fixed system drive once, before it first hands out the table; after that every read
 * and write takes the table's mutex. A drive exists exactly when its kind is not kDriveAbsent.
 */
#include "platform/win/logical_drives.h"

#include <array>
#include <mutex>

#include "platform/util/process_wide.h"

namespace plat::win {
namespace {

constexpr int32_t kSystemDrive = 2;  // "C:"

struct DriveTable {
    std::mutex mutex;
    std::array<int32_t, kDriveLetterCount> kinds{};
};

DriveTable& Drives() {
    static plat::ProcessWide<DriveTable> table;
    static std::once_flag filled;
    std::call_once(filled, [] { table->kinds[kSystemDrive] = kDriveFixed; });
    return *table;
}

bool IsDriveIndex(int32_t index) { return index >= 0 && index < kDriveLetterCount; }

}  // namespace

uint32_t GetLogicalDrives() {
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    uint32_t mask = 0;
    for (int32_t index = 0; index < kDriveLetterCount; ++index) {
        // With only "C:" present the mask is 1 << 2 = 4; adding "A:" makes it 5.
        if (table.kinds[index] != kDriveAbsent) mask |= 1u << index;
    }
    return mask;
}

int32_t GetDriveKind(int32_t index) {
    if (!IsDriveIndex(index)) return kDriveAbsent;
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    return table.kinds[index];
}

int32_t DriveIndexOf(char16_t letter) {
    // Only the plain Latin letters count: 'C' and 'c' both give 2.
    if (letter >= u'A' && letter <= u'Z') return letter - u'A';
    if (letter >= u'a' && letter <= u'z') return letter - u'a';
    return -1;
}

void SetDriveKind(int32_t index, int32_t kind) {
    if (!IsDriveIndex(index)) return;
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    table.kinds[index] = kind < 0 ? kDriveAbsent : kind;
}

void ResetDrives() {
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    table.kinds.fill(kDriveAbsent);
    // Set again here because the first fill in Drives() runs only once.
    table.kinds[kSystemDrive] = kDriveFixed;
}

}  // namespace plat::win
