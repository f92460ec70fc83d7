/*
 * Reads the process's folder through the error-code overload, so a failed lookup reaches the
 * script as a result and not as a C++ exception.
 */
#include "host/objects/stdlib_object.h"

#include <filesystem>
#include <system_error>

#include "host/objects/host_value.h"

namespace khost {

void CStdlibObject::GetCurrentDirectory(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    SetResultText(result, error ? std::u16string() : folder.u16string());
}

}  // namespace khost
