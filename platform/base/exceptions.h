#pragma once
// The class library's exceptions as ordinary C++ exceptions: thrown by value, caught by
// reference; there is nothing to delete after catching one.
//
// Running out of memory, one convention throughout:
// - Memory runs out as std::bad_alloc (operator new, the standard containers) or as
//   CMemoryException, which code raises only where the class library would raise it.
// - A function whose failures are result codes catches both at its own boundary and returns
//   its code for memory (-7 where it has one, else its failure result). Nothing it changed stays
//   half-changed: it builds into locals and commits with operations that cannot fail, or undoes
//   what it did before it returns.
// - A function that raises CMemoryException says so in its header; its caller catches it where
//   that caller's failures become codes. Neither exception crosses an exported function.

#include <cstdint>
#include <exception>

#include "platform/com/hresult.h"

namespace plat {

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "class library exception"; }
};

// Memory ran out.
class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// A serialization stream could not be read or written as expected.
class CArchiveException : public CException {
public:
    enum Cause : int32_t {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(Cause cause = genericException) : cause_(cause) {}
    Cause GetCause() const { return cause_; }
    const char* what() const noexcept override { return "archive exception"; }

private:
    Cause cause_;
};

// A file operation failed; carries the cause and the operating system's error (-1 when none).
class CFileException : public CException {
public:
    enum Cause : int32_t {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(Cause cause = genericException, int32_t osError = -1) : cause_(cause), osError_(osError) {}
    Cause GetCause() const { return cause_; }
    int32_t GetOsError() const { return osError_; }
    const char* what() const noexcept override { return "file exception"; }

    // The cause for an errno value of a failed file-system call.
    static Cause CauseFromErrno(int error);

private:
    Cause cause_;
    int32_t osError_;
};

// An OLE call failed with the given result code.
class COleException : public CException {
public:
    explicit COleException(HRESULT code) : code_(code) {}
    HRESULT GetCode() const { return code_; }
    const char* what() const noexcept override { return "OLE exception"; }

private:
    HRESULT code_;
};

// The status of the exception being handled, for an interface boundary that turns exceptions
// into results (call only inside a catch block): an OLE exception's code, E_OUTOFMEMORY for
// exhausted memory, `other` for anything else.
HRESULT StatusOfCaughtException(HRESULT other);

}  // namespace plat
