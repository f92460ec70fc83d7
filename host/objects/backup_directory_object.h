#pragma once
// The backup directory ("VL.BackupDirectory.1", made by MacroEngine.CreateObject): the backups
// that runs of an application left behind, one file each in the folder of that application and
// version beside the registry file ("backup/<name> <major>.<minor>"). Open lists its plain,
// visible files (no links, no hidden files) in name order (at most kMostBackups), Get hands
// them out one at a time, Release lets one go, Close ends the listing. The files themselves are
// left to their loader.

#include <cstddef>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// A backup handed out by Get: its FullName, the file's path.
class CBackupEntryObject : public kelto::CAutomationObject<CBackupEntryObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CBackupEntryObject(std::u16string fullName) : fullName_(std::move(fullName)) {}
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string fullName_;
};

class CBackupDirectoryObject : public kelto::CAutomationObject<CBackupDirectoryObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    static constexpr size_t kMostBackups = 256;

    // Open(application name, major version, minor version): a name that is empty or holds a
    // path separator or ".." lists nothing.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Get(): the next backup, or the empty value when there is none.
    void Get(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Release(entry): an entry handed out by Get; anything else raises the invalid-call error.
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<std::u16string> pending_;
    size_t next_ = 0;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> handedOut_;
};

}  // namespace khost
