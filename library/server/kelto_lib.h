#pragma once
// The system library object ("VL.KeltoBLibrary.1"): the object a host creates first and through
// which it reaches the library's named procedures, one method of its member table each (the
// table is generated from procedure_table.list; DISPID n is the n-th procedure there). While an
// object lives it holds one application lock, so that the library is not unloaded under it.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoLib : public kelto::CAutomationObject<CKeltoLib> {
    PLAT_DECLARE_DYNCREATE(CKeltoLib)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from procedure_table.list

    // Binds the procedure table, takes the application lock, stores the host edition and takes a
    // use of the preload library, which it tells that the library object is made.
    CKeltoLib();
    ~CKeltoLib() override;
};

}  // namespace klib
