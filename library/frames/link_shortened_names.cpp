/*
 * Shortens link paths and link items to a pixel width for the two macro procedures at the end. A
 * text that is empty or already fits comes back unchanged; a wider one is first rebuilt in a short
 * form, then cut by FitToWidth if that form is still too wide. Cuts by width and by bytes both
 * keep surrogate pairs whole.
 */
#include "library/frames/link_shortened_names.h"

#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/text/code_page_932.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr size_t kItemBytes = 8;

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A cut at `size` units moved back off the middle of a surrogate pair.
size_t WholeCharacters(std::u16string_view text, size_t size) {
    // A cut between the two halves of a pair drops the whole character: with a pair at units 3 and
    // 4, a cut at 4 becomes 3.
    if (size > 0 && size < text.size() && IsTrailSurrogate(text[size]) && IsLeadSurrogate(text[size - 1]))
        return size - 1;
    return size;
}

// The longest start of the text not wider than `width` (the width grows with the length, so
// the cut is found by halving, in a logarithmic number of measures).
std::u16string FitToWidth(std::u16string text, int32_t width) {
    if (GetTextPixelWidth(text) <= width) return text;
    size_t fits = 0;
    size_t wider = text.size();
    // The first `fits` units fit and the first `wider` units do not, until the two are neighbours.
    // With 10 units of which 6 fit, the middles are 5, 7 and 6, and the cut is 6. If not even one
    // unit fits, the text becomes empty.
    while (wider - fits > 1) {
        const size_t middle = fits + (wider - fits) / 2;
        if (GetTextPixelWidth(std::u16string_view(text).substr(0, middle)) <= width) {
            fits = middle;
        } else {
            wider = middle;
        }
    }
    text.resize(WholeCharacters(text, fits));
    return text;
}

std::u16string PathPart(const CMacroValue& parts, const char16_t* key) {
    const CMacroValue* part = KeyedElement(parts, key);
    return part != nullptr ? TextOf(*part) : std::u16string();
}

std::u16string TextArgument(kelto::CMacroArgs& args, uint32_t k) {
    return k < args.GetCount() ? TextOf(kelto::Dereferenced(*args.GetItem(k))) : std::u16string();
}

}  // namespace

std::u16string LeadingBytes(std::u16string_view text, size_t bytes) {
    size_t taken = 0;
    size_t units = 0;
    while (units < text.size()) {
        const size_t length =
            units + 1 < text.size() && IsLeadSurrogate(text[units]) && IsTrailSurrogate(text[units + 1]) ? 2 : 1;
        const size_t size = plat::Utf16ToCp932Lossy(text.substr(units, length)).size();
        // A character that would pass the limit is left out whole: after 7 single-byte letters, a
        // double-byte one would make 9 of 8 bytes, so 7 are kept.
        if (taken + size > bytes) break;
        taken += size;
        units += length;
    }
    return std::u16string(text.substr(0, units));
}

std::u16string ShortenedLinkName(std::u16string_view path, int32_t width) {
    const std::u16string text(path);
    if (text.empty() || GetTextPixelWidth(text) <= width) return text;
    CMacroValue parts;
    CallProcedure(u"SplitPath", &parts, CMacroArgSpec().SetWide(text.c_str()));
    // A DRIVE of "C:" and a FILE of "a.txt" give "C:\...\a.txt". A part missing from the answer
    // counts as empty.
    const std::u16string shortened = PathPart(parts, u"DRIVE") + u"\\...\\" + PathPart(parts, u"FILE");
    return FitToWidth(shortened, width);
}

std::u16string ShortenedLinkItem(std::u16string_view item, int32_t width) {
    const std::u16string text(item);
    if (text.empty() || GetTextPixelWidth(text) <= width) return text;
    return FitToWidth(LeadingBytes(text, kItemBytes) + u"...", width);
}

void LinkShortenedNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, ShortenedLinkName(TextArgument(args, 0), LongArgumentAt(args, 1)));
}

void LinkShortenedItemProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, ShortenedLinkItem(TextArgument(args, 0), LongArgumentAt(args, 1)));
}

}  // namespace klib
