/*
 * Translates errno values from file-system calls into storage result codes through one switch, so
 * that a system failure can be passed on as an HRESULT.
 */
#include "platform/storage/storage_file_result.h"

#include <cerrno>

#include "platform/storage/storage_result.h"

namespace plat {

HRESULT StorageResultOfErrno(int error, HRESULT otherwise) {
    switch (error) {
        case 0: return S_OK;
        case ENOENT: return STG_E_FILENOTFOUND;
        case ENOTDIR: return STG_E_PATHNOTFOUND;
        case ENAMETOOLONG: return STG_E_INVALIDNAME;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EINVAL: return STG_E_ACCESSDENIED;  // EINVAL: not a regular file
        case EROFS: return STG_E_DISKISWRITEPROTECTED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return STG_E_MEDIUMFULL;
        case EMFILE:
        case ENFILE: return STG_E_TOOMANYOPENFILES;
        case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
        // The caller chooses this answer, so reading and writing can report different codes for an
        // unlisted error such as EIO.
        default: return otherwise;
    }
}

}  // namespace plat
