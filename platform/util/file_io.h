#pragma once
// Whole-file reads with a size bound and crash-safe whole-file replacement. Paths are local
// UTF-8 paths. Each function reports 0 or the errno of the step that failed, so that each caller
// maps failures to its own result codes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Reads a regular file of at most maxBytes. Errors: the open's errno; EFBIG when the file is
// larger; EINVAL when it is not a regular file (a FIFO or device would block or never end);
// ENOMEM when the bytes cannot be held. With forWriting the file must also be writable.
[[nodiscard]] int ReadWholeFile(const std::string& path, size_t maxBytes, bool forWriting,
                                std::vector<uint8_t>& bytes);
// The first bytes of such a file, as many as head holds (`got` fewer when the file is shorter),
// with the checks and errors of ReadWholeFile.
[[nodiscard]] int ReadFileHead(const std::string& path, size_t maxBytes, bool forWriting, std::span<uint8_t> head,
                               size_t& got);

enum class NewFileAccess {
    Private,  // the file gets mode 0600; missing folders above it are made with mode 0700
    Shared,   // a replaced file keeps its mode, a new one gets 0666 less the umask; folders must exist
};

// The mode bits a new shared file gets: 0666 less the process's umask.
[[nodiscard]] uint32_t SharedNewFileMode();

// Replaces the file with bytes so that readers and a crash see either the old or the new file:
// writes a temporary file beside it (temporary_file.h), flushes it, renames it over the target
// and flushes the folder. On failure the old file is left byte for byte as it was and the
// temporary is removed. A symbolic link is followed: its final target is replaced and the link
// stays. A replaced file keeps its owner and group where the process may set them. Stale
// temporaries of the same target are removed first. Every file call goes through
// file_calls.h. Errors: the errno of the step that failed (ENAMETOOLONG for a name too long).
[[nodiscard]] int ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes, NewFileAccess access);

// Whether ReplaceFileAtomically can later write the file, without touching it: the target, if
// present, is a regular file and a temporary can be made beside it (made and removed at once).
// 0 or the errno of the step that failed.
[[nodiscard]] int CheckFileReplaceable(const std::string& path);

// Creates each missing folder of the path with mode 0700; 0 or errno (ENOTDIR when a part of it
// is not a folder).
[[nodiscard]] int MakePrivateFolders(const std::string& folder);

}  // namespace plat
