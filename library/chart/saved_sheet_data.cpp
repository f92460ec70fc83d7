/*
 * Keeps one heap record behind a static pointer; clearing replaces it, so earlier references must
 * not be kept.
 */
#include "library/chart/saved_sheet_data.h"

namespace klib {
namespace {

SavedSheetData*& Holder() {
    static SavedSheetData* saved = new SavedSheetData;
    return saved;
}

}  // namespace

SavedSheetData& SavedSheet() { return *Holder(); }

void ClearSavedSheet() {
    delete Holder();
    Holder() = new SavedSheetData;
}

}  // namespace klib
