#pragma once
// The backup directory ("VL.BackupDirectory.1", made by MacroEngine.CreateObject): the backups
// that runs of an application left behind, one file each in the folder of that application and
// version beside the registry file ("backup/<name> <major>.<minor>"). Open lists its plain,
// visible files (no links, no hidden files) in name order (at most kMostBackups), Get hands
// them out one at a time, each as a document-information object opened on the file (what a load
// takes as its file), Release lets one go and closes it, Close ends the listing. The files
// themselves are left to their loader.

#include <cstddef>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDocumentInformationObject;

class CBackupDirectoryObject : public kelto::CAutomationObject<CBackupDirectoryObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    static constexpr size_t kMostBackups = 256;

    // Open(application name, major version, minor version): a name that is empty or holds a
    // path separator or ".." lists nothing.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Get(): the next backup, or the empty value when there is none. A backup that cannot be
    // opened is handed out with no file: its FullName is empty.
    void Get(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Release(entry): an entry handed out by Get; anything else raises the invalid-call error.
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<std::u16string> pending_;
    size_t next_ = 0;
    struct HandedOut {
        plat::ComPtr<kelto::CDispatchPart> part;
        CDocumentInformationObject* entry;
    };
    std::vector<HandedOut> handedOut_;
};

}  // namespace khost
