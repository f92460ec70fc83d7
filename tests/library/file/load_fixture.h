#pragma once
// Stand-ins for what the load reaches by name: the host's application, windows, current window
// and document (one object), an opened file object, and the file commands' procedures that check
// the file, tell whether its converter is off, ask for its password and take the file into the
// recent list. The procedures answer from `LoadFixtureState`.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeFileObject : public kelto::CAutomationObject<CFakeFileObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFullName(CMacroArgs& args, CMacroValue& result);
    void GetType(CMacroArgs& args, CMacroValue& result);
    void GetFileSystemInfo(CMacroArgs& args, CMacroValue& result);
    void GetBeforeConvertType(CMacroArgs& args, CMacroValue& result);
    void GetReadOnly(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);
    void DocClose(CMacroArgs& args, CMacroValue& result);

    std::u16string fullName = u"report.qkd";
    int32_t closes = 0;
};

class CFakeLoadWindow : public kelto::CAutomationObject<CFakeLoadWindow> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetRunEmbedded(CMacroArgs& args, CMacroValue& result);
    void GetQam(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void GetIsEmpty(CMacroArgs& args, CMacroValue& result);
    void GetIsNew(CMacroArgs& args, CMacroValue& result);
    // The document's own load: counts the call and answers `loadAnswer`.
    void Load(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetType(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void PutFormatInitialized(CMacroArgs& args, CMacroValue& result);
    // Windows.Current, Window.Document and Application.WorkPlace: the object itself.
    void GetSelf(CMacroArgs& args, CMacroValue& result);
    void Dispel(CMacroArgs& args, CMacroValue& result);

    bool embedded = false;
    bool companion = false;
    int32_t count = 1;
    bool empty = true;
    bool isNew = true;
    int32_t loadAnswer = 0;
    int32_t loads = 0;
    std::u16string caption;
};

// What the stand-in procedures answer and what they were asked.
struct LoadFixtureState {
    CFakeFileObject* file = nullptr;  // GETVLDOCUMENT's answer
    int32_t checkResult = 0;          // FILERMANAGEVLDOCUMENT's answer
    int32_t checkMode = 0;
    bool converterDisabled = false;
    int32_t passwordAsks = 0;
    int32_t passwordAnswer = 1;  // a long: the query was cancelled
    int32_t newWindows = 0;      // KELTOFILENEW calls
    std::vector<std::u16string> guidance;  // SHOWGUIDANCE texts, in order
    std::vector<std::u16string> recentFiles;  // element 1 of each KELTOINSERTFILELIST record
};
LoadFixtureState& FixtureState();

void GetVlDocument(CMacroArgs& args, CMacroValue& result);
void ManageVlDocument(CMacroArgs& args, CMacroValue& result);
void ConverterDisabled(CMacroArgs& args, CMacroValue& result);
void ManagePassword(CMacroArgs& args, CMacroValue& result);
void FileNew(CMacroArgs& args, CMacroValue& result);
void ShowGuidance(CMacroArgs& args, CMacroValue& result);
void InsertRecentFileFake(CMacroArgs& args, CMacroValue& result);
// The toolbox, search and automatic-macro procedures that a finished load calls, and the
// recorder's state that a message asks (no recording): they accept the call and do nothing.
void AcceptCall(CMacroArgs& args, CMacroValue& result);

class CFakeFileProcedures : public kelto::CAutomationObject<CFakeFileProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
