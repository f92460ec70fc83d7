#pragma once
// Stand-ins for what the save and the close confirmation reach by name: one object that is the
// host's windows, current window, document and application at once, and the procedures of the
// host's dialogs, the dialog data, the file options and the recent-file list. They
// answer from `CloseFixtureState` and note what they were asked.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeCloseWindow : public kelto::CAutomationObject<CFakeCloseWindow> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(CMacroArgs& args, CMacroValue& result);
    void GetRunEmbedded(CMacroArgs& args, CMacroValue& result);
    void GetDocument(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void GetQuitType(CMacroArgs& args, CMacroValue& result);
    void PutActive(CMacroArgs& args, CMacroValue& result);
    void GetQam(CMacroArgs& args, CMacroValue& result);
    void GetIsNew(CMacroArgs& args, CMacroValue& result);
    void GetSaved(CMacroArgs& args, CMacroValue& result);
    void GetFullName(CMacroArgs& args, CMacroValue& result);
    void GetType(CMacroArgs& args, CMacroValue& result);
    void GetSavedOnce(CMacroArgs& args, CMacroValue& result);
    void PutMakeBackFile(CMacroArgs& args, CMacroValue& result);
    void Save(CMacroArgs& args, CMacroValue& result);
    void SaveAs(CMacroArgs& args, CMacroValue& result);
    void SaveCopyAs(CMacroArgs& args, CMacroValue& result);

    int32_t count = 1;
    bool embedded = false;
    bool companion = false;
    bool isNew = false;
    bool saved = false;
    int32_t windowQuitType = 0;
    std::u16string fullName = u"report.qkd";
    std::u16string caption = u"report.qkd";
    std::vector<bool> makeBackFile;  // each value put, in order
    int32_t saves = 0;
    std::vector<std::u16string> savedAs;  // SaveAs and SaveCopyAs targets
    std::vector<std::u16string> savedAsTypes;
    // The text code set and read-only flag each SaveAs was given (by their places in its frame).
    std::vector<std::u16string> savedAsCodeSets;
    std::vector<bool> savedAsReadOnly;
    int32_t saveReply = 0;
};

struct CloseFixtureState {
    int32_t dialogAnswer = 1;            // OPENDIALOG's answer (0 confirmed)
    std::vector<std::u16string> dialogs;
    std::u16string target = u"saved.rtf";  // element 1 of the dialog's save-as values
    std::u16string targetType = u"RTFV1.0";
    bool targetReadOnly = false;
    std::vector<std::u16string> recentFiles;
    std::vector<std::u16string> urlsShown;  // the toolbox address box's texts
};
CloseFixtureState& CloseState();

void CloseOpenDialog(CMacroArgs& args, CMacroValue& result);
void CloseGetDialogData(CMacroArgs& args, CMacroValue& result);
void CloseNoMacroApplications(CMacroArgs& args, CMacroValue& result);
void CloseFileOptions(CMacroArgs& args, CMacroValue& result);
void CloseInsertFileList(CMacroArgs& args, CMacroValue& result);
void CloseShowUrl(CMacroArgs& args, CMacroValue& result);
void CloseIgnoreCall(CMacroArgs& args, CMacroValue& result);

class CFakeCloseProcedures : public kelto::CAutomationObject<CFakeCloseProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
