// Any bytes read as the postcard settings file: either every box of every card kind is there,
// each with an extent inside a metre, or the table stays empty.
#include <cstdint>
#include <string_view>

#include "control/convert/postcard_box_keys.h"
#include "control/frameobjects/postcard_settings.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPostcardBoxTable table;
    const bool read = table.ReadSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(table.GetCount() == (read ? kPostcardCardCount * kPostcardKeysPerCard : 0));
    if (!read) return 0;
    for (size_t card = 0; card < kPostcardCardCount; ++card) {
        for (size_t set = 0; set < kPostcardBoxSetCount; ++set) {
            for (size_t digit = 0; digit < PostcardBoxSetSize(set); ++digit) {
                const CPostcardBox* box = table.GetBox(card, set, digit);
                Check(box != nullptr && box->left >= 0 && box->left < box->right &&
                      box->right <= CPostcardBoxTable::kMaxCoordinate && box->top < box->bottom);
            }
        }
    }
    return 0;
}
