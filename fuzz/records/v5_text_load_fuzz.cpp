// Bytes from outside read as a text of a version-5 file and converted by the load pass: every
// three bytes are one element, a little-endian unit and a byte that picks its record's
// settings, colours and line kinds. Nothing may crash or hang; a converted text never grows beyond
// what its attribute blocks can make of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/records/v5_text_document.h"
#include "control/records/v5_text_load_pass.h"
#include "control/textstore/text_store.h"
#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"

namespace {

using namespace vlk;

// Style numbers below 40 are ranked by their number; the others have no rank.
class FuzzDocument final : public IV5TextDocument {
public:
    int32_t RankOfTextStyle(uint16_t styleNumber) override { return styleNumber < 40 ? styleNumber : -1; }
    void MarkTextStyleUsed(uint16_t) override {}
    CTextPositionTable* GetMarkTable() override { return nullptr; }
    bool HasRuledLineManager() override { return false; }
    bool CopyTextObjects(uint16_t, uint16_t) override { return true; }
    void RemoveTextObjects(uint16_t) override {}
};

CTextAttrRecord RecordOf(uint8_t selector) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    if (selector == 0) return record;
    record.SetCloseness((selector & 1) != 0, (selector & 2) != 0);
    record.SetProhibitDivide((selector & 4) != 0, (selector & 8) != 0);
    record.SetUnderLine(selector >> 4);
    record.SetStrikeThrough(selector >> 5);
    record.CharColor = selector * 0x010101u;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = plat::EnsureLinkCodeLibraryRegistered(plat::TheModuleTable());
    if (!registered) std::abort();
    const size_t count = size / 3;
    std::u16string units(count, u'\0');
    std::vector<CTextAttrRecord> records(count);
    for (size_t i = 0; i < count; ++i) {
        units[i] = static_cast<char16_t>(data[3 * i] | (data[3 * i + 1] << 8));
        records[i] = RecordOf(data[3 * i + 2]);
    }
    CTextStore store(nullptr, 0, false);
    const auto n = static_cast<int32_t>(count);
    if (n > 0 && store.InsertCharsWithAttrs(0, n, units.data(), records.data()) != n) std::abort();
    FuzzDocument document;
    const int32_t result = CV5TextLoadPass(&document).Run(&store);
    if (result != 1 && result != -32) std::abort();
    // Items shrink or keep their size, but for attribute blocks: each unit of an old line-grid
    // key becomes one fixed-size entry of the new one.
    if (store.GetCount() - 1 > int64_t{kLineGridEntryUnits} * n + 16) std::abort();
    return 0;
}
