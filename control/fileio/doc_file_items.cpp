// The file services of the control on library items: the name and the document information of
// the converter's current file, the document information of the open document, and the
// element-information stamp of a storage that the caller made.

#include <array>

#include "control/fileio/doc_file.h"
#include "control/fileio/element_info_stamp.h"
#include "platform/convlib/document_items.h"

namespace vlk {

// The storage asked is the converter's current one, not the kept one that GetDocumentInformation
// reads. The null and handle tests come first, so the library is never called with kNoHandle.
std::u16string CDocFile::GetCurrentFileName() const {
    std::u16string name;
    const CDocConverterBase* converter = Converter();
    if (converter == nullptr || converter->CurrentStorage() == plat::kNoHandle ||
        plat::Failed(plat::TheConversionLibrary().GetName(converter->CurrentStorage(), name))) {
        // Drops whatever a failed call may have left in the string; a caller cannot tell a failure
        // from an empty name.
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
        // Keeps a partly filled block from passing for a whole item.
        block.clear();
    }
    return block;
}

bool CDocFile::GetDocumentInformation(plat::DocumentInformation& out) const {
    const CDocConverterBase* converter = Converter();
    if (converter == nullptr || converter->KeptStorage() == plat::kNoHandle) {
        // Overwrites every field, so nothing from an earlier call survives in a reused object. The
        // true answer therefore does not prove that a kept file exists.
        out = plat::DocumentInformation();
        return true;
    }
    return converter->ReadDocumentInformation(converter->KeptStorage(), out);
}

bool CDocFile::SetDocumentInformation(const plat::DocumentInformation& information) {
    const CDocConverterBase* converter = Converter();
    // Unlike GetDocumentInformation, which succeeds here with defaults, this fails, so reading,
    // changing and writing back a new document's information stops at this step.
    if (converter == nullptr || converter->KeptStorage() == plat::kNoHandle) return false;
    return plat::Succeeded(
        converter->Library().SetItem(converter->KeptStorage(), plat::document_item::kDocumentInformation, information.Write()));
}

bool CDocFile::StampStorage(plat::IStorage* storage, const StreamDescriptor& entry) {
    const CDocElementInfo* info = ElementInfo();
    if (storage == nullptr || info == nullptr) return false;
    // The entry affects only the version chosen for the record; the rest comes from the document's
    // element information.
    const std::array<uint8_t, kElementInfoStampBytes> record =
        ElementInfoRecord(*info, SelectedElementVersion(*info, entry));
    return plat::Succeeded(plat::TheConversionLibrary().StampStorage(storage, record));
}

}  // namespace vlk
