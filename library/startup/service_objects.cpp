/*
 * Makes host objects by ProgID on first request and keeps them in one module-wide struct, so later
 * requests get the same object. Wait cursors differ: each request makes a new one, and the struct
 * holds at most one of them. The procedures at the end hand the objects to macros with an added
 * reference, so a macro's copy outlives the release of the kept ones.
 */
#include "library/startup/service_objects.h"

#include "common/runtime/macro_object.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kWaitCursorShape = 11;
constexpr int32_t kWaitCursorKind = 2;

struct ServiceObjects {
    plat::ComPtr<CDispatchPart> printerSetup;
    plat::ComPtr<CDispatchPart> paperInformations;
    plat::ComPtr<CDispatchPart> backupDirectory;
    plat::ComPtr<CDispatchPart> ownerDraw;
    plat::ComPtr<CDispatchPart> heldWaitCursor;
};

ServiceObjects& Services() {
    static ServiceObjects services;
    return services;
}

// `kept` refers to a field of the shared struct. It is filled only after the object was made, so a
// call that raises leaves it null and the next call tries again.
CDispatchPart& KeptObject(plat::ComPtr<CDispatchPart>& kept, const char16_t* progId) {
    if (!kept) {
        CMacroValue made;
        if (!CallMethodByName(*RequireGlobal(u"MacroEngine"), u"CreateObject", &made, CMacroArgSpec().SetWide(progId))) {
            RaiseMissingMember();
        }
        kept = RequireObject(made);
    }
    return *kept;
}

void SetObjectResult(CMacroValue& result, CDispatchPart& object) {
    result.SetObject(&object, kelto::macro_ref::kAddRef);
}

}  // namespace

CDispatchPart& GetPrinterSetupObject() { return KeptObject(Services().printerSetup, u"VL.PrinterSetup.1"); }
CDispatchPart& GetPaperInformationsObject() {
    return KeptObject(Services().paperInformations, u"VL.PaperInformations.1");
}
CDispatchPart& GetBackupDirectory() { return KeptObject(Services().backupDirectory, u"VL.BackupDirectory.1"); }
CDispatchPart& GetOwnerDrawObject() { return KeptObject(Services().ownerDraw, u"VL.OwnerDrawFunction"); }

plat::ComPtr<CDispatchPart> CreateWaitCursor() {
    CMacroValue made;
    CallProcedure(u"CreateCursor", &made, CMacroArgSpec().SetLong(kWaitCursorShape),
                  CMacroArgSpec().SetLong(kWaitCursorKind));
    return RequireObject(made);
}

void HoldWaitCursor(CDispatchPart& cursor) { Services().heldWaitCursor = plat::ComPtr<CDispatchPart>(&cursor); }
void ClearWaitCursor() { Services().heldWaitCursor = nullptr; }

// Assigning an empty struct drops the four kept objects and the held cursor together. A reference
// got earlier from a getter must not be used after this unless its user holds a count; a later
// getter call makes a new object.
void ReleaseServiceObjects() { Services() = ServiceObjects{}; }

void GetPrinterProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetObjectResult(result, GetPrinterSetupObject()); }
void GetPapersProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetObjectResult(result, GetPaperInformationsObject());
}
void GetOwnerDrawProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetObjectResult(result, GetOwnerDrawObject()); }
void GetWaitCursorObjectProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // The temporary pointer lives until the statement ends, so the result has its own reference
    // before the temporary lets go.
    SetObjectResult(result, *CreateWaitCursor());
}
void ClearWaitCursorProcedure(kelto::CMacroArgs&, CMacroValue&) { ClearWaitCursor(); }

}  // namespace klib
