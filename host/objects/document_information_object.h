#pragma once
// The document-information object ("VL.Document.1") that the system library looks at files
// with before it loads them: it opens a file through the conversion library and reports the
// file's state, its type, its password and the application that wrote it. The document
// control takes it as the file to load through its path handle ("xvlPathHandle").
//
// `Open` answers: 0 opened; 1 no such file; -1 the path cannot be opened; -2 the file is
// damaged; with write access asked, -14 the file is in use, -15 its folder is read-only, -16
// the file is read-only.
//
// The summary of the open file (document_information_summary.cpp) is what the file says of
// itself as last saved (document_summary.h): its file and folder names, author, title, keyword,
// last updater, moments of creation, last save and last print ("yyyy/mm/dd hh:mm:ss", "" for
// none), save count, editing time ("h:mm:ss.hh"), paper size, page count (0 when it was never
// laid out) and current editor; with no file open, empty texts and 0.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/convlib/class_information.h"
#include "platform/convlib/document_summary.h"

namespace khost {

class CDocumentInformationObject : public kelto::CAutomationObject<CDocumentInformationObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDocumentInformationObject() = default;
    ~CDocumentInformationObject() override;

    // (path, write access?, read class?): the file state above.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Open's work for a path, with edit access when `edit`: the file state.
    int32_t OpenPath(const std::u16string& path, bool edit);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Gives up the edit lock while keeping the file known (the control opens it itself next).
    void DocClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The converter name of the open file ("KeltoV8.0", "Text", ...).
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHasPassword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (password): 1 when it matches the document's, else 0.
    void CheckPassword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // {"APPLICATION": the application that wrote the file, "MAJOR": its major version}.
    void GetBeforeConvertType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Bit 0x10 marks a local copy of a network file; this host opens files in place: 0.
    void GetFileSystemInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPathHandle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (application, major version, flags): 1 when files of that application and version can
    // be read here.
    void IsEnableRead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (target, family): 3 when a file is open (every file the conversion library opens is of a
    // kind this host's loads take), 0 when none is.
    void CheckTargetFilekind(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The summary of the open file.
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAuthor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCreatedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifier(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifiedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifiedCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditingTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPrintedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPaperSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentAccessedBy(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void CloseFile();
    void TextResult(plat::InformationItem item, kelto::CMacroValue& result) const;
    void NumberResult(plat::InformationItem item, kelto::CMacroValue& result) const;

    int32_t file_ = -1;  // the conversion library's handle; -1 while none is open
    plat::ClassInformation info_;
    plat::DocumentSummary summary_;  // empty while no file is open
};

}  // namespace khost
