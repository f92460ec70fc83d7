#pragma once
// The look of the entry lines of an index table (IIndexWords): two IIndexWord items, one for the
// main entries and one for the sub-entries, each with its page-number mode and size, the gap
// before the page numbers, its paragraph style and its leader (ILeaderFormat). The objects store
// what the host puts, unchecked; they live as long as the index table setup that made them.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/editing/index_table_settings.h"
#include "platform/com/unknown.h"

namespace vlk {

class CVireonControl;

class CLeaderFormat final : public kelto::CAutomationObject<CLeaderFormat> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from leader_format.members

    const IndexLeaderFormat& Format() const { return format_; }

    // Application and Parent answer nothing.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOptionCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOptionCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    IndexLeaderFormat format_;
};

class CIndexWord final : public kelto::CAutomationObject<CIndexWord, CLiveControlDispatchPart<CIndexWord>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from index_word.members

    // An item with its leader; null when memory runs out.
    static plat::ComPtr<kelto::CDispatchPart> Make(CVireonControl& control, CIndexWord*& made);

    bool IsControlLive() const { return live_.IsLive(); }
    // The format with the leader's.
    IndexWordFormat Format() const;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumbers(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageNumbers(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumberSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageNumberSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeftMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeftMargin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeaderFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    explicit CIndexWord(CVireonControl& control) : live_(control) {}

    CLiveControlRef live_;
    IndexWordFormat format_;  // its leader is the leader object's
    plat::ComPtr<kelto::CDispatchPart> leaderPart_;
    CLeaderFormat* leader_ = nullptr;  // held through leaderPart_
};

class CIndexWords final : public kelto::CAutomationObject<CIndexWords, CLiveControlDispatchPart<CIndexWords>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from index_words.members

    // With its two items (the main entries' first), the document's page index made first; null
    // when memory runs out.
    static plat::ComPtr<kelto::CDispatchPart> Make(CVireonControl& control, CIndexWords*& made);

    bool IsControlLive() const { return live_.IsLive(); }
    // The item at position (from 0); null outside the list.
    const CIndexWord* GetItemAt(int32_t position) const;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Count: 2, the document's page index made first.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a byte, short or long from 1 to Count; anything else gives Empty.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    explicit CIndexWords(CVireonControl& control) : live_(control) {}

    CLiveControlRef live_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items_;
    std::vector<CIndexWord*> words_;  // held through items_
};

}  // namespace vlk
