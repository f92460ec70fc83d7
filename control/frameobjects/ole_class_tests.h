#pragma once
// The tests a host runs before it offers to embed or link: whether a file is one of the word
// processor's own documents, whether a ProgID is its own, whether a transfer format holds an
// object, whether a file's class can be linked (read over the registry's class root) and
// whether a file holds an icon.

#include <cstdint>
#include <string_view>

#include "platform/com/guid.h"

namespace vlk::ole_class_tests {

// The extension after the last dot of the file name's last part, its first three characters
// taken without regard to case: Q?W, or QKD.
bool IsOwnFile(std::u16string_view fileName);
// The first 12 characters "QXW.Document" or "QXD.Document", or the first three "QXW" (ASCII
// letters compared without regard to case, as the registry compares ProgIDs).
bool IsOwnProgID(std::u16string_view progId);
// The format numbers 0, 2, 3, 8 and 14.
bool IsObjectFormat(int32_t format);
// Whether the class (or a class that it is treated as, at most five steps on) has a
// "LocalServer..." key, or a ProgID registered with a first-generation editing server
// ("protocol\StdFileEditing\server"). depth counts the steps taken; a loop ends false.
bool CanLinkClass(const plat::CLSID& clsid, int32_t depth = 0);
// Whether the file holds an icon to show an object by: its name must go into code page 932
// (within 2048 bytes) and the file give its first icon (platform/objects/icon_file.h).
bool HasIcon(std::u16string_view fileName);
// The class of the compound file at the path (its root storage's); false when the file cannot
// be opened as one or names no class.
bool GetFileClass(std::u16string_view fileName, plat::CLSID& clsid);

}  // namespace vlk::ole_class_tests
