/*
 * Saves the demo document as a native file, asks the conversion library which class and version it
 * finds there, then loads the file into a second engine and compares the summaries of the two
 * documents. The three stages share one path and run in that order, with the writer gone and the
 * library's handle closed before the load begins. A save or load that fails ends the run with a
 * reported failure, while a failed look at the class does not stop it.
 */
#include "host/demo/demo_native_file.h"

#include <array>
#include <iostream>

#include "common/macro_args.h"
#include "control/automation/document/vireon_document.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/format_codes.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_document_summary.h"
#include "host/demo/demo_report.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/utf16_string.h"

namespace khost::demo {

uint16_t SaveNative(vlk::CVireonDocument& document, const std::u16string& path) {
    vlk::CDocFile* file = document.FileObject();
    if (file == nullptr) return vlk::file_result::kNothingToDo;
    // Save has no parameter for the converter, so its name is set on the file object beforehand;
    // it and the format code below both stand for version 8.
    file->Converter()->SetConverterName(vlk::converter_name::kVersion8);
    return file->Save(path, vlk::SecretText(), vlk::format_code::kVersion8, vlk::save_flag::kByAutomation, nullptr);
}

int32_t LoadByName(vlk::CVireonDocument& document, const std::u16string& path) {
    kelto::CMacroArgSpec name;
    name.SetWide(path.c_str());
    // The array holds a pointer to name, not a copy, so name has to stay alive until SetFromSpecs
    // has run.
    const std::array<const kelto::CMacroArgSpec*, 1> specs{&name};
    kelto::CMacroArgs arguments(static_cast<uint16_t>(specs.size()));
    arguments.SetFromSpecs(specs);
    return document.Load(arguments);
}

bool SaveAndOpenNativeFile(DemoDocument& document, const std::string& path) {
    PrintSection("Native file through the document object");
    const std::u16string widePath = plat::Utf8ToUtf16(path);
    {
        // The writer's file object lets the file go when the object goes.
        vlk::CVireonDocument writer(document.Control());
        if (const uint16_t saved = SaveNative(writer, widePath); saved != vlk::file_result::kOk) {
            return ReportFailure("saving " + path + " as a native file (" + std::to_string(saved) + ")");
        }
    }
    plat::ClassInformation info;
    int32_t file = plat::kNoHandle;
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    if (plat::Succeeded(library.OpenFile(widePath, false, file))) {
        static_cast<void>(library.GetFileClassInformation(file, info));  // unknown class: printed empty
        library.CloseFile(file);
    }
    std::cout << "  saved to " << path << " as \"" << Utf8(info.className) << "\" version " << info.version << '\n';

    DemoDocument fresh;
    if (!fresh.IsOpen()) return ReportFailure("building a fresh engine");
    vlk::CVireonDocument reader(fresh.Control());
    const int32_t loaded = LoadByName(reader, widePath);
    std::cout << "  IDocument::Load in a fresh engine: " << loaded << '\n';
    if (loaded != 0) return ReportFailure("opening " + path + " through the document object");
    // The source is summarized here, after it was saved, unlike in SaveAndReload, which takes its
    // summary before saving.
    const bool same = SummarizeDocument(document) == SummarizeDocument(fresh);
    std::cout << "  the document came back " << (same ? "whole: text, fields, marks, fonts and styles equal"
                                                       : "different")
              << '\n';
    return same;
}

}  // namespace khost::demo
