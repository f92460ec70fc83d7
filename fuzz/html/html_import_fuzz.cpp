// Bytes from outside read as an HTML page into the body of a fresh engine (its units in either
// byte order, as the text load gives them) and imported through the parser and the model: the
// import may fail, never crash or hang, and a build that succeeds leaves no placeholder.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/convert/store_text.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/format_transfer.h"
#include "control/html/html_options.h"
#include "control/html/html_placeholder.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"

namespace {

using namespace vlk;

constexpr size_t kMaxUnits = 64 * 1024;

class FuzzControl {
public:
    FuzzControl() {
        if (CreateEngine(control_, site_) != 1) std::abort();
    }
    ~FuzzControl() { control_.DestroyEngine(); }
    FuzzControl(const FuzzControl&) = delete;
    FuzzControl& operator=(const FuzzControl&) = delete;

    CDocumentModel& Model() { return *GetDocumentModel(control_); }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

void Import(const std::u16string& page) {
    FuzzControl document;
    CTextStore* body = BodyTextStore(document.Model().GetTextStores());
    if (body == nullptr) std::abort();
    if (!ReplaceStoreText(*body, page)) return;
    IFormatTransfer* transfer = document.Model().GetFormatTransfer();
    if (transfer == nullptr) std::abort();
    std::unique_ptr<IHtmlImport> reader = transfer->NewHtmlReader(nullptr);
    if (!reader) return;
    if (reader->Init() == 1 && reader->Load() == 1 && reader->Build()) {
        int32_t pos = 0;
        HtmlPlaceholderData data;
        if (FindPlaceholderItem(*body, pos, data)) __builtin_trap();
    }
    reader->FreeImportData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    static const bool rule = plat::CurrentRegistry().SetValue(
                                 plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                 plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))) ==
                             plat::RegStatus::Success;
    if (!rule) std::abort();
    const std::span<const uint8_t> bytes(data, std::min(size, kMaxUnits * 2));
    // As the text load reads a file without a byte-order mark: code page 932.
    if (std::optional<std::u16string> page = plat::Cp932ToUtf16(std::string(bytes.begin(), bytes.end()))) Import(*page);
    std::u16string units;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) units.push_back(static_cast<char16_t>(bytes[at + 1] << 8 | bytes[at]));
    Import(units);
    return 0;
}
