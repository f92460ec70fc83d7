#pragma once
// Stand-ins for the document file check: a document-information object whose `Open` answers a
// state chosen per path, and the host's macro engine that makes it and a document utility whose
// `CheckPathType` answers a chosen type; and the host's "Password" dialog.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CCheckedFile : public kelto::CAutomationObject<CCheckedFile> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Open(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);
    void GetFullName(CMacroArgs& args, CMacroValue& result);
    void GetType(CMacroArgs& args, CMacroValue& result);
    void GetHasPassword(CMacroArgs& args, CMacroValue& result);
    void GetBeforeConvertType(CMacroArgs& args, CMacroValue& result);
    void IsEnableRead(CMacroArgs& args, CMacroValue& result);
    void CheckPassword(CMacroArgs& args, CMacroValue& result);
    void DocClose(CMacroArgs& args, CMacroValue& result);

    std::map<std::u16string, int32_t> states;  // Open's answer by path; 1 (no such file) for others
    std::vector<std::u16string> opened;        // every path Open was asked for
    std::u16string openName;                   // the file open now
    std::u16string type = u"KeltoV8.0";
    std::u16string application = u"VL Kelto";
    int32_t major = 8;
    std::u16string password;  // the document's password; empty for none
    int32_t closes = 0;
    int32_t docCloses = 0;
};

class CCheckEngine : public kelto::CAutomationObject<CCheckEngine> {
public:
    static const kelto::MemberTableDesc kMembers;

    void CreateObject(CMacroArgs& args, CMacroValue& result);
    void CheckPathType(CMacroArgs& args, CMacroValue& result);
    // CheckPasswordQXW(path, text): 0 for a file without a password or the right one, else 1.
    void CheckPasswordQxw(CMacroArgs& args, CMacroValue& result);

    CCheckedFile* file = nullptr;
    int32_t pathType = 1;
    std::u16string oldFormatPassword;  // the password of a version-3 file; empty for none
};

// The host's "Password" dialog: answers with `typed` (stored as the filer's "Password") or
// cancels; it records the "QAMExec" it saw.
struct PasswordDialogState {
    int32_t shown = 0;
    int32_t arguments = 0;  // of the last showing
    bool cancel = false;
    std::u16string typed;
    bool companionSeen = false;
};
PasswordDialogState& PasswordDialog();
void OpenDialog(CMacroArgs& args, CMacroValue& result);

class CPasswordDialogProcedures : public kelto::CAutomationObject<CPasswordDialogProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
