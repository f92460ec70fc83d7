#pragma once
// The objects of the in-text items at the caret other than fields, which the current-character
// object hands out: a leader (ICurrentLeader), a variable space (ICurrentVariableSpace), a ruby
// (ICurrentRuby), a numbering (ICurrentNumbering), a numbering reference
// (ICurrentReferNumbering), a page reference (ICurrentReferPage), a footnote mark
// (ICurrentFootnote) and an index entry (ICurrentIndexEntry). Each keeps no position: every get
// reads the item of its kind at the caret through that kind's handler into the object's record
// and answers one member (empty, or -1 for the numbers, when no such item is there); the leader,
// variable space and ruby puts store their value in the record, open an undo step and let the
// handler write that member alone. The other items are read-only here: their writes do nothing.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/current_object_parts.h"
#include "control/core/shell/live_control.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/link_fields_at_caret.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"

namespace vlk {

class CVireonControl;

// What every object of an item at the caret shares: the control, Application and Parent, and
// the handler of the members that do nothing.
template <class Derived>
class CCurrentItemObject : public kelto::CAutomationObject<Derived, CLiveControlDispatchPart<Derived>> {
public:
    bool IsControlLive() const { return live_.IsLive(); }

    void DoNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}
    void GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentApplication(result); }
    void GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentParent(control_, result); }

protected:
    explicit CCurrentItemObject(CVireonControl& control) : control_(control), live_(control) {}

    CVireonControl& Control() const { return control_; }

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

class CCurrentLeader final : public CCurrentItemObject<CCurrentLeader> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_leader.members
    explicit CCurrentLeader(CVireonControl& control) : CCurrentItemObject(control) {}

    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOptionCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOptionCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool Read();
    void Apply(uint32_t mask);

    CLeaderSettings record_{};
};

class CCurrentVariableSpace final : public CCurrentItemObject<CCurrentVariableSpace> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_variable_space.members
    explicit CCurrentVariableSpace(CVireonControl& control) : CCurrentItemObject(control) {}

    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The 16-bit position, answered as a long.
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The kept width x 0.01 whatever its unit; a put keeps the unit and stores value x 100.
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The width in pitches (x 0.1) when it is kept in tenths of the pitch, else empty; a put
    // stores value x 10 in that unit.
    void GetRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The absolute width (x 0.01) when it is kept so, else empty; a put stores value x 100 in
    // absolute units.
    void GetAbsWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool Read();
    void Apply(uint32_t mask);
    // A put's width x scale, truncated toward zero, applied with the mask; a value the width
    // word cannot keep changes nothing.
    void PutScaledWidth(kelto::CMacroArgs& args, double scale, uint32_t mask);

    CVariableSpaceSettings record_{};
};

class CCurrentRuby final : public CCurrentItemObject<CCurrentRuby> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_ruby.members
    explicit CCurrentRuby(CVireonControl& control) : CCurrentItemObject(control) {}

    // The reading; a put longer than 64 units (after it is made full width) changes nothing.
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The base text.
    void GetParentString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // True while the search has not passed the ruby.
    void GetSearched(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool Read();
    void Apply(uint32_t mask);

    CRubySettings record_{};
};

class CCurrentNumbering final : public CCurrentItemObject<CCurrentNumbering> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_numbering.members
    explicit CCurrentNumbering(CVireonControl& control) : CCurrentItemObject(control) {}

    // Whether a numbering of the caret's fields, walking out from the innermost, is referred to.
    void IsRefered(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // -1 when no numbering stands at the caret.
    void GetNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInitialNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The level of its format, from 1.
    void GetFormatNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CNumberingInfo record_{};
};

// The numbering reference (ICurrentReferNumbering) and the page reference (ICurrentReferPage):
// their one member, the number shown; -1 when no such reference stands at the caret.
class CCurrentReferNumbering final : public CCurrentItemObject<CCurrentReferNumbering> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_refer_numbering.members
    explicit CCurrentReferNumbering(CVireonControl& control) : CCurrentItemObject(control) {}
    void GetNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CCurrentReferPage final : public CCurrentItemObject<CCurrentReferPage> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_refer_page.members
    explicit CCurrentReferPage(CVireonControl& control) : CCurrentItemObject(control) {}
    void GetNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CCurrentFootnote final : public CCurrentItemObject<CCurrentFootnote> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_footnote.members
    explicit CCurrentFootnote(CVireonControl& control) : CCurrentItemObject(control) {}

    // -1 when no footnote mark stands at the caret; the others then answer empty.
    void GetNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The mark's own text; empty for an automatically numbered footnote.
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The name of the mark's character style.
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool Read();

    CFootnoteInfo record_{};
};

class CCurrentIndexEntry final : public CCurrentItemObject<CCurrentIndexEntry> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_index_entry.members
    explicit CCurrentIndexEntry(CVireonControl& control) : CCurrentItemObject(control) {}

    // "IndexEntry" and the entry's number in decimal; the empty string for number 0; empty
    // when no index entry stands at the caret.
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    static std::u16string MakeEntryName(uint32_t number);
};

}  // namespace vlk
