// Bytes from outside read as an HTML page into the body of a fresh engine (its units in either
// byte order, as the text load gives them) and imported through the parser and the model: the
// import may fail, never crash or hang, and a build that succeeds leaves no placeholder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "control/convert/store_text.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/format_transfer.h"
#include "control/html/html_options.h"
#include "control/html/html_placeholder.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"

namespace {

using namespace vlk;

constexpr size_t kMaxUnits = 64 * 1024;

void Import(const std::u16string& page) {
    fuzz_support::EditEngine document(u"");
    CTextStore* body = &document.Body();
    if (!ReplaceStoreText(*body, page)) return;
    IFormatTransfer* transfer = GetDocumentModel(document.Control())->GetFormatTransfer();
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
