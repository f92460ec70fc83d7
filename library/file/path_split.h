#pragma once
// A path split by the runtime's "SplitPath" into its folder ("DRIVE" then "DIRECTORY") and its
// file name ("FILE").

#include <string>
#include <string_view>

namespace klib {

struct FolderAndFile {
    std::u16string folder;
    std::u16string file;
};

FolderAndFile SplitFolderAndFile(std::u16string_view path);

}  // namespace klib
