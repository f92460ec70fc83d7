/*
 * Joins registry paths for a style and tests names against the built-in ones. For 手紙 the items key
 * is "\Common\Pelmo\PelmoStyle\手紙\Current"; names are neither checked nor altered here.
 */
#include "library/proofing/proofreading_style_keys.h"

#include <algorithm>

namespace klib {

std::u16string PelmoStyleFolderKey(std::u16string_view name) {
    return std::u16string(kPelmoStyleStateKey) + u"\\" + std::u16string(name);
}

std::u16string PelmoStyleItemsKey(std::u16string_view name) { return PelmoStyleFolderKey(name) + std::u16string(kPelmoCurrentSuffix); }

bool IsBuiltInPelmoStyle(std::u16string_view name) {
    return std::find(std::begin(kPelmoBuiltInStyles), std::end(kPelmoBuiltInStyles), name) != std::end(kPelmoBuiltInStyles);
}

}  // namespace klib
