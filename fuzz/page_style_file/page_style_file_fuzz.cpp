// Untrusted bytes as a page-style file: loaded into the page styles a control keeps outside its
// document. A load either fails and leaves no style, or gives styles that each read back and
// that save and load again as the same styles by name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/fileio/file_results.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/system_page_styles.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/input_file.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

std::vector<std::u16string> Names(const CLayoutStyleSheet& sheet) {
    std::vector<std::u16string> names;
    for (size_t index = 0; index < sheet.GetPageStyleCount(); ++index) {
        std::u16string name;
        Check(sheet.GetPageStyleAt(index, nullptr, nullptr, &name) != 0);
        names.push_back(name);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test_support::TempFolder folder("page-style-file-fuzz");
    const std::optional<std::u16string> input = fuzz_support::WriteInputFile(folder.Path() / "input.qks", data, size);
    if (!input) return 0;
    CSystemPageStyles styles;
    if (styles.Load(*input, u"") != file_result::kOk) {
        Check(styles.Sheet().GetPageStyleCount() == 0);
        return 0;
    }
    auto record = std::make_unique<CPageLayoutStyle>();
    for (size_t index = 0; index < styles.Sheet().GetPageStyleCount(); ++index) {
        Check(styles.Sheet().GetPageStyleAt(index, nullptr, record.get(), nullptr) != 0);
    }
    const std::vector<std::u16string> names = Names(styles.Sheet());
    const std::filesystem::path again = folder.Path() / "again.qks";
    std::error_code ignored;
    std::filesystem::remove(again, ignored);
    Check(styles.Save(fuzz_support::WidePath(again), u"") == file_result::kOk);
    CSystemPageStyles reread;
    Check(reread.Load(fuzz_support::WidePath(again), u"") == file_result::kOk);
    Check(Names(reread.Sheet()) == names);
    return 0;
}
