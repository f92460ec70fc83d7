#pragma once
// A host with document windows for the library's document objects: "Windows" (by number, count,
// the active one, their arrangement), "Window" and "Document" (the active window and its
// document), "MacroEngine" (the break key), the edition's project, and the procedures the
// objects call by name. Each document notes the warning mode and in-call flag its NAME was read
// under.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

class CFakeDocument : public kelto::CAutomationObject<CFakeDocument> {
public:
    static const kelto::MemberTableDesc kMembers;
    CFakeDocument(std::u16string name, std::u16string fullName) : name(std::move(name)), fullName(std::move(fullName)) {}
    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetFullName(CMacroArgs& args, CMacroValue& result);
    void GetSaved(CMacroArgs& args, CMacroValue& result);
    void GetIsNew(CMacroArgs& args, CMacroValue& result);
    void GetInformation(CMacroArgs& args, CMacroValue& result);
    void GetEditable(CMacroArgs& args, CMacroValue& result);
    // Notes its arguments as longs and whether the edition's project was switched to, and
    // answers printResult.
    void PrintOut(CMacroArgs& args, CMacroValue& result);

    std::u16string name;
    bool isNew = false;
    bool editable = true;
    int32_t printResult = 0;
    std::vector<int32_t> printed;
    bool printedInEdition = false;
    std::u16string fullName;
    int32_t warningModeSeen = -1;
    bool inCallSeen = false;
};

class CFakeWindows;

class CFakeWindow : public kelto::CAutomationObject<CFakeWindow> {
public:
    static const kelto::MemberTableDesc kMembers;
    CFakeWindow(CFakeWindows& owner, DispatchPtr document) : owner(&owner), document(std::move(document)) {}
    void GetDocument(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void GetLeft(CMacroArgs& args, CMacroValue& result);
    void PutLeft(CMacroArgs& args, CMacroValue& result);
    // Notes its save option (0 without one) and leaves the windows, unless refuseClose.
    void Close(CMacroArgs& args, CMacroValue& result);

    CFakeWindows* owner;
    DispatchPtr document;
    std::u16string caption;
    int32_t left = 0;
    bool refuseClose = false;
    int32_t closeOption = -1;
};

class CFakeWindows : public kelto::CAutomationObject<CFakeWindows> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    // The window becomes active: "Window" is it, "Document" its document.
    void PutCurrent(CMacroArgs& args, CMacroValue& result);
    void Arrange(CMacroArgs& args, CMacroValue& result);

    // A window with a new document; the last one opened is active.
    CFakeDocument& Open(const std::u16string& name, const std::u16string& fullName);
    void CloseWindow(size_t index);
    void Activate(size_t index);

    std::vector<DispatchPtr> windows;
    int32_t arranged = -1;
};

class CFakeEngine : public kelto::CAutomationObject<CFakeEngine> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetBreakKeySave(CMacroArgs& args, CMacroValue& result);

    int32_t turnedOff = 0;
};

// The procedures the objects call by name, and the host's "Stdlib" (its current folder "/work").
// Each notes what it was given; KELTOFILENEW and EXECUTEDOCUMENTOPEN open a window.
class CFakeProcedures : public kelto::CAutomationObject<CFakeProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CFakeProcedures(CFakeWindows& windows) : windows(&windows) {}
    void GetDocCloseResult(CMacroArgs& args, CMacroValue& result);
    void SaveAs(CMacroArgs& args, CMacroValue& result);
    void FileNew(CMacroArgs& args, CMacroValue& result);
    void MaxCheck(CMacroArgs& args, CMacroValue& result);
    void OpenDocument(CMacroArgs& args, CMacroValue& result);
    void RunSystemMacro(CMacroArgs& args, CMacroValue& result);
    void RunStatement(CMacroArgs& args, CMacroValue& result);
    void RunFileMacro(CMacroArgs& args, CMacroValue& result);
    void RunDocumentMacro(CMacroArgs& args, CMacroValue& result);
    void GetCurrentDirectory(CMacroArgs& args, CMacroValue& result);

    CFakeWindows* windows;
    int32_t closeResult = -1;
    int32_t answer = 0;  // of the save and the open
    bool allowNew = true;
    CMacroValue given;  // the dialog data of the last save or open
    std::u16string ran;  // "procedure:text" of the last macro run
    bool ranInCall = false;

private:
    void NoteRun(const char16_t* procedure, CMacroArgs& args);
};

// The host application whose "Projects" hold the edition's project "KeltoZove": one object
// answering for the three. TemporaryChangeCurrent answers a token that counts while it lives.
class CFakeProjects : public kelto::CAutomationObject<CFakeProjects> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetProjects(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void TemporaryChangeCurrent(CMacroArgs& args, CMacroValue& result);

    int32_t switches = 0;
    static int32_t liveTokens;
};

class CFakeToken : public kelto::CAutomationObject<CFakeToken> {
public:
    static const kelto::MemberTableDesc kMembers;
    CFakeToken() { ++CFakeProjects::liveTokens; }
    ~CFakeToken() override { --CFakeProjects::liveTokens; }
    void GetName(CMacroArgs& args, CMacroValue& result);
};

}  // namespace klib::test
