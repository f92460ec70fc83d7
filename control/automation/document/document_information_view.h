#pragma once
// The document's information object (IDocument Information): what the document's file says of
// itself, read when the object is asked for: its full name, file and folder names, title and
// keyword, the summary properties of its last save (author, moments, saves, paper, pages,
// current editor) and whether it may be written. Moments are texts "yyyy/mm/dd hh:mm:ss" (""
// for a moment the document never had); the editing time is "h:mm:ss.hh".

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/convlib/document_information.h"

namespace vlk {

struct DocumentInformationValues {
    std::u16string fullName;
    std::u16string name;
    std::u16string path;
    std::u16string title;
    std::u16string keyword;
    plat::DocumentInformation properties;
    bool readOnly = false;  // the file exists and cannot be written
    bool editable = false;  // bound to a file that a save may write
};

class CDocumentInformationView : public kelto::CAutomationObject<CDocumentInformationView> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CDocumentInformationView(DocumentInformationValues values) : values_(std::move(values)) {}

    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAuthor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCreatedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifier(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifiedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModifiedCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditingTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPrintedDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPaperSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentAccessedBy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 when the file exists and cannot be written, else 0.
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document's file is opened in place, never as a local copy of a network file: 0.
    void GetFileSystemInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void TextResult(plat::InformationItem item, kelto::CMacroValue& result) const;
    void NumberResult(plat::InformationItem item, kelto::CMacroValue& result) const;
    void MomentResult(plat::InformationItem item, kelto::CMacroValue& result) const;

    DocumentInformationValues values_;
};

}  // namespace vlk
