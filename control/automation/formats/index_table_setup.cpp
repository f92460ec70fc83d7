// The index table setup and its first-letter object (see index_table_setup.h).

#include "control/automation/formats/index_table_setup.h"

#include <new>

#include "common/macro_string.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/index_words.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

// Holds what the host sets for an index table and hands it over as one IndexTableSettings value.
// The property handlers read and write plain fields, and Settings() gathers these with the formats
// of the child objects. Each child is kept twice: as a dispatch part that owns it and as a typed
// raw pointer for reading. Make must have succeeded before Settings() is called, because
// Settings() follows the child pointers without a null test. The text and parent helpers here also
// serve the index-word handlers.
void StoreKeltoObject(CVireonControl& control, CMacroValue& result) {
    if (kelto::CDispatchPart* kelto = control.GetKeltoObject()) kelto->MakeSelfValue(result);
}

// The text is copied out because the view points into the local holder, which is gone once the
// function returns.
std::u16string TextOfValue(const CMacroValue& value) {
    CMacroString holder;
    value.ToString(holder);
    return std::u16string(holder.View());
}

// ---- CIndexFirstLetter ----

void CIndexFirstLetter::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexFirstLetter::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }
void CIndexFirstLetter::GetHasFirstLetter(CMacroArgs&, CMacroValue& result) {
    result.SetBool(format_.hasFirstLetter ? 1 : 0);
}
void CIndexFirstLetter::PutHasFirstLetter(CMacroArgs& args, CMacroValue&) {
    format_.hasFirstLetter = args.GetPutValue()->ToBool();
}
void CIndexFirstLetter::GetArrangement(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.arrangement); }
void CIndexFirstLetter::PutArrangement(CMacroArgs& args, CMacroValue&) {
    format_.arrangement = VariantToShort(*args.GetPutValue());
}

// Defines one getter and one setter over a text field of format_. For example, (KanaFormat,
// kanaFormat) yields GetKanaFormat and PutKanaFormat, both working on format_.kanaFormat. The
// header declares each pair by hand, so a new line below needs its two declarations there.
#define VLK_FIRST_LETTER_TEXT(Name, field)                                                         \
    void CIndexFirstLetter::Get##Name(CMacroArgs&, CMacroValue& result) {                          \
        SetStringResult(result, format_.field);                                                    \
    }                                                                                              \
    void CIndexFirstLetter::Put##Name(CMacroArgs& args, CMacroValue&) {                            \
        format_.field = TextOfValue(*args.GetPutValue());                                          \
    }

VLK_FIRST_LETTER_TEXT(KanaFormat, kanaFormat)
VLK_FIRST_LETTER_TEXT(AlphabetFormat, alphabetFormat)
VLK_FIRST_LETTER_TEXT(NumeralFormat, numeralFormat)
VLK_FIRST_LETTER_TEXT(SymbolFormat, symbolFormat)
VLK_FIRST_LETTER_TEXT(OtherCodeFormat, otherCodeFormat)
VLK_FIRST_LETTER_TEXT(StyleSheetName, styleSheetName)

#undef VLK_FIRST_LETTER_TEXT

// ---- CIndexTableSetup ----

plat::ComPtr<kelto::CDispatchPart> CIndexTableSetup::Make(CVireonControl& control, CIndexTableSetup*& made) {
    // Cleared first, so the caller sees null after every early return.
    made = nullptr;
    auto* setup = new (std::nothrow) CIndexTableSetup(control);
    if (setup == nullptr) return {};
    // The part owns the setup before the next allocation, so the failure returns below release it
    // together with any child already attached.
    plat::ComPtr<kelto::CDispatchPart> part = kelto::AdoptDispatch(setup);
    auto* firstLetter = new (std::nothrow) CIndexFirstLetter(control);
    if (firstLetter == nullptr) return {};
    setup->firstLetterPart_ = kelto::AdoptDispatch(firstLetter);
    setup->firstLetter_ = firstLetter;
    setup->wordsPart_ = CIndexWords::Make(control, setup->words_);
    // The part tells whether the words were made; words_ stays null if they were not.
    if (setup->wordsPart_.Get() == nullptr) return {};
    // Set only once both children exist. The pointer carries no reference of its own and is good
    // only while the setup is held through a part.
    made = setup;
    return part;
}

IndexTableSettings CIndexTableSetup::Settings() const {
    IndexTableSettings settings;
    settings.sortOrder = sortOrder_;
    settings.sortCategory = sortCategory_;
    settings.page = page_;
    // Read from the child at the time of the call, so a put the host made on the first-letter
    // object is included without any copying back.
    settings.firstLetter = firstLetter_->Format();
    for (size_t level = 0; level < settings.words.size(); ++level) {
        // Levels match item positions: level 0 takes the main entries' item and level 1 the
        // sub-entries'. A level without an item keeps its default format.
        if (const CIndexWord* word = words_->GetItemAt(static_cast<int32_t>(level))) settings.words[level] = word->Format();
    }
    return settings;
}

void CIndexTableSetup::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexTableSetup::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }
void CIndexTableSetup::GetSortOrder(CMacroArgs&, CMacroValue& result) { result.SetShort(sortOrder_); }
void CIndexTableSetup::PutSortOrder(CMacroArgs& args, CMacroValue&) { sortOrder_ = VariantToShort(*args.GetPutValue()); }
void CIndexTableSetup::GetSortCategory(CMacroArgs&, CMacroValue& result) { result.SetShort(sortCategory_); }
void CIndexTableSetup::PutSortCategory(CMacroArgs& args, CMacroValue&) {
    sortCategory_ = VariantToShort(*args.GetPutValue());
}
void CIndexTableSetup::GetPage(CMacroArgs&, CMacroValue& result) { result.SetShort(page_); }
void CIndexTableSetup::PutPage(CMacroArgs& args, CMacroValue&) { page_ = VariantToShort(*args.GetPutValue()); }
void CIndexTableSetup::GetFirstLetter(CMacroArgs&, CMacroValue& result) {
    // The same child is handed out on every read, so what the host changes on it reaches
    // Settings(). The result takes its own reference, and the setup keeps the one it has.
    result.SetObject(firstLetterPart_.Get(), kelto::macro_ref::kAddRef);
}
void CIndexTableSetup::GetIndexWords(CMacroArgs&, CMacroValue& result) {
    result.SetObject(wordsPart_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
