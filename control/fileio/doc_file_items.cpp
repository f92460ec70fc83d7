// The file services of the control on library items: the name and the document information of
// the converter's current file, and the element-information stamp of a storage that the caller
// made.

#include <array>

#include "control/fileio/doc_file.h"
#include "control/fileio/element_info_stamp.h"
#include "platform/convlib/document_items.h"

namespace vlk {

std::u16string CDocFile::GetCurrentFileName() const {
    std::u16string name;
    const CDocConverterBase* converter = Converter();
    if (converter == nullptr || converter->CurrentStorage() == plat::kNoHandle ||
        plat::Failed(plat::TheConversionLibrary().GetName(converter->CurrentStorage(), name))) {
        name.clear();
    }
    return name;
}

std::vector<uint8_t> CDocFile::GetCurrentFileItem() const {
    std::vector<uint8_t> block;
    const CDocConverterBase* converter = Converter();
    if (converter == nullptr || converter->CurrentStorage() == plat::kNoHandle ||
        plat::Failed(plat::TheConversionLibrary().GetItem(converter->CurrentStorage(),
                                                          plat::document_item::kDocumentInformation, block))) {
        block.clear();
    }
    return block;
}

bool CDocFile::StampStorage(plat::IStorage* storage, const StreamDescriptor& entry) {
    const CDocElementInfo* info = ElementInfo();
    if (storage == nullptr || info == nullptr) return false;
    const std::array<uint8_t, kElementInfoStampBytes> record =
        ElementInfoRecord(*info, SelectedElementVersion(*info, entry));
    return plat::Succeeded(plat::TheConversionLibrary().StampStorage(storage, record));
}

}  // namespace vlk
