#pragma once
// One key assignment of a key-assignment table: its mode, key code, shift state, kind, key name
// (code page 932), script and optional caption. Once removed from its table while still held, it
// is marked deleted and ignores every call; one replaced by a later assignment of the same key
// is only let go by the table (its DELETE then removes nothing).

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/deletable_dispatch_part.h"
#include "library/keys/key_table_file.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeyAssigns;

class CKeyAssign : public kelto::CAutomationObject<CKeyAssign, CDeletableDispatchPart<CKeyAssign>> {
    PLAT_DECLARE_DYNAMIC(CKeyAssign)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from key_assign.members

    CKeyAssign(CKeyAssigns& owner, KeyRecord record) : owner_(&owner), record_(std::move(record)) {}

    const KeyRecord& Record() const { return record_; }
    bool IsDeleted() const { return deleted_; }
    bool SameKey(uint16_t mode, uint16_t keyCode, uint16_t shift) const {
        return record_.mode == mode && record_.keyCode == keyCode && record_.shift == shift;
    }
    // The table lets the assignment go: `deleted` when it was removed rather than replaced.
    void Detach(bool deleted);

    void GetMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetExtKeyCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // NAME: the key name; the empty value when it does not convert.
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CAPTION: the empty value without one; an empty string put removes it.
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DELETE: removes the assignment from its table; true when it was there.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CKeyAssigns* owner_;  // null once the table let it go
    bool deleted_ = false;
    KeyRecord record_;
};

}  // namespace klib
