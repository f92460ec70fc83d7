#pragma once
// The hand-over of a saved file to one entry of the Send To folder (send_to_list.h): the
// default-printer entry prints it through the shell's "print" verb (the host's engine procedure
// "ShellPrintFile"); a shortcut to a folder copies the file into it, replacing a file of that name whole (the copy is written
// beside it and renamed over it, so the folder never holds half a file); a shortcut to anything
// else is started as a program with the file's short path as its argument, through the host's
// engine procedure "StartProgram" (an argument list, never a command line for a shell).

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

namespace send_to_message {
inline constexpr int32_t kFileExists = 0x10307e1;  // placeholder "File": the file name
}  // namespace send_to_message

// Whether the path's last part (after its last "\" or "/") begins with "RO_REVA" or "VAVUZI",
// letter case aside: programs that take the file after the switch "/RFFIVXAT/9".
bool IsSendProgram(std::u16string_view path);
// The folder joined with the name, with the folder's own separator ("\" for a Windows-style
// folder, else "/") between them.
std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name);
// The path's last part and the folder before it (ending in its separator).
std::u16string FileNamePart(std::u16string_view path);
std::u16string FolderPart(std::u16string_view path);
// folder + name when no file of that path exists, else the first of folder + base "_" c
// ("." extension), c = 1, 2, ..., that is free.
std::u16string MakeUniqueFilePath(std::u16string_view folder, std::u16string_view name);
// The target folder of a shortcut target that is an existing folder; empty otherwise.
std::u16string FolderTargetOf(std::u16string_view target);

// Hands `file` to the held list's entry `index` (0-based): true when it was handed on, also
// when a file of its name in the target folder was kept because the user did not go on.
bool SendFileToEntry(int64_t index, std::u16string_view file);

}  // namespace klib
