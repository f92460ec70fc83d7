// The index words, their items and leaders (see index_words.h).

#include "control/automation/formats/index_words.h"

#include <new>

#include "common/dispatch/part_list_enumerator.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/index_entries.h"
#include "control/automation/formats/index_table_setup.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

// ---- CLeaderFormat ----

void CLeaderFormat::GetNothing(CMacroArgs&, CMacroValue&) {}
// Unlike the other objects here, a leader holds no control reference and works on its own format
// alone. Its values reach the index table when CIndexWord::Format() copies them.
void CLeaderFormat::GetKind(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.kind); }
void CLeaderFormat::PutKind(CMacroArgs& args, CMacroValue&) { format_.kind = VariantToShort(*args.GetPutValue()); }
void CLeaderFormat::GetColor(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.color); }
// Colour goes through a long where the other members use a short: a value such as 0xFFFFFF
// (16777215) is far above the short limit of 32767.
void CLeaderFormat::PutColor(CMacroArgs& args, CMacroValue&) { format_.color = args.GetPutValue()->ToLong(); }
void CLeaderFormat::GetPosition(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.position); }
void CLeaderFormat::PutPosition(CMacroArgs& args, CMacroValue&) { format_.position = VariantToShort(*args.GetPutValue()); }
void CLeaderFormat::GetOptionCode(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.optionCode); }
void CLeaderFormat::PutOptionCode(CMacroArgs& args, CMacroValue&) {
    format_.optionCode = VariantToShort(*args.GetPutValue());
}

// ---- CIndexWord ----

plat::ComPtr<kelto::CDispatchPart> CIndexWord::Make(CVireonControl& control, CIndexWord*& made) {
    made = nullptr;
    auto* word = new (std::nothrow) CIndexWord(control);
    if (word == nullptr) return {};
    // Owned from here on, so a failed leader allocation below releases the word too.
    plat::ComPtr<kelto::CDispatchPart> part = kelto::AdoptDispatch(word);
    auto* leader = new (std::nothrow) CLeaderFormat();
    if (leader == nullptr) return {};
    word->leaderPart_ = kelto::AdoptDispatch(leader);
    word->leader_ = leader;
    // Published last, so a caller never receives a word whose leader_ is null; Format() relies on
    // that.
    made = word;
    return part;
}

IndexWordFormat CIndexWord::Format() const {
    IndexWordFormat format = format_;
    // The leader handlers change only the leader object, so the leader part of format_ is out of
    // date. If the host puts Kind 3, format_.leader.kind keeps its old value, and this line brings
    // the 3 into the copy.
    format.leader = leader_->Format();
    return format;
}

void CIndexWord::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexWord::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }
void CIndexWord::GetPageNumbers(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.pageNumbers); }
void CIndexWord::PutPageNumbers(CMacroArgs& args, CMacroValue&) {
    format_.pageNumbers = VariantToShort(*args.GetPutValue());
}
void CIndexWord::GetPageNumberSize(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.pageNumberSize); }
void CIndexWord::PutPageNumberSize(CMacroArgs& args, CMacroValue&) {
    format_.pageNumberSize = VariantToShort(*args.GetPutValue());
}
void CIndexWord::GetLeftMargin(CMacroArgs&, CMacroValue& result) { result.SetShort(format_.leftMargin); }
void CIndexWord::PutLeftMargin(CMacroArgs& args, CMacroValue&) { format_.leftMargin = VariantToShort(*args.GetPutValue()); }
void CIndexWord::GetStyleSheetName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, format_.styleSheetName); }
void CIndexWord::PutStyleSheetName(CMacroArgs& args, CMacroValue&) {
    format_.styleSheetName = TextOfValue(*args.GetPutValue());
}
void CIndexWord::GetLeaderFormat(CMacroArgs&, CMacroValue& result) {
    // Without a leader part the result is left as it came in.
    if (leaderPart_.Get() != nullptr) result.SetObject(leaderPart_.Get(), kelto::macro_ref::kAddRef);
}

// ---- CIndexWords ----

plat::ComPtr<kelto::CDispatchPart> CIndexWords::Make(CVireonControl& control, CIndexWords*& made) {
    made = nullptr;
    auto* words = new (std::nothrow) CIndexWords(control);
    if (words == nullptr) return {};
    plat::ComPtr<kelto::CDispatchPart> part = kelto::AdoptDispatch(words);
    // Growing the lists can throw when memory runs out. That is turned into the same empty return
    // as the other failures, and the part declared above releases the half-built list. Other
    // exceptions pass through.
    try {
        // Called for its effect alone; the returned value is not needed.
        static_cast<void>(PageIndexOf(control, true));
        // The order of creation gives the items their meaning: the first is for main entries, the
        // second for sub-entries. CIndexTableSetup::Settings() reads them by the same positions.
        for (size_t level = 0; level < IndexTableSettings::kLevels; ++level) {
            CIndexWord* word = nullptr;
            plat::ComPtr<kelto::CDispatchPart> item = CIndexWord::Make(control, word);
            if (item.Get() == nullptr) return {};
            // items_ owns the word and words_ gives typed access to it. Both lists must grow in
            // step, so that one position names the same object in each.
            words->items_.push_back(item);
            words->words_.push_back(word);
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    made = words;
    return part;
}

const CIndexWord* CIndexWords::GetItemAt(int32_t position) const {
    // With two items, positions 0 and 1 are valid, while -1 and 2 give null. Settings() depends on
    // the null to skip a level instead of reading past the list.
    if (position < 0 || static_cast<size_t>(position) >= words_.size()) return nullptr;
    return words_[static_cast<size_t>(position)];
}

void CIndexWords::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexWords::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }

void CIndexWords::GetCount(CMacroArgs&, CMacroValue& result) {
    // Reading the count makes the same page index call as Make, although the number itself comes
    // from items_ alone.
    static_cast<void>(PageIndexOf(live_.Get(), true));
    result.SetShort(static_cast<int32_t>(items_.size()));
}

void CIndexWords::Item(CMacroArgs& args, CMacroValue& result) {
    // The host counts from 1 and the list from 0. Index 2 becomes position 1, the sub-entries'
    // item; index 0 becomes -1 and index 3 becomes 2, and both fail the test below, leaving the
    // result untouched.
    const int32_t position = CollectionItemIndex(args) - 1;
    if (position >= 0 && static_cast<size_t>(position) < items_.size()) {
        items_[static_cast<size_t>(position)]->MakeSelfValue(result);
    }
}

// Enumerates the same parts that Item hands out, so changes made through either route land on the
// same words.
void CIndexWords::NewEnum(CMacroArgs&, CMacroValue& result) { kelto::CPartListEnumerator::StoreNew(items_, result); }

}  // namespace vlk
