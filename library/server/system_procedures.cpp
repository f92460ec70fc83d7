/*
 * Answers with the host edition that the CKeltoLib constructor stored, raises library errors by
 * index, and gives do-nothing procedures a shared body.
 */
#include "library/server/system_procedures.h"

#include "library/frame/host_edition.h"
#include "library/frame/library_errors.h"

namespace klib {

void GetMyProcess(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(StoredHostEdition()); }

void RaiseKeltoObjectErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RaiseKeltoObjectError(args.GetItem(0)->ToLong());
}

void IgnoreCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
