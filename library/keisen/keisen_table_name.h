#pragma once
// One ruled-line table style of a style list: its name, 43 line and column values and the five
// attributes of ten cell groups, of which NOWACTIVE (0-9) picks the one the group properties
// address. A style its list deleted answers no call.

#include <cstddef>
#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/deletable_dispatch_part.h"
#include "library/keisen/keisen_style_record.h"
#include "platform/base/runtime_class.h"

// The get and put handler of style value `index` (the member table names them).
#define KLIB_KEISEN_VALUE(index)                                                                              \
    void GetValue##index(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetStyleValue(index, result); } \
    void PutValue##index(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutStyleValue(index, args); }
#define KLIB_KEISEN_GROUP(index)                                                                              \
    void GetGroup##index(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetGroupValue(index, result); } \
    void PutGroup##index(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutGroupValue(index, args); }

namespace klib {

class CKeisenTableNames;

class CKeisenTableName : public kelto::CAutomationObject<CKeisenTableName, CDeletableDispatchPart<CKeisenTableName>> {
    PLAT_DECLARE_DYNAMIC(CKeisenTableName)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_table_name.members

    CKeisenTableName(CKeisenTableNames& owner, size_t index, KeisenStyle style)
        : owner_(&owner), index_(index), style_(std::move(style)) {}

    const KeisenStyle& Style() const { return style_; }
    size_t Index() const { return index_; }
    void SetIndex(size_t index) { index_ = index; }
    bool IsDeleted() const { return deleted_; }
    // The list let the style go: deleted, or released when the list closed.
    void Detach(bool deleted);

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNowActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // NOWACTIVE put: a group outside 0-9 is refused with the runtime's invalid-call error.
    void PutNowActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    KLIB_KEISEN_VALUE(0) KLIB_KEISEN_VALUE(1) KLIB_KEISEN_VALUE(2) KLIB_KEISEN_VALUE(3) KLIB_KEISEN_VALUE(4)
    KLIB_KEISEN_VALUE(5) KLIB_KEISEN_VALUE(6) KLIB_KEISEN_VALUE(7) KLIB_KEISEN_VALUE(8) KLIB_KEISEN_VALUE(9)
    KLIB_KEISEN_VALUE(10) KLIB_KEISEN_VALUE(11) KLIB_KEISEN_VALUE(12) KLIB_KEISEN_VALUE(13) KLIB_KEISEN_VALUE(14)
    KLIB_KEISEN_VALUE(15) KLIB_KEISEN_VALUE(16) KLIB_KEISEN_VALUE(17) KLIB_KEISEN_VALUE(18) KLIB_KEISEN_VALUE(19)
    KLIB_KEISEN_VALUE(20) KLIB_KEISEN_VALUE(21) KLIB_KEISEN_VALUE(22) KLIB_KEISEN_VALUE(23) KLIB_KEISEN_VALUE(24)
    KLIB_KEISEN_VALUE(25) KLIB_KEISEN_VALUE(26) KLIB_KEISEN_VALUE(27) KLIB_KEISEN_VALUE(28) KLIB_KEISEN_VALUE(29)
    KLIB_KEISEN_VALUE(30) KLIB_KEISEN_VALUE(31) KLIB_KEISEN_VALUE(32) KLIB_KEISEN_VALUE(33) KLIB_KEISEN_VALUE(34)
    KLIB_KEISEN_VALUE(35) KLIB_KEISEN_VALUE(36) KLIB_KEISEN_VALUE(37) KLIB_KEISEN_VALUE(38) KLIB_KEISEN_VALUE(39)
    KLIB_KEISEN_VALUE(40) KLIB_KEISEN_VALUE(41) KLIB_KEISEN_VALUE(42)
    KLIB_KEISEN_GROUP(0) KLIB_KEISEN_GROUP(1) KLIB_KEISEN_GROUP(2) KLIB_KEISEN_GROUP(3) KLIB_KEISEN_GROUP(4)

private:
    void GetStyleValue(size_t index, kelto::CMacroValue& result) const;
    void PutStyleValue(size_t index, kelto::CMacroArgs& args);
    void GetGroupValue(size_t index, kelto::CMacroValue& result) const;
    void PutGroupValue(size_t index, kelto::CMacroArgs& args);

    CKeisenTableNames* owner_;  // null once the list let the style go
    size_t index_;
    bool deleted_ = false;
    int32_t nowActive_ = 0;
    KeisenStyle style_;
};

}  // namespace klib

#undef KLIB_KEISEN_VALUE
#undef KLIB_KEISEN_GROUP
