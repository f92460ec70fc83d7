// Any text (UTF-16 little-endian units) cut as an address and broken into two postcard address
// lines. The parts must put the address together again, and nothing may read past the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/convert/address_lines.h"
#include "control/convert/address_splitter.h"
#include "control/convert/postcard_texts.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string address;
    for (size_t at = 0; at + 1 < size; at += 2) address.push_back(static_cast<char16_t>(data[at + 1] << 8 | data[at]));

    const AddressParts parts = SplitJapaneseAddress(address);
    Check(parts.prefecture + parts.city + parts.town + parts.block + parts.rest == address);

    for (const uint16_t area : {uint16_t{207}, uint16_t{208}}) {
        std::u16string line1 = address;
        std::u16string line2;
        SplitAddressLines(line1, line2, address, area);
        // Line 1 begins the address; line 2 is the rest behind an indent of spaces.
        Check(address.starts_with(line1));
        const std::u16string_view rest = std::u16string_view(address).substr(line1.size());
        Check(line2.size() >= rest.size() && line2.ends_with(rest));
        Check(line2.find_first_not_of(u' ') >= line2.size() - rest.size());
    }

    std::vector<PostcardSlotText> slots;
    for (uint16_t type = 101; type <= 124; ++type) slots.push_back({type, address});
    static_cast<void>(ConvertVerticalTexts(slots));
    static_cast<void>(FormatTexts(slots, 207, address));
    return 0;
}
