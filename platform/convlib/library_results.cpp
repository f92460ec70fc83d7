/*
 * Turns errno values into library results through one switch, where related errors share a result
 * and unlisted ones become kGeneral.
 */
#include "platform/convlib/library_results.h"

#include <cerrno>

#include "platform/storage/storage_result.h"

namespace plat::library_error {

HRESULT FromErrno(int error) {
    switch (error) {
        case 0: return S_OK;
        case ENOENT: return STG_E_FILENOTFOUND;
        // EditLock::Acquire returns this value when another holder has the lock.
        case EWOULDBLOCK: return kInUse;
        case EACCES:
        case EPERM: return kReadOnlyFile;
        case EROFS: return kWriteProtected;
        case ENOSPC:
        case EDQUOT: return STG_E_MEDIUMFULL;
        case ENOMEM: return E_OUTOFMEMORY;
        default: return kGeneral;
    }
}

}  // namespace plat::library_error
