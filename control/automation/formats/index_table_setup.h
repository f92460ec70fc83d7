#pragma once
// The index table setup of a document's index entries (IIndexTableSetup): the sort order, sort
// category and page setting, the first-letter headings (IFirstLetter) and the look of the entry
// lines of the two index levels (IIndexWords, index_words.h). The objects store what the host
// puts, unchecked; the index table reads them when it is written. They live as long as the index
// entries object that made the setup and are not saved with the document.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/editing/index_table_settings.h"
#include "platform/com/unknown.h"

namespace vlk {

class CIndexWords;
class CVireonControl;

class CIndexFirstLetter final
    : public kelto::CAutomationObject<CIndexFirstLetter, CLiveControlDispatchPart<CIndexFirstLetter>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from first_letter.members

    explicit CIndexFirstLetter(CVireonControl& control) : live_(control) {}
    bool IsControlLive() const { return live_.IsLive(); }
    const IndexFirstLetterFormat& Format() const { return format_; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHasFirstLetter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHasFirstLetter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetArrangement(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutArrangement(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKanaFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanaFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlphabetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlphabetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumeralFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumeralFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSymbolFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSymbolFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOtherCodeFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOtherCodeFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
    IndexFirstLetterFormat format_;
};

class CIndexTableSetup final
    : public kelto::CAutomationObject<CIndexTableSetup, CLiveControlDispatchPart<CIndexTableSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from index_table_setup.members

    // With its first-letter and index-word objects; null when one of them cannot be made.
    static plat::ComPtr<kelto::CDispatchPart> Make(CVireonControl& control, CIndexTableSetup*& made);

    bool IsControlLive() const { return live_.IsLive(); }
    // The settings as they stand.
    IndexTableSettings Settings() const;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSortOrder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSortOrder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSortCategory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSortCategory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFirstLetter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndexWords(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    explicit CIndexTableSetup(CVireonControl& control) : live_(control) {}

    CLiveControlRef live_;
    int16_t sortOrder_ = 1;
    int16_t sortCategory_ = 1;
    int16_t page_ = 1;
    plat::ComPtr<kelto::CDispatchPart> firstLetterPart_;
    CIndexFirstLetter* firstLetter_ = nullptr;  // held through firstLetterPart_
    plat::ComPtr<kelto::CDispatchPart> wordsPart_;
    CIndexWords* words_ = nullptr;  // held through wordsPart_
};

// Helpers of the index objects' handlers: the control's IVLKelto object into the result (nothing
// when it has none); a value's text.
void StoreKeltoObject(CVireonControl& control, kelto::CMacroValue& result);
std::u16string TextOfValue(const kelto::CMacroValue& value);

}  // namespace vlk
