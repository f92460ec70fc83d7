// Reads arbitrary bytes as a document file and loads it through the document's file object (the
// converter detects the format and loads the native document into the model), the way
// IDocument::Load does. Whatever loaded must leave a document that can be emptied again; a
// refused file must leave the untitled document.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/automation/document/vireon_document.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/shell/core/headless_undo_site.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "control/styles/font_default_records.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

// The fixed-metrics faces and an empty registry keep runs independent of the machine.
void UseFixedEnvironment() {
    static plat::FixedFontService service;
    static plat::Registry registry;
    static const bool installed = [] {
        plat::InstallFontService(&service);
        plat::InstallRegistry(&registry);
        LoadDefaultFontDescriptions();
        return true;
    }();
    static_cast<void>(installed);
}

// A folder of this process's own, where each input becomes the file that the load opens; it
// goes when the process ends.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelto-native-file-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& InputFile() {
    static PrivateFolder folder;
    static const std::filesystem::path file = folder.Path() / "input.qkd";
    return file;
}

class FuzzDocument {
public:
    FuzzDocument() {
        if (CreateEngine(control_, site_) != 1) std::abort();
        document_ = std::make_unique<CVireonDocument>(control_);
        if (document_->InitResult() != file_result::kOk) std::abort();
    }
    ~FuzzDocument() {
        document_.reset();
        control_.DestroyEngine();
    }
    FuzzDocument(const FuzzDocument&) = delete;
    FuzzDocument& operator=(const FuzzDocument&) = delete;

    CVireonControl& Control() { return control_; }
    CVireonDocument& Document() { return *document_; }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    std::unique_ptr<CVireonDocument> document_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseFixedEnvironment();
    const std::filesystem::path& input = InputFile();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }
    FuzzDocument document;
    CDocFile& file = *document.Document().FileObject();
    const uint16_t loaded =
        file.Load(plat::Utf8ToUtf16(input.string()), SecretText(), format_code::kByConverterName, 0, nullptr);
    if (loaded != file_result::kOk && (file.State() & doc_file_state::kNewUntitled) == 0) __builtin_trap();
    // Whatever the model holds now can be asked about and emptied again.
    static_cast<void>(document.Document().IsEmpty());
    document.Control().ResetDocument(false);
    if (!document.Document().IsEmpty()) __builtin_trap();
    return 0;
}
