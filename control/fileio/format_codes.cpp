/*
 * Translates between the numberings used for file formats: public codes, internal save and load
 * codes, converter names and format families, and gives the file extensions that belong to a code.
 * Everything is looked up in constant tables, and the functions keep no state between calls.
 * Public codes go through one table shared by saving, loading and naming, so a change to a row
 * affects all three. CodeToFamily drops the difference between document and template, and
 * FamilyToCode restores it from the load flags.
 */
#include "control/fileio/format_codes.h"

#include <array>
#include <utility>

#include "control/fileio/file_results.h"
#include "control/fileio/path_extension.h"

namespace vlk {

namespace {

namespace fc = format_code;
namespace ff = format_family;
namespace cn = converter_name;

// One public code with its separate meanings for saving, loading and naming. A direction that has
// no format holds kNoFormat.
struct PublicCodeRow {
    int32_t publicCode;
    std::u16string_view converterName;  // empty: none
    bool detectable;                    // the name becomes "Auto" when the caller detects
    // Can differ from loadCode: public code 60 saves as kVersion6 but loads as kNoFormat, and 8
    // loads as 0 but saves as kNoFormat.
    int32_t saveCode;
    int32_t loadCode;
};

// The first match wins, so a public code must appear only once. Codes 0, 1 and 8 all load as 0,
// while 0 and 1 save as document and template.
constexpr PublicCodeRow kPublicCodes[] = {
    {0, cn::kVersion8, true, fc::kVersion8, 0},
    {1, cn::kVersion8Template, true, fc::kVersion8Template, 0},
    {4, u"", false, fc::kNoHandler19, fc::kNoFormat},
    {8, cn::kVersion8, true, fc::kNoFormat, 0},
    {9, u"", false, fc::kNoFormat, fc::kNoHandler52},
    {10, cn::kText, false, fc::kText, fc::kNoFormat},
    {11, cn::kLinkText1, false, fc::kLinkText1, fc::kLinkText1},
    {12, cn::kLinkText2, false, fc::kLinkText2, fc::kLinkText2},
    {13, cn::kFootnoteText, false, fc::kFootnoteText, fc::kNoFormat},
    {14, u"", false, fc::kNoHandler20, fc::kNoFormat},
    {30, cn::kVersion3, false, fc::kVersion3, fc::kNoFormat},
    {32, u"", false, fc::kNoHandler32, fc::kNoHandler32},
    {40, cn::kVersion4, false, fc::kVersion4, fc::kNoFormat},
    {50, cn::kVersion5, false, fc::kVersion5, fc::kNoFormat},
    {51, cn::kVersion5Template, false, fc::kVersion5Template, fc::kNoFormat},
    {60, cn::kVersion6, false, fc::kVersion6, fc::kNoFormat},
    {61, cn::kVersion6Template, false, fc::kVersion6Template, fc::kNoFormat},
    {70, cn::kVersion7, false, fc::kVersion7, fc::kNoFormat},
    {71, cn::kVersion7Template, false, fc::kVersion7Template, fc::kNoFormat},
    {fc::kByConverterName, u"", false, fc::kByConverterName, fc::kByConverterName},
    {101, cn::kSgml, false, fc::kSgml, fc::kSgml},
    {102, cn::kRtf, false, fc::kRtf, fc::kRtf},
};

// The pointer refers to the constant table and stays valid; null means the code has no row, which
// callers must handle.
const PublicCodeRow* FindPublicCode(int32_t publicCode) {
    for (const PublicCodeRow& row : kPublicCodes) {
        if (row.publicCode == publicCode) return &row;
    }
    return nullptr;
}

// A code without a row keeps itself from 100 on (external converters) and has no handler
// below.
int32_t UnlistedPublicCode(int32_t publicCode) {
    // For example 250 stays 250, while 5 becomes kNoFormat.
    return publicCode >= fc::kFirstExternal ? publicCode : fc::kNoFormat;
}

// Document and template codes of a version share a family, and versions 7 and 8 share one too, so
// the way back needs more than the family. A code left out here, such as kHtml, makes CodeToFamily
// fail.
constexpr std::pair<int32_t, int32_t> kCodeFamilies[] = {
    {fc::kVersion3, ff::kVersion3},
    {fc::kVersion4, ff::kVersion4},
    {fc::kVersion5, ff::kVersion5},
    {fc::kVersion5Template, ff::kVersion5},
    {fc::kVersion6, ff::kVersion6},
    {fc::kVersion6Template, ff::kVersion6},
    {fc::kVersion7, ff::kVersions7And8},
    {fc::kVersion8, ff::kVersions7And8},
    {fc::kVersion7Template, ff::kVersions7And8},
    {fc::kVersion8Template, ff::kVersions7And8},
    {fc::kLinkText1, ff::kForeign},
    {fc::kLinkText2, ff::kForeign},
    {fc::kText, ff::kForeign},
    {fc::kFootnoteText, ff::kForeign},
    {fc::kUnicodeText, ff::kForeign},
    {fc::kNoHandler32, ff::kForeign},
    {fc::kSgml, ff::kForeign},
    {fc::kRtf, ff::kForeign},
};

constexpr int32_t kFamilyOfNoFormat = 99;  // a family value that FamilyToCode takes as foreign

// Family to code: the document code and the template code.
struct FamilyCodes {
    int32_t family;
    int32_t document;
    int32_t templateCode;
};

// Foreign formats and versions 3 and 4 have no template code of their own, so both columns hold
// the same code. kVersions7And8 is left out because one row could not tell its two versions apart.
constexpr FamilyCodes kFamilyCodes[] = {
    {ff::kForeign, fc::kText, fc::kText},
    {kFamilyOfNoFormat, fc::kText, fc::kText},
    {ff::kVersion3, fc::kVersion3, fc::kVersion3},
    {ff::kVersion4, fc::kVersion4, fc::kVersion4},
    {ff::kVersion5, fc::kVersion5, fc::kVersion5Template},
    {ff::kVersion6, fc::kVersion6, fc::kVersion6Template},
};

// Family 5 holds two versions; the current code tells which.
constexpr FamilyCodes kVersions7And8Codes[] = {
    {ff::kVersions7And8, fc::kVersion7, fc::kVersion7Template},
    {ff::kVersions7And8, fc::kVersion8, fc::kVersion8Template},
};

// Extensions are stored without the dot. A code that is not listed, such as kVersion3 or kSgml,
// gets an empty view from GetBackupExtension.
constexpr std::pair<int32_t, std::u16string_view> kBackupExtensions[] = {
    {fc::kVersion4, u"$SW"},          {fc::kVersion5, u"$AW"},
    {fc::kVersion6, u"$BW"},          {fc::kVersion7, u"$FW"},
    {fc::kVersion8, u"$KD"},          {fc::kVersion5Template, u"$KW"},
    {fc::kVersion6Template, u"$UW"},  {fc::kVersion7Template, u"$VW"},
    {fc::kVersion8Template, u"$KT"},  {fc::kLinkText1, u"BAK"},
    {fc::kLinkText2, u"BAK"},         {fc::kText, u"BAK"},
    {fc::kUnicodeText, u"BAK"},       {fc::kWordThroughRtf, u"BAK"},
    {fc::kHtml, u"BAK"},              {fc::kRtf, u"$TF"},
};

// These arrays need static lifetime, since NativeSaveExtensions returns spans that point into
// them.
constexpr std::array<std::u16string_view, 2> kVersion7And8Documents = {u"QFW", u"QKD"};
constexpr std::array<std::u16string_view, 2> kVersion7And8Templates = {u"QVW", u"QKT"};
constexpr std::array<std::u16string_view, 1> kVersion6Documents = {u"QBW"};
constexpr std::array<std::u16string_view, 1> kVersion6Templates = {u"QUW"};
constexpr std::array<std::u16string_view, 1> kVersion5Documents = {u"QAW"};
constexpr std::array<std::u16string_view, 1> kVersion5Templates = {u"QKW"};

}  // namespace

// Rewrites the record in place, from a public code to a converter name. With detect set, code 8
// gives kAuto, but code 60 still gives kVersion6, because its row is not detectable.
uint16_t MakeConverterName(ConverterNameRecord& record, bool detect) {
    // The record already goes by name, so the name it holds is kept. This also makes a second call
    // on the same record harmless.
    if (record.code == fc::kByConverterName) return file_result::kOk;
    const PublicCodeRow* row = FindPublicCode(record.code);
    if (row == nullptr || row->converterName.empty()) {
        // On failure the name is emptied, so that no stale one is used, but the code keeps its
        // value.
        record.name.clear();
        return file_result::kNotSupported;
    }
    record.name = detect && row->detectable ? cn::kAuto : row->converterName;
    record.code = fc::kByConverterName;
    return file_result::kOk;
}

// Public code 10 gives kText and 4 gives kNoHandler19; a code without a row goes through
// UnlistedPublicCode.
int32_t MapSaveCode(int32_t publicCode) {
    const PublicCodeRow* row = FindPublicCode(publicCode);
    return row != nullptr ? row->saveCode : UnlistedPublicCode(publicCode);
}

int32_t NormalizeLoadCode(int32_t publicCode) {
    const PublicCodeRow* row = FindPublicCode(publicCode);
    return row != nullptr ? row->loadCode : UnlistedPublicCode(publicCode);
}

bool IsRegisteredConverterCode(int32_t code) {
    // SGML, RTF and HTML are excluded by name, so they do not count as registered converters even
    // when their codes reach kFirstExternal.
    return code >= fc::kFirstExternal && code != fc::kSgml && code != fc::kRtf && code != fc::kHtml;
}

// family is written only on a match; after kNotSupported it still holds the caller's value.
uint16_t CodeToFamily(int32_t code, int32_t& family) {
    for (const auto& [listed, listedFamily] : kCodeFamilies) {
        if (listed == code) {
            family = listedFamily;
            return file_result::kOk;
        }
    }
    return file_result::kNotSupported;
}

// code is both input and output. For kVersions7And8 it must arrive holding one of the four codes
// of those versions; for the other families its old value is ignored. On kNotSupported it is
// unchanged.
uint16_t FamilyToCode(int32_t family, uint32_t loadFlags, int32_t& code) {
    const bool isTemplate = (loadFlags & kLoadFlagTemplate) != 0;
    // Overwrites code, which the loop below compares against, so each use returns at once.
    const auto pick = [&](const FamilyCodes& codes) {
        code = isTemplate ? codes.templateCode : codes.document;
        return file_result::kOk;
    };
    if (family == ff::kVersions7And8) {
        for (const FamilyCodes& codes : kVersions7And8Codes) {
            // Either code of a pair selects the version, and the flag alone decides the form:
            // kVersion8Template without the template flag becomes kVersion8, and kVersion7 with it
            // becomes kVersion7Template.
            if (code == codes.document || code == codes.templateCode) return pick(codes);
        }
        return file_result::kNotSupported;
    }
    for (const FamilyCodes& codes : kFamilyCodes) {
        if (codes.family == family) return pick(codes);
    }
    return file_result::kNotSupported;
}

std::u16string_view GetBackupExtension(int32_t code) {
    for (const auto& [listed, extension] : kBackupExtensions) {
        if (listed == code) return extension;
    }
    return {};
}

// Versions 7 and 8 share their lists, so each accepts the other's extension. Codes without a
// native extension get an empty span.
std::span<const std::u16string_view> NativeSaveExtensions(int32_t code) {
    switch (code) {
        case fc::kVersion7:
        case fc::kVersion8: return kVersion7And8Documents;
        case fc::kVersion7Template:
        case fc::kVersion8Template: return kVersion7And8Templates;
        case fc::kVersion6: return kVersion6Documents;
        case fc::kVersion6Template: return kVersion6Templates;
        case fc::kVersion5: return kVersion5Documents;
        case fc::kVersion5Template: return kVersion5Templates;
        default: return {};
    }
}

// False for every name when the code has no native extensions, as with kText, so false does not by
// itself mean a wrong extension. For kVersion7 a name ending in either QFW or QKD is accepted.
bool AcceptsSaveExtension(int32_t code, std::u16string_view targetName) {
    for (std::u16string_view extension : NativeSaveExtensions(code)) {
        if (HasExtension(targetName, extension)) return true;
    }
    return false;
}

}  // namespace vlk
