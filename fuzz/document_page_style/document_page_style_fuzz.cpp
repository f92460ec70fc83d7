// Untrusted bytes as a document file whose default page layout becomes a page style of the
// system file: the read either fails and leaves the record and the stores as they were, or
// gives a style whose decoration stores all stand in the stores it was read into.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "control/styles/decoration_stores.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/system_page_styles.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/input_file.h"
#include "tests/support/temp_folder.h"

using namespace vlk;
using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test_support::TempFolder folder("document-page-style-fuzz");
    const std::optional<std::u16string> input = fuzz_support::WriteInputFile(folder.Path() / "input.qkd", data, size);
    if (!input) return 0;
    CSystemPageStyles styles;
    auto style = std::make_unique<CPageLayoutStyle>();
    ResetPageLayoutStyle(*style, 1, 1, 1);
    const int32_t topMargin = style->TopMargin;
    if (!styles.ReadDocumentStyle(*input, u"", *style)) {
        Check(style->TopMargin == topMargin);
        return 0;
    }
    for (const CHeaderFooterRecord& record : style->HeaderFooter) {
        Check(FindDecorationStore(styles.Stores(), record.StoreId) != nullptr);
    }
    return 0;
}
