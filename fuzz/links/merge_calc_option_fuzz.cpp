// Reads arbitrary bytes as the calc-option record of a document's "ReferenceFiles" element. What
// loads must write back a record that loads to the same option.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "control/links/merge_item_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<vlk::CMergeItemList> list = vlk::CMergeItemList::CreateMergeItemList(nullptr);
    if (list->LoadCalcOptionRecord(std::span<const uint8_t>(data, size)) != 1 || !list->HasCalcOption()) return 0;
    const std::vector<uint8_t> saved = list->CalcOptionRecord();
    const std::unique_ptr<vlk::CMergeItemList> again = vlk::CMergeItemList::CreateMergeItemList(nullptr);
    if (again->LoadCalcOptionRecord(saved) != 1 || again->CalcOptionRecord() != saved) std::abort();
    if (again->GetCalcRangeName() != list->GetCalcRangeName() || again->GetCalcRange() != list->GetCalcRange() ||
        again->GetCalcTitle() != list->GetCalcTitle()) {
        std::abort();
    }
    return 0;
}
