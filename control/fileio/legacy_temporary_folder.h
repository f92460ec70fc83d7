#pragma once
// The private folder of one conversion through an outside converter: made new (mode 0700, an
// unpredictable name in the process's private temporary folder) and removed with everything in
// it when the object goes, whichever way the conversion ended.

#include <string>
#include <string_view>

namespace vlk {

class LegacyTemporaryFolder {
public:
    LegacyTemporaryFolder() = default;
    ~LegacyTemporaryFolder();
    LegacyTemporaryFolder(const LegacyTemporaryFolder&) = delete;
    LegacyTemporaryFolder& operator=(const LegacyTemporaryFolder&) = delete;

    // False when the folder cannot be made.
    [[nodiscard]] bool Create();
    // The folder's path (UTF-16, as the conversion library takes paths); empty before Create.
    const std::u16string& Path() const { return path_; }
    // The path of a file of that name in the folder.
    std::u16string FilePath(std::u16string_view name) const;
    // Copies the file at source into the folder under name; false when it cannot be read or
    // written (nothing is left of a partial copy).
    [[nodiscard]] bool CopyInto(std::u16string_view source, std::u16string_view name, std::u16string& copyPath) const;

private:
    std::string localPath_;
    std::u16string path_;
};

}  // namespace vlk
