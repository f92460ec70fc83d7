#pragma once
// A host with document windows for the library's document objects: "Windows" (by number, count,
// the active one), "Document" (the active window's document) and "MacroEngine" (the break key).
// Each document notes the warning mode and in-call flag its NAME was read under.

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
    // Notes its arguments as longs and answers printResult.
    void PrintOut(CMacroArgs& args, CMacroValue& result);

    std::u16string name;
    bool isNew = false;
    bool editable = true;
    int32_t printResult = 0;
    std::vector<int32_t> printed;
    std::u16string fullName;
    int32_t warningModeSeen = -1;
    bool inCallSeen = false;
};

class CFakeWindow : public kelto::CAutomationObject<CFakeWindow> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CFakeWindow(DispatchPtr document) : document(std::move(document)) {}
    void GetDocument(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);

    DispatchPtr document;
    std::u16string caption;
};

class CFakeWindows : public kelto::CAutomationObject<CFakeWindows> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    // The window becomes active: "Document" is its document.
    void PutCurrent(CMacroArgs& args, CMacroValue& result);

    // A window with a new document; the last one opened is active.
    CFakeDocument& Open(const std::u16string& name, const std::u16string& fullName);
    void CloseWindow(size_t index);
    void Activate(size_t index);

    std::vector<DispatchPtr> windows;
};

class CFakeEngine : public kelto::CAutomationObject<CFakeEngine> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetBreakKeySave(CMacroArgs& args, CMacroValue& result);

    int32_t turnedOff = 0;
};

}  // namespace klib::test
