/*
 * Turns a path and the replace choice into a save request, without touching the file. The
 * extension picks the converter; replace only decides the copy flag.
 */
#include "control/fileio/save_by_extension.h"

#include <utility>

#include "control/fileio/file_operation_flags.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/path_extension.h"

namespace vlk {

namespace {

constexpr std::pair<std::u16string_view, std::u16string_view> kVersionExtensions[] = {
    {u"QKD", converter_name::kVersion8},
    {u"QFW", converter_name::kVersion7},
    {u"QBW", converter_name::kVersion6},
    {u"QAW", converter_name::kVersion5},
};

}  // namespace

ExtensionSave ExtensionSaveFor(std::optional<std::u16string_view> path, bool replace) {
    ExtensionSave request;
    request.path = path;
    request.saveFlags = save_flag::kByAutomation;
    if (!path) {
        // The converter name stays empty here, and replace has no effect.
        request.formatCode = format_code::kWriteBack;
        return request;
    }
    if (!replace) request.saveFlags |= save_flag::kCopy;
    // The text converter writes what no listed extension names: code page 932 with CR LF.
    request.converterName = converter_name::kText;
    request.formatCode = format_code::kText;
    // The extensions differ, so at most one entry matches. "a.qfw" without replace gives the
    // version 7 converter, code 90 and the copy flag; a name without an extension stays text.
    for (const auto& [extension, converter] : kVersionExtensions) {
        if (HasExtension(*path, extension)) {
            request.converterName = converter;
            request.formatCode = format_code::kByConverterName;
        }
    }
    return request;
}

}  // namespace vlk
