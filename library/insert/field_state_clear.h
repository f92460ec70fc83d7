#pragma once
// The field commands' library state back to its values at load: the dialog chain's state, the
// saved formats' initial numbers and footnote strings, the document-information list. The
// library object runs it when it goes.

namespace klib {

void ClearFieldLibraryState();

}  // namespace klib
