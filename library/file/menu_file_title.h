#pragma once
// Paths and file names fitted for a menu: the folder and file parts of a path as the document
// utility splits them (also as FILERBREAKDOWNPATH), and a file name cut to a pixel width of the host's menu font.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct PathParts {
    std::u16string folder;  // drive and directory
    std::u16string file;
};
// The document utility's `SplitPath`: folder and file both empty when it answers no keyed array.
PathParts SplitPathDirFile(std::u16string_view path);
// FILERBREAKDOWNPATH(path): {"PATH": folder, "FILE": file} as SplitPathDirFile gives them.
void FilerBreakDownPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The text's width in the menu font (the host's engine procedure "StringPixelSize").
int32_t GetTextPixelWidth(std::u16string_view text);
// Cuts a text wider than `width` pixels (or exactly as wide) so that with a trailing "..." it is
// narrower; a narrower text stays.
void TrimTextToWidth(std::u16string& text, int32_t width);
// Every "&" doubled, so that a menu shows it instead of taking it as an accelerator mark.
std::u16string EscapeMenuAmpersands(std::u16string_view text);

// Ways of fitting a text to a width.
namespace fit_mode {
inline constexpr int32_t kTrimEnd = 1;         // cut at the end, "..." appended
inline constexpr int32_t kPathComponents = 2;  // a path shortened by its folders
inline constexpr int32_t kQuotedPath = 3;      // a quoted path shortened
}  // namespace fit_mode
// `source` fitted to `width` pixels the way `mode` says (another mode: as it is), ampersands
// doubled when `escape`; an empty text stays empty.
std::u16string FitMenuText(std::u16string_view source, int32_t mode, int32_t width, bool escape);

// The menu text of a recent file: the file part of the path, cut to 300 pixels, ampersands
// doubled.
std::u16string MakeMenuFileTitle(std::u16string_view path);

}  // namespace klib
