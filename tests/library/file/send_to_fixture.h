#pragma once
// Stand-ins for a send-to: a shortcut object whose Send To folder is a test's folder and whose
// GETPATH answers a target chosen per shortcut file name; the host's macro engine that makes it
// and serves as the document utility; and the host's "StartProgram", which records its calls.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CSendToShortcut : public kelto::CAutomationObject<CSendToShortcut> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSendToDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string folder;
    std::map<std::u16string, std::u16string> targets;  // by the shortcut's file name; others: none
    int32_t errorCode = 0;
};

class CSendToEngine : public kelto::CAutomationObject<CSendToEngine> {
public:
    static const kelto::MemberTableDesc kMembers;

    void CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The path itself, as on a file system without short names.
    void GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CSendToShortcut* shortcut = nullptr;
};

struct StartedProgram {
    std::u16string program;
    std::vector<std::u16string> arguments;
};
std::vector<StartedProgram>& StartedPrograms();
void SendToStartProgram(kelto::CMacroArgs& args, kelto::CMacroValue& result);

class CSendToProcedures : public kelto::CAutomationObject<CSendToProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
