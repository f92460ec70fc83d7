#pragma once
// The contents entries of a document (IContentEntries): the paragraphs of the laid-out body text
// with an outline rank from 1 to 6, listed afresh at every Count and Item, each an IContentEntry
// (its text, page number and rank) that keeps its values after the list moved on; and the
// contents formats (IContentFormats), made on first use. The document object makes the
// collection on the first read of its ContentEntries and calls ReleaseItems when it goes.

#include <cstdint>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/editing/contents_entries.h"
#include "platform/com/unknown.h"

namespace vlk {

class CContentFormats;
class CVireonControl;

class CContentEntry final : public kelto::CAutomationObject<CContentEntry> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from content_entry.members

    CContentEntry(ContentsEntry entry, plat::ComPtr<kelto::CDispatchPart> parent)
        : entry_(std::move(entry)), parent_(std::move(parent)) {}

    const ContentsEntry& Entry() const { return entry_; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLevel(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    ContentsEntry entry_;
    plat::ComPtr<kelto::CDispatchPart> parent_;
};

class CContentEntries final
    : public kelto::CAutomationObject<CContentEntries, CLiveControlDispatchPart<CContentEntries>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from content_entries.members

    explicit CContentEntries(CVireonControl& control) : live_(control) {}
    bool IsControlLive() const { return live_.IsLive(); }

    // Lists the entries of the body text afresh; their values in document order.
    std::vector<ContentsEntry> Rebuild();
    // The formats of the six ranks (the defaults while no formats object was made).
    ContentsLevelFormats Formats() const;
    // The entry at position (from 0) of the list as last built; null outside it.
    kelto::CDispatchPart* GetItemAt(int32_t position) const;
    // Drops the entries and the formats object, which keep this collection.
    void ReleaseItems();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's document object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetContentFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a byte, short or long from 1 to Count; anything else gives Empty.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // _NewEnum: over the list as last built.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> entries_;
    plat::ComPtr<kelto::CDispatchPart> formatsPart_;
    CContentFormats* formats_ = nullptr;
};

}  // namespace vlk
