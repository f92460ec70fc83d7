/*
 * Translates failures at two boundaries: an errno value becomes a file-exception cause, and a C++
 * exception being handled becomes an HRESULT.
 */
#include "platform/base/exceptions.h"

#include <cerrno>
#include <new>

namespace plat {

CFileException::Cause CFileException::CauseFromErrno(int error) {
    switch (error) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS: return accessDenied;
        case EISDIR:
        case EBADF: return invalidFile;
        case EBUSY: return sharingViolation;
        case ENOSPC:
        case EDQUOT: return diskFull;
        case ESPIPE:
        case EINVAL: return badSeek;
        case EIO: return hardIO;
        default: return genericException;
    }
}

HRESULT StatusOfCaughtException(HRESULT other) {
    try {
        // Rethrows the exception being handled so that its type can be matched; with none in
        // flight, the bare throw ends in std::terminate.
        throw;
    } catch (const COleException& e) {
        return e.GetCode();
    } catch (const CMemoryException&) {
        // Both memory exceptions give one code, so callers need not know which allocator failed.
        return E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return other;
    }
}

}  // namespace plat
