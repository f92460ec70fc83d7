// Untrusted bytes as a document's information item. When the property list reads, the same bytes
// are what it encodes to; the information object reads it (or refuses it and keeps what it had),
// writes it back and reads that again to the same list; every document-information item is
// looked up both through the object and as the file's own properties, within bounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/fields/doc_info_values.h"
#include "platform/convlib/document_information.h"
#include "platform/convlib/document_properties.h"

namespace {

// The longest value text: a text property, or a formatted number, date or time.
constexpr size_t kMaxValueUnits = plat::kMaxPropertyTextUnits;

void LookUpEveryItem(const vlk::DocInfoSource& source) {
    for (const vlk::DocInfoItem& item : vlk::kDocInfoItems) {
        vlk::DocInfoValue value;
        if (!vlk::LookupDocInfoValue(item.displayName, source, value)) continue;
        if (value.text.empty() || value.text.size() > kMaxValueUnits) std::abort();
    }
    int32_t parts[3] = {};
    static_cast<void>(vlk::GetLastPrintDate(source, parts[0], parts[1], parts[2]));
    static_cast<void>(vlk::GetLastPrintTime(source, parts[0], parts[1], parts[2]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    plat::DocumentProperties list;
    const bool listRead = plat::Succeeded(plat::DecodeDocumentProperties(bytes, list));
    if (listRead) {
        const std::vector<uint8_t> encoded = plat::EncodeDocumentProperties(list);
        if (!std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end())) std::abort();
        LookUpEveryItem({nullptr, &list});
    }

    plat::DocumentInformation information;
    const plat::DocumentProperties before = information.Properties();
    if (plat::Failed(information.Read(bytes))) {
        if (information.Properties() != before) std::abort();
    } else {
        if (!listRead) std::abort();
        plat::DocumentInformation again;
        if (plat::Failed(again.Read(information.Write())) || again.Properties() != information.Properties()) {
            std::abort();
        }
    }
    information.RecordSave({2026, 12, 15, 9, 30, 0}, u"fuzz", 61);
    information.RecordPrint({2026, 12, 15, 10, 0, 0});
    LookUpEveryItem({&information, nullptr});
    return 0;
}
