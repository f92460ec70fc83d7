/*
 * Maps type names to numeric codes and back through fixed tables, and applies the file-name rules
 * that depend on them: finding the extension, spotting backups, trimming the end and checking the
 * older short-name form. The plain functions keep no state and do not touch the file system. The
 * macro procedures at the end only unpack arguments, call them and store the answer.
 */
#include "library/file/save_types.h"

#include <algorithm>
#include <array>

#include "library/file/macro_value_reading.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

// The names view string literals, so a view handed out by TypeNameFromCode stays valid as long as
// the program runs.
struct TypeRow {
    std::u16string_view name;
    int32_t code;
};

// The order matters: a code with several names answers with its first.
constexpr std::array<TypeRow, 22> kTypeNames{{
    {u"KeltoV8.0", 0},
    {u"KeltoV8.0Template", 1},
    {u"Text", 10},
    {u"KeltoLink1", 11},
    {u"KeltoLink2", 12},
    {u"KeltoFootnote", 13},
    {u"RTFV1.0", 15},
    {u"HTML", 16},
    {u"UnicodeText", 32768},
    {u"MSWordRTF", 20},
    {u"MSWordV6.0", 20},
    {u"MSWordV5.0", 20},
    {u"KeltoV7.0", 70},
    {u"KeltoV7.0Template", 71},
    {u"KeltoV6.0", 60},
    {u"KeltoV6.0Template", 61},
    {u"KeltoV5.0", 50},
    {u"KeltoV5.0Template", 51},
    {u"KeltoV4.0", 40},
    {u"KeltoV3.0", 30},
    {u"QAM", 4},
    {u"MTX", 14},
}};

// A numbering of its own: 0 is "Auto" here but "KeltoV8.0" in the table above, so a load code must
// not be turned into a name with TypeNameFromCode.
constexpr std::array<TypeRow, 4> kLoadTypes{{
    {u"Auto", 0},
    {u"Text", 10},
    {u"KeltoLink1", 11},
    {u"KeltoLink2", 12},
}};

// The match is exact, letter case included; null means no such row.
template <size_t N>
const TypeRow* RowNamed(const std::array<TypeRow, N>& table, std::u16string_view name) {
    const auto row = std::find_if(table.begin(), table.end(), [&](const TypeRow& r) { return r.name == name; });
    return row == table.end() ? nullptr : &*row;
}

// The first row wins, so 20 answers with "MSWordRTF" and the two names after it are reached only
// by name.
template <size_t N>
const TypeRow* RowWithCode(const std::array<TypeRow, N>& table, int32_t code) {
    const auto row = std::find_if(table.begin(), table.end(), [&](const TypeRow& r) { return r.code == code; });
    return row == table.end() ? nullptr : &*row;
}

constexpr char16_t kFullWidthSpace = u'\u3000';

bool IsForbiddenBeforeVersion6(char16_t c) {
    return c == u' ' || c == kFullWidthSpace || c == u'+' || c == u',' || c == u';' || c == u'=' || c == u'[' ||
           c == u']';
}

}  // namespace

// No row uses -1, so it can stand for an unknown name.
int32_t TypeCodeFromName(std::u16string_view name) {
    const TypeRow* row = RowNamed(kTypeNames, name);
    return row ? row->code : -1;
}

std::u16string_view TypeNameFromCode(int32_t code) {
    const TypeRow* row = RowWithCode(kTypeNames, code);
    return row ? row->name : std::u16string_view();
}

int32_t LoadTypeFromName(std::u16string_view name) {
    const TypeRow* row = RowNamed(kLoadTypes, name);
    return row ? row->code : -1;
}

// These are the codes of the "KeltoV" rows of kTypeNames, templates included; a new row of that
// kind has to be added here as well.
bool IsNativeType(int32_t code) {
    return code == 0 || code == 1 || code == 30 || code == 40 || code == 50 || code == 51 || code == 60 || code == 61 ||
           code == 70 || code == 71;
}

bool IsTextLikeType(int32_t code) { return (code >= 10 && code <= 13) || code == type_code::kHtml; }

std::u16string FileExtension(std::u16string_view path) {
    const size_t period = path.rfind(u'.');
    if (period == std::u16string_view::npos) return {};
    // A closing period answers "." so that callers can tell "report." from "report", which answers
    // the empty text.
    if (period + 1 == path.size()) return u".";
    return std::u16string(path.substr(period + 1));
}

bool IsBackupFileName(std::u16string_view path) {
    const std::u16string extension = FileExtension(path);
    if (extension.empty()) return false;
    // Both "plan.$xw" and "plan.BAK" count as backups.
    return extension.front() == u'$' || plat::EqualsNoCaseAscii<char16_t>(extension, u"bak");
}

bool CutLastPeriodAndSpace(std::u16string& name, int32_t code) {
    const size_t original = name.size();
    // Types 10 to 13 keep their closing periods and lose only spaces; HTML is not among them,
    // though IsTextLikeType includes it.
    if (code < 10 || code > 13) {
        const size_t kept = name.find_last_not_of(u'.');
        name.resize(kept == std::u16string::npos ? 0 : kept + 1);
    }
    // Spaces go after the periods, so for code 0 "report .." becomes "report " and then "report".
    // A name of nothing but periods or spaces ends up empty.
    const size_t kept = name.find_last_not_of(std::u16string_view(u" \u3000"));
    name.resize(kept == std::u16string::npos ? 0 : kept + 1);
    return name.size() != original;
}

int32_t CheckBeforeVersion6(std::u16string_view name) {
    // Characters are tested before length, so a long name with a comma answers -4, not -5.
    if (std::any_of(name.begin(), name.end(), IsForbiddenBeforeVersion6)) return -4;
    // An eight-plus-three name: at most eight characters before the one period, at most three
    // after it.
    const size_t period = name.find(u'.');
    if (period == std::u16string_view::npos) return name.size() <= 8 ? 0 : -5;
    // The period may stand at index 8 at most: "ABCDEFGH.TXT" has 8 + 1 = 9 and 12 units in all,
    // and answers 0.
    if (period + 1 > 9) return -5;
    if (name.find(u'.', period + 1) != std::u16string_view::npos) return -5;
    return name.size() <= period + 1 + 3 ? 0 : -5;
}

void ConvertMacroNameToType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(TypeCodeFromName(TextOf(*args.GetItem(0))));
}

void ConvertTypeToMacroName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, TypeNameFromCode(Dereferenced(*args.GetItem(0)).ToLong()));
}

void FilerCutLastPeriodAndSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::u16string name = TextOf(*args.GetItem(0));
    const bool cut = CutLastPeriodAndSpace(name, TypeCodeOf(*args.GetItem(1)));
    // The shortened name goes back through the caller's reference; the result only tells whether
    // anything was cut.
    SetTextValue(Dereferenced(*args.GetItemAt(0)), name);
    result.SetBool(cut);
}

void FilerCheckBeforeVersion6(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(CheckBeforeVersion6(TextOf(*args.GetItem(0))));
}

void FilerGetExtension(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, FileExtension(TextOf(*args.GetItem(0))));
}

}  // namespace klib
