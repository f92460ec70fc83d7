#pragma once
// What the kind detection of merge-data files asks the conversion library about a file: its
// class record, whether the library's load converter takes it, the class record's text form
// and the classes that the calculation-table converter reads. An interface, so that tests and
// other converters can answer in place of the library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/convlib/class_information.h"

namespace vlk {

// Query flags of the file-class request: the source kind's, and the item list's.
inline constexpr uint32_t kSourceKindClassQuery = 0x100000;
inline constexpr uint32_t kItemListKindClassQuery = 0x110000;

class IMergeFileClasses {
public:
    virtual ~IMergeFileClasses() = default;

    // The class record of an opened file (the file-class property); false when it cannot be had.
    [[nodiscard]] virtual bool ReadFileClass(int32_t file, uint32_t queryFlags, plat::ClassInformation& out) = 0;
    // True when the load converter cannot take the file (its selection answers 0x800F003A).
    virtual bool LoadConverterRefuses(int32_t file) = 0;
    // The class record as text (the library's text form 6); false when it cannot be had.
    [[nodiscard]] virtual bool ClassText(const plat::ClassInformation& info, std::u16string& text) = 0;
    // The class texts that the calculation-table converter reads; false when the list cannot be
    // had.
    [[nodiscard]] virtual bool CalcTableClassTexts(std::vector<std::u16string>& texts) = 0;
    // Opens a file by path for a look at its class (open mode 4); plat::kNoHandle when it
    // cannot be opened. Each opened file is closed with CloseFile.
    virtual int32_t OpenFile(std::u16string_view path) = 0;
    virtual void CloseFile(int32_t file) = 0;
};

// The answers of the process's conversion library (plat::TheConversionLibrary).
IMergeFileClasses& ConversionLibraryFileClasses();

}  // namespace vlk
