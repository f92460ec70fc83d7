#pragma once
// The result codes of the file commands and the host, turned into the library's object errors:
// an index of the library's error table, or an OLE exception for the codes that have their own.

#include <cstdint>

namespace klib {

inline constexpr int32_t kNoObjectError = -1;

// The error index of a result code; -1 for 0. Codes with an OLE exception of their own (and
// every code the table does not know, as RPC_E_UNEXPECTED) raise it; two codes raise the memory
// exception.
int32_t MapResultToObjectError(uint32_t code);
// Raises the error of a result code; returns for 0.
void RaiseResultAsObjectError(uint32_t code);

}  // namespace klib
