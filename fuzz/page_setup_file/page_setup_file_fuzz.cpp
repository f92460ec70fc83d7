// Untrusted bytes as a page-setup file: loaded into the named page setups of a document's
// control. A load either fails and leaves the list empty, or gives entries that each read
// back and that save and load again as the same number of entries with the same names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/fileio/file_results.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_setup_list.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/input_file.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"用紙の設定";

std::vector<std::u16string> Names(const CPageSetupList& list) {
    std::vector<std::u16string> names;
    for (size_t index = 0; index < list.Count(); ++index) names.push_back(list.NameAt(index));
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test_support::TempFolder folder("page-setup-file-fuzz");
    static fuzz_support::EditEngine engine(kText);
    const std::optional<std::u16string> input = fuzz_support::WriteInputFile(folder.Path() / "input.qks", data, size);
    if (!input) return 0;
    CDocumentModel* model = GetDocumentModel(engine.Control());
    Check(model != nullptr && model->GetFontTable() != nullptr);
    CPageSetupList list;
    if (list.Load(*input) != file_result::kOk) {
        Check(list.Count() == 0);
        return 0;
    }
    auto layout = std::make_unique<CDocPageLayout>();
    for (size_t index = 0; index < list.Count(); ++index) Check(list.Get(list.NameAt(index), *layout, *model->GetFontTable()));
    const std::vector<std::u16string> names = Names(list);
    const std::filesystem::path again = folder.Path() / "again.qks";
    std::error_code ignored;
    std::filesystem::remove(again, ignored);
    Check(list.Save(fuzz_support::WidePath(again)) == file_result::kOk);
    CPageSetupList reread;
    Check(reread.Load(fuzz_support::WidePath(again)) == file_result::kOk);
    Check(Names(reread) == names);
    return 0;
}
