/*
 * Splits paths and fits texts to a pixel width for menus. MakeMenuFileTitle shows the whole path
 * through the code: SplitPathDirFile gets the file part from the document utility, and FitMenuText
 * shortens it and then handles the ampersands. Widths come from the host through
 * GetTextPixelWidth, one procedure call per measurement, which is why TrimTextToWidth limits how
 * often it measures.
 */
#include "library/file/menu_file_title.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/file/path_shortening.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/text_replace.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kMenuFileTitleWidth = 300;
constexpr std::u16string_view kEllipsis = u"...";
// The coarse cut drops five characters at a time while the text is wider than the limit by
// more than six hiragana characters.
constexpr std::u16string_view kCoarseMargin = u"ああああああ";
constexpr size_t kCoarseStep = 5;

// A missing key gives an empty text. `parts` must already be known to hold an array, as its
// pointer is used unchecked.
std::u16string KeyedText(const CMacroValue& parts, const char16_t* key) {
    const CMacroValue* element = parts.GetArray()->Find(kelto::MacroArray::Key{std::u16string(key)});
    return element ? TextOf(*element) : std::u16string();
}

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Cuts the text to `size` units, never between the two halves of a surrogate pair.
void CutTo(std::u16string& text, size_t size) {
    // The result can be one unit shorter than asked: a cut to 5 that ends on a lead surrogate
    // leaves 4. `size` must not exceed the current length, or resize would pad the text with null
    // characters.
    text.resize(size);
    if (!text.empty() && IsLeadSurrogate(text.back())) text.pop_back();
}

}  // namespace

PathParts SplitPathDirFile(std::u16string_view path) {
    const auto utility = GetDocumentUtility();
    RequireMember(static_cast<bool>(utility));
    // A string view need not end in a null character, so the call gets a terminated copy.
    const std::u16string text(path);
    CMacroValue answer;
    RequireMember(CallMethodByName(*utility, u"SplitPath", &answer, CMacroArgSpec().SetWide(text.c_str())));
    const CMacroValue& parts = kelto::Dereferenced(answer);
    if (parts.GetType() != kelto::macro_type::kArray || !parts.GetArray()) return {};
    return {KeyedText(parts, u"DRIVE") + KeyedText(parts, u"DIRECTORY"), KeyedText(parts, u"FILE")};
}

void FilerBreakDownPathProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const PathParts parts = SplitPathDirFile(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    result.Clear();
    result.MakeArray();
    SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"PATH")}), parts.folder);
    SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"FILE")}), parts.file);
}

int32_t GetTextPixelWidth(std::u16string_view text) {
    const std::u16string copy(text);
    CMacroValue size;
    CallProcedure(u"StringPixelSize", &size, CMacroArgSpec().SetWide(copy.c_str()));
    const CMacroValue& resolved = kelto::Dereferenced(size);
    // An answer without a usable width counts as 0, so TrimTextToWidth leaves a text of up to 1024
    // units alone for any positive width.
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return 0;
    const CMacroValue* width = resolved.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Width")});
    return width ? kelto::Dereferenced(*width).ToLong() : 0;
}

void TrimTextToWidth(std::u16string& text, int32_t width) {
    // No menu shows more than this many units: a longer text is cut first, so that the cuts
    // below measure short texts only.
    constexpr size_t kLongestMeasured = 1024;
    const bool cut = text.size() > kLongestMeasured;
    if (cut) CutTo(text, kLongestMeasured);
    int32_t measured = GetTextPixelWidth(text);
    // A text that was cut above goes on even if it now fits, because it still needs the "..." to
    // show that something is missing.
    if (width > measured && !cut) return;
    const int32_t ellipsis = GetTextPixelWidth(kEllipsis);
    const int32_t margin = GetTextPixelWidth(kCoarseMargin);
    // With a width of 300 and a margin of 72, a text 400 wide loses five characters at a time
    // until it measures 372 or less. The loop below then goes one by one, so the coarse steps save
    // measurements.
    while (!text.empty() && measured > width + margin) {
        // Five units or fewer are cut to nothing, which keeps the unsigned subtraction from
        // wrapping around.
        CutTo(text, text.size() > kCoarseStep ? text.size() - kCoarseStep : 0);
        measured = GetTextPixelWidth(text);
    }
    // Equality also cuts, so the text with its "..." ends up narrower than `width`. If even the
    // ellipsis does not fit, the text runs empty and "..." stands alone.
    while (!text.empty() && measured + ellipsis >= width) {
        CutTo(text, text.size() - 1);
        measured = GetTextPixelWidth(text);
    }
    text += kEllipsis;
}

std::u16string EscapeMenuAmpersands(std::u16string_view text) {
    std::u16string escaped(text);
    ReplaceAllText(escaped, u"&&", u"&");
    return escaped;
}

std::u16string FitMenuText(std::u16string_view source, int32_t mode, int32_t width, bool escape) {
    std::u16string result(source);
    // Returned early because trimming could otherwise turn an empty text into "..." when the width
    // is 0 or less.
    if (result.empty()) return result;
    if (mode == fit_mode::kTrimEnd) {
        TrimTextToWidth(result, width);
    } else if (mode == fit_mode::kPathComponents) {
        ShortenPathByComponents(result, width);
    } else if (mode == fit_mode::kQuotedPath) {
        ShortenQuotedPath(result, width);
    }
    // Done after the fitting, so that the width is measured on the text without the escaping and
    // no cut falls inside an escaped ampersand.
    if (escape) ReplaceAllText(result, u"&&", u"&");
    return result;
}

std::u16string MakeMenuFileTitle(std::u16string_view path) {
    return FitMenuText(SplitPathDirFile(path).file, fit_mode::kTrimEnd, kMenuFileTitleWidth, true);
}

}  // namespace klib
