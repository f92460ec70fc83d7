// Toolbox files come from outside: any bytes as the user's toolbox file are started from,
// checked by the test procedure and read on demand. Each either works or ends in a message
// code or a runtime error; the not-built update of older files raises not implemented.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_deferred.h"
#include "library/menus/toolbox_file.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::Registry registry;
    static const plat::Registry* installed = plat::InstallRegistry(&registry);
    static_cast<void>(installed);
    static const std::filesystem::path file = std::filesystem::temp_directory_path() / "toolbox_file_fuzz.def";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const khost::HostObjects objects;
    const std::u16string name = plat::Utf8ToUtf16(file.string());
    klib::CallProcedure(u"SETREGGENERALFILES", nullptr, kelto::CMacroArgSpec().SetWide(u"ToolBox"),
                        kelto::CMacroArgSpec().SetWide(name.c_str()));
    try {
        static_cast<void>(klib::IsToolBoxFile(name));
        if (klib::ToolBoxInitialize() == 0) {
            static_cast<void>(klib::ReadNextToolBarDefinition());
            static_cast<void>(klib::CheckReadFrom(true));
        }
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    return 0;
}
