#pragma once
// The host status bar's slots (its `Controls`) as the selection hosts see them: one object that
// stands for the collection, every slot and every embedded sample, keeping each slot's caption
// and visibility and writing a slot that shows to the host's log as "SHOWSLOT NAME CAPTION" and
// one that hides as "HIDESLOT NAME". Gadgets made by InsertAfter start hidden and unlogged.

#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CStatusSlotsFixture : public kelto::CAutomationObject<CStatusSlotsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CStatusSlotsFixture(std::vector<std::u16string>& log) : log_(log) {}

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The other properties: accepted, a read gives 0.
    void Ignore(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct Slot {
        std::u16string caption;
        bool visible = false;
    };
    std::vector<std::u16string>& log_;
    std::map<std::u16string, Slot> slots_;
    std::u16string current_;
    bool justInserted_ = false;
};

}  // namespace klib::test
