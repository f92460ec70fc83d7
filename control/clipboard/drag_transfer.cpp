#include "control/clipboard/drag_transfer.h"

#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_text.h"
#include "control/clipboard/range_data_object.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader.h"
#include "control/editing/edit_public.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

class CRangeDragData final : public IDragDataSite {
public:
    plat::ComPtr<plat::IDataObject> MakeRangeData(CEditPublic& root, const CRangeUnit& unit) override {
        int32_t status = 0;
        return MakeRangeDataObject(root, unit, status);
    }
};

plat::FormatEtc StorageAsked(uint32_t format) {
    return plat::FormatEtc{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
}

// The dropped document object as the bytes of its compound-file image; false when it is not
// offered as a storage or does not read.
bool ReadDroppedDocument(const plat::COleDataObject& dropped, std::vector<uint8_t>& bytes) {
    const uint32_t format = RegisteredFormat(kDocumentObjectFormatName);
    const plat::FormatEtc asked = StorageAsked(format);
    plat::StgMedium medium;
    if (!dropped.IsDataAvailable(format, &asked) || !dropped.GetData(format, &medium, &asked)) return false;
    const bool read = plat::Succeeded(plat::MediumToBytes(medium, &bytes));
    plat::ReleaseStgMedium(&medium);
    return read;
}

}  // namespace

IDragDataSite& RangeDragData() {
    static CRangeDragData data;
    return data;
}

bool CanPasteDroppedData(plat::IDataObject* data) {
    if (data == nullptr) return false;
    plat::COleDataObject dropped;
    dropped.Attach(data);
    const uint32_t document = RegisteredFormat(kDocumentObjectFormatName);
    const plat::FormatEtc asked = StorageAsked(document);
    return dropped.IsDataAvailable(document, &asked) || dropped.IsDataAvailable(plat::CF_UNICODETEXT) ||
           dropped.IsDataAvailable(plat::CF_TEXT);
}

int32_t PasteDroppedData(CEditPublic& root, plat::IDataObject* data) {
    if (data == nullptr) return transfer_code::kCannotPaste;
    plat::COleDataObject dropped;
    dropped.Attach(data);
    std::vector<uint8_t> bytes;
    if (ReadDroppedDocument(dropped, bytes)) return PasteTransferDocument(&root, bytes);
    for (const uint32_t format : {plat::CF_UNICODETEXT, plat::CF_TEXT}) {
        std::u16string units;
        const int32_t read = ReadPastedTextFormat(data, format, false, &units);
        if (read == 1) return PastePlainText(&root, units);
        if (read != 0) return read;
    }
    return transfer_code::kCannotPaste;
}

}  // namespace vlk
