#pragma once
// The control's system-file object (IVLKelto.SystemFile): its door to the settings that live
// outside the document. The kelto object makes it on the first read and keeps it; it works on
// its control while that lives. Built so far: the check of print-merge data files, the
// phrase-file object (phrase_file.h), the named page setups
// (control/automation/document/page_setups_object.h), the page styles
// (control/automation/document/page_styles_object.h) and the style formats of style files
// (control/automation/formats/style_formats.h, kind 1), each made on the first read and kept, and
// the album file name, which is only stored.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CPageSetupsObject;
class CPageStylesObject;
class CStyleFormats;
class CVireonControl;

class CSystemFile final : public kelto::CAutomationObject<CSystemFile, CLiveControlDispatchPart<CSystemFile>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CSystemFile(CVireonControl& control) : control_(control), live_(control) {}
    ~CSystemFile() override;
    CSystemFile(const CSystemFile&) = delete;
    CSystemFile& operator=(const CSystemFile&) = delete;

    CVireonControl& GetControl() const { return control_; }
    bool IsControlLive() const { return live_.IsLive(); }

    // CheckPrintMergeFile (FileName, PassWord): what the file is as print-merge data (the
    // password is not needed for that): 0 unusable, 1 text, 2 a document of version 5 to 8,
    // 3 an address book or a version-6 document with a merge table, 4 a calculation table,
    // 5 a file the load converter cannot take.
    void CheckPrintMergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The named page setups; empty when they cannot be made.
    void GetPageSetups(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style formats collection of style files; empty when it cannot be made.
    void GetStyleFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The phrase-file object; empty when it cannot be made.
    void GetPhraseFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The album file name as stored ("" at first); a put stores it without a check.
    void GetAlbumFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlbumFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The page styles kept outside any document; empty when they cannot be made.
    void GetPageStyles(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    CPageSetupsObject* pageSetups_ = nullptr;  // held through pageSetupsRef_
    plat::ComPtr<kelto::CDispatchPart> pageSetupsRef_;
    CStyleFormats* styleFormats_ = nullptr;  // held through styleFormatsRef_
    plat::ComPtr<kelto::CDispatchPart> styleFormatsRef_;
    plat::ComPtr<kelto::CDispatchPart> phraseFile_;
    std::u16string albumFileName_;
    CPageStylesObject* pageStyles_ = nullptr;  // held through pageStylesRef_
    plat::ComPtr<kelto::CDispatchPart> pageStylesRef_;
};

}  // namespace vlk
