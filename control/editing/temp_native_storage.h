#pragma once
// A temporary native document: a compound file of the current native format in the process's
// private temporary folder (mode 0700, the file 0600), made to hold a snapshot of a document
// (a background print job saves the live document into it and loads it into its own). The file
// is written by committing the storage and removed when the storage is released.

#include <string>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

struct CTempNativeStorage {
    plat::ComPtr<plat::IStorage> storage;
    std::string path;  // the temporary file; empty when none was made
};

// Makes the temporary file and an empty storage over it: 1, or 0 with nothing left behind.
[[nodiscard]] int CreateTempNativeStorage(CTempNativeStorage& out);
// Writes what was saved into the storage to its file: 1, or 0 when the commit fails.
[[nodiscard]] int CommitTempNativeStorage(CTempNativeStorage& temp);
// Releases the storage and deletes the temporary file; nothing for an empty record.
void ReleaseTempNativeStorage(CTempNativeStorage& temp);

}  // namespace vlk
