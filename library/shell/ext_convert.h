#pragma once
// The external converter object ("VL.ExtBConvertFile"): loads a converter module by name, calls
// its entry "#10" (owner window, source file name, work buffer, buffer for the output name; 0 is
// success, anything else the converter's error code) and tells the name of the file it wrote.
// Failures are reported in ERRORCODE: -10 when the converter cannot be loaded or has no such
// entry, else the converter's code as a 16-bit signed value.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

namespace ext_convert {
inline constexpr int32_t kNotConverted = 1;  // ERRORCODE before the first conversion
inline constexpr int32_t kConverterNotLoaded = -10;
inline constexpr const char* kEntryName = "#10";
inline constexpr size_t kNameBuffer = 260;    // bytes for each name passed, with its NUL
inline constexpr size_t kResultBuffer = 256;  // bytes of the work and output buffers
}  // namespace ext_convert

class CVlExtCnv : public kelto::CAutomationObject<CVlExtCnv> {
    PLAT_DECLARE_DYNCREATE(CVlExtCnv)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from ext_convert.members

    CVlExtCnv();
    ~CVlExtCnv() override;

    // The converted file's name; empty when the conversion failed (ERRORCODE tells why).
    std::u16string ConvertFile(std::u16string_view source, std::u16string_view converter);

    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOwnerWindow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOwnerWindow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ConvertFileToKeltoFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t errorCode_ = ext_convert::kNotConverted;
    int32_t ownerWindow_ = 0;
    std::string resultName_;  // code page 932
};

}  // namespace klib
