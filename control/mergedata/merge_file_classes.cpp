#include "control/mergedata/merge_file_classes.h"

#include <string>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/merge_table_files.h"

namespace vlk {
namespace {

// The conversion library of this system: it reports the class of every file it can read (the
// class information of a compound file, or the class its first bytes tell) and loads every
// file whose class it reports; its calculation-table converter reads the classes that
// merge_table_files.h lists.
class ConversionLibraryClasses final : public IMergeFileClasses {
public:
    bool ReadFileClass(int32_t file, uint32_t, plat::ClassInformation& out) override {
        return plat::Succeeded(plat::TheConversionLibrary().GetFileClassInformation(file, out));
    }
    bool LoadConverterRefuses(int32_t) override { return false; }
    // The class name, a space and the version in decimal.
    bool ClassText(const plat::ClassInformation& info, std::u16string& text) override {
        text = info.className;
        text += u' ';
        for (const char digit : std::to_string(info.version)) text += static_cast<char16_t>(digit);
        return true;
    }
    bool CalcTableClassTexts(std::vector<std::u16string>& texts) override {
        texts = plat::CalcTableClassTexts();
        return true;
    }
    int32_t OpenFile(std::u16string_view path) override {
        int32_t file = plat::kNoHandle;
        if (plat::Failed(plat::TheConversionLibrary().OpenFile(path, false, file))) return plat::kNoHandle;
        return file;
    }
    void CloseFile(int32_t file) override { plat::TheConversionLibrary().CloseFile(file); }
};

}  // namespace

IMergeFileClasses& ConversionLibraryFileClasses() {
    static ConversionLibraryClasses classes;
    return classes;
}

}  // namespace vlk
