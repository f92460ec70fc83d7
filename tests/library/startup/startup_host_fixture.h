#pragma once
// One host stand-in for the start-up tests that serves, by the names it is registered under, as
// the application, KeltoStatus, the status bar, the key table ("Keys"), the work place and the
// registry's login record, and the macro engine with the message-file and paper objects it makes; with the
// host's procedures MESSAGEBYCODE and CreateCursor. Every call
// is written to a log as "NAME(arguments)" ("NAME=value" for a put) in the order received.

#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CStartupHostFixture : public kelto::CAutomationObject<CStartupHostFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Logged calls that answer nothing.
    void Quit(CMacroArgs& args, CMacroValue& result);
    void Dispel(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void PutHelpFile(CMacroArgs& args, CMacroValue& result);
    void PutHelpCommand(CMacroArgs& args, CMacroValue& result);
    void PutForeColor(CMacroArgs& args, CMacroValue& result);
    void PutXvlInit(CMacroArgs& args, CMacroValue& result);
    void PutLeft(CMacroArgs& args, CMacroValue& result);
    void PutTop(CMacroArgs& args, CMacroValue& result);
    void PutHeight(CMacroArgs& args, CMacroValue& result);
    void PutWidth(CMacroArgs& args, CMacroValue& result);
    void PutWindowState(CMacroArgs& args, CMacroValue& result);
    void PutAutoRedraw(CMacroArgs& args, CMacroValue& result);
    void SetKeyAssign(CMacroArgs& args, CMacroValue& result);
    void InformDisplayFunctionKey(CMacroArgs& args, CMacroValue& result);
    void ShowFunctionKey(CMacroArgs& args, CMacroValue& result);
    void SetUseFunctionKey(CMacroArgs& args, CMacroValue& result);
    void SetFunctionKeyCaption(CMacroArgs& args, CMacroValue& result);
    void GetPath(CMacroArgs& args, CMacroValue& result);
    void GetRunEmbedded(CMacroArgs& args, CMacroValue& result);
    void GetRunAutomation(CMacroArgs& args, CMacroValue& result);
    void GetDisplayFullScreen(CMacroArgs& args, CMacroValue& result);
    void GetSelf(CMacroArgs& args, CMacroValue& result);
    void GetMode(CMacroArgs& args, CMacroValue& result);
    // The key of that name ("{F1}", "~{F1}" ...): this object when `keyCaptions` has it, else empty.
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    // Answers of the key-table load and save by file name (0 for a name not listed).
    void LoadKeyTableFile(CMacroArgs& args, CMacroValue& result);
    void SaveKeyTableFile(CMacroArgs& args, CMacroValue& result);
    // The macro engine's CreateObject: this object as the message-file object, whose
    // GetErrorMessage(code) logs "message <code>" and finds no message.
    void CreateObject(CMacroArgs& args, CMacroValue& result);
    void GetErrorMessage(CMacroArgs& args, CMacroValue& result);
    // As a paper of the paper-information object: its type.
    void GetPaperType(CMacroArgs& args, CMacroValue& result);
    // The login record: raises the host's error while `failedReads` is above 0.
    void GetLoginRecord(CMacroArgs& args, CMacroValue& result);
    void SetLoginRecord(CMacroArgs& args, CMacroValue& result);

    std::vector<std::u16string> log;
    std::u16string path = u"C:\\KELTO\\";
    bool runEmbedded = false;
    bool runAutomation = false;
    bool displayFullScreen = false;
    int32_t mode = 1;
    std::map<std::u16string, std::u16string> keyCaptions;  // key name -> caption
    std::u16string currentKey;                              // the key Item handed out last
    std::map<std::u16string, int32_t> loadAnswers;
    std::map<std::u16string, int32_t> saveAnswers;
    CMacroValue loginRecord;
    int failedReads = 0;
    bool saveAppStateBuilt = false;
    int32_t paperType = 1;
};

// The procedures: MESSAGEBYCODE(code, placeholders, buttons) logs "message <code>" on the
// fixture registered by StartupHost(); CreateCursor(shape, kind) logs and answers that fixture.
void StartupMessageByCode(CMacroArgs& args, CMacroValue& result);
void StartupCreateCursor(CMacroArgs& args, CMacroValue& result);
// SAVEAPPSTATE() logs, or raises not-implemented unless `saveAppStateBuilt`; TBX_CHKREADFROM(force)
// and System(command line) log.
void StartupSaveAppState(CMacroArgs& args, CMacroValue& result);
void StartupCheckReadFrom(CMacroArgs& args, CMacroValue& result);
void StartupSystem(CMacroArgs& args, CMacroValue& result);
class CStartupProceduresFixture : public kelto::CAutomationObject<CStartupProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// A logged call: "NAME(a, b)" for a call, "NAME=value" for a put.
std::u16string CallText(const char16_t* name, CMacroArgs& args, bool put);

// The fixture the procedures log on; null when none is set.
CStartupHostFixture*& StartupHost();

}  // namespace klib::test
