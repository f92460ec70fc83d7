// The IEdit index table members over the document's page index.

#include <cstdint>
#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/index_table_generator.h"
#include "control/fileio/auxiliary_file.h"
#include "control/fileio/load_save_options.h"
#include "control/links/page_index_file_owner.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Outside command mode, or when the first argument is not empty, the result is 0 and no generator
// is made. Otherwise a refusal code and the result travel separately: the code goes to the
// control's last error, while the result depends only on what InsertIndex returned.
void CEditPublic::InsertIndexTable(CMacroArgs& args, CMacroValue& result) {
    // Only the document's own entries make a table: an entry list given by the host is an object
    // the control does not make.
    if (!InCommandMode(GetControl()) || !kelto::IsEmptyValue(*args.GetItem(0))) {
        result.SetBool(0);
        return;
    }
    CIndexTableGenerator generator(*this, DocumentSite().PageIndexEntries(false));
    const int32_t done = generator.InsertIndex();
    if (generator.GetRefusal() != 0) GetControl().SetLastError(generator.GetRefusal());
    // Runs after a refused insertion too. Passing nullptr singles out no edited range, so any
    // listed range that cannot be restored from its mark moves to the saved list. While range
    // updates are held, the call does nothing.
    static_cast<void>(GetRanges().UpdateAfterEdit(nullptr));
    result.SetBool(done != 0 ? 1 : 0);
}

void CEditPublic::DeleteIndexTable(CMacroArgs&, CMacroValue&) {
    if (!InCommandMode(GetControl())) return;
    CIndexTableGenerator generator(*this, DocumentSite().PageIndexEntries(false));
    // No result is set here, so a host learns of a failed deletion only through the last error.
    if (generator.DeleteTable() == 0) GetControl().SetLastError(CTableGenerator::kTableFailure);
    static_cast<void>(GetRanges().UpdateAfterEdit(nullptr));
}

void CEditPublic::HasIndexTable(CMacroArgs&, CMacroValue& result) {
    // Looking for a table needs no entries, hence the nullptr.
    CIndexTableGenerator generator(*this, nullptr);
    result.SetBool(generator.HasTable() ? 1 : 0);
}

void CEditPublic::SaveIndexEntry(CMacroArgs& args, CMacroValue&) {
    // Mode 1 writes into the file's own element; any other mode makes the file's element anew.
    constexpr uint32_t kSaveIntoElement = 0x1000000;
    constexpr uint32_t kSaveNewElement = 0x9000000;
    kelto::CMacroString fileName;
    args.GetItem(0)->ToString(fileName);
    const kelto::CMacroValue& mode = *args.GetItem(1);
    // An empty mode counts as "other": mode 1 saves with 0x1000000, while an empty mode or 2 saves
    // with 0x9000000.
    const bool intoElement = !kelto::IsEmptyValue(mode) && mode.ToLong() == 1;
    CPageIndexManager* index = DocumentSite().PageIndexEntries(true);
    // Must come before the owner is built, which takes the index by reference.
    if (index == nullptr || fileName.View().empty()) {
        GetControl().SetLastError(CTableGenerator::kTableFailure);
        return;
    }
    CPageIndexFileOwner owner(*index);
    CAuxFile file;
    file.Init(&owner);
    CLoadSaveOptions options;
    if (file.Save(fileName.View(), u"", aux_file_type::kIndexEntries, intoElement ? kSaveIntoElement : kSaveNewElement,
                  &options) != 0) {
        GetControl().SetLastError(CTableGenerator::kTableFailure);
    }
}

}  // namespace vlk
