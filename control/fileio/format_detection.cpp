/*
 * Turns the class information of an opened storage into the internal format code and family for a
 * load or a save, and builds the same kind of information for a save target from its converter
 * name. "VL Kelto" files go by their version word through one table for loads and one for saves;
 * other classes are matched by exact name and reported as family 0. A refusal carries a file
 * result with code and family -1. Nothing is remembered between calls, so an answer rests on the
 * arguments and, for a version-3 load without its companion files, on the asker's reply.
 */
#include "control/fileio/format_detection.h"

#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace dc = format_code;
namespace df = format_family;
namespace cn = converter_name;

// A detected code with its family; foreign formats are all family 0.
struct ClassCode {
    std::u16string_view className;
    int32_t code;
};

// HTML has no row because DetectLoadFormat settles it before the table is searched. A class
// without a row, such as "MS Word", ends as kUnhandledClass.
constexpr ClassCode kLoadClasses[] = {
    {file_class::kText, dc::kText},
    {file_class::kUnicodeText, dc::kUnicodeText},
    {file_class::kLinkText1, dc::kLinkText1},
    {file_class::kLinkText2, dc::kLinkText2},
    {file_class::kRtf, dc::kRtf},
    {file_class::kSgml, dc::kSgml},
    {file_class::kOrvin, dc::kText},
};

// The classes of a save compared after "VL Kelto", "Text" and "RTF", in this order.
constexpr ClassCode kSaveClasses[] = {
    {file_class::kUnicodeText, dc::kUnicodeText},
    {file_class::kLinkText1, dc::kLinkText1},
    {file_class::kLinkText2, dc::kLinkText2},
    {file_class::kWordRtf, dc::kWordThroughRtf},
    {file_class::kHtml, dc::kHtml},
    {file_class::kSgml, dc::kSgml},
    {file_class::kFootnoteText, dc::kFootnoteText},
    {file_class::kWord, dc::kWordThroughRtf},
};

// A "VL Kelto" version: its family, document and template codes, and for a save the converter
// name that writes it (empty: any name).
struct KeltoVersion {
    uint16_t version;
    int32_t family;
    int32_t document;
    int32_t templateCode;
    std::u16string_view converterName;
};

// A load never reads templateCode, so both code columns hold the document code: a version 5
// template is detected as 3, not 8.
constexpr KeltoVersion kKeltoLoadVersions[] = {
    {3, df::kVersion3, dc::kVersion3, dc::kVersion3, {}},
    {4, df::kVersion4, dc::kVersion4, dc::kVersion4, {}},
    {5, df::kVersion5, dc::kVersion5, dc::kVersion5, {}},
    {6, df::kVersion6, dc::kVersion6, dc::kVersion6, {}},
    {7, df::kVersions7And8, dc::kVersion7, dc::kVersion7, {}},
    {8, df::kVersions7And8, dc::kVersion8, dc::kVersion8, {}},
};

// Version 3 has no row, so a save to it is refused. Version 4 has no template code of its own and
// repeats 2 in both columns.
constexpr KeltoVersion kKeltoSaveVersions[] = {
    {4, df::kVersion4, dc::kVersion4, dc::kVersion4, {}},
    {5, df::kVersion5, dc::kVersion5, dc::kVersion5Template, {}},
    {6, df::kVersion6, dc::kVersion6, dc::kVersion6Template, cn::kVersion6},
    {7, df::kVersions7And8, dc::kVersion7, dc::kVersion7Template, cn::kVersion7},
    {8, df::kVersions7And8, dc::kVersion8, dc::kVersion8Template, cn::kVersion8},
};

// The result points into the static table and stays valid; it is null for a version without a row,
// which callers must test before use.
template <size_t N>
const KeltoVersion* FindKeltoVersion(const KeltoVersion (&versions)[N], uint16_t version) {
    for (const KeltoVersion& row : versions) {
        if (row.version == version) return &row;
    }
    return nullptr;
}

DetectedFormat DetectedFormatOf(int32_t code, int32_t family) { return {file_result::kOk, code, family, false}; }
DetectedFormat DetectedForeign(int32_t code) { return DetectedFormatOf(code, df::kForeign); }
DetectedFormat DetectionRefused(uint16_t result) { return {result, dc::kNone, df::kNone, false}; }

bool IsVersion8Element(const FormatInformation& info) {
    return info.elementVersions[0] == kVersion8ElementVersions[0] && info.elementVersions[1] == kVersion8ElementVersions[1];
}

DetectedFormat DetectKeltoLoad(const FormatInformation& info, const LoadDetectionContext& context) {
    const KeltoVersion* row = FindKeltoVersion(kKeltoLoadVersions, info.version);
    if (row == nullptr) return DetectionRefused(file_result::kUnsupportedFormat);
    // Without the companion files the document can only go on as text. An empty asker counts as
    // consent, so version 3 then gives code 18 in family 0; any answer but kOk becomes the result
    // of the refused load.
    if (row->document == dc::kVersion3 && !context.companionFilesPresent) {
        const uint16_t answer = context.ask ? context.ask(load_question::kVersion3FilesMissing) : file_result::kOk;
        return answer == file_result::kOk ? DetectedForeign(dc::kText) : DetectionRefused(answer);
    }
    // The version word alone is not enough for version 8: element versions {1, 0x800} pass, {1,
    // 0x700} are refused. Version 7 shares the family but is not checked this way.
    if (row->document == dc::kVersion8 && !IsVersion8Element(info)) {
        return DetectionRefused(file_result::kUnsupportedFormat);
    }
    return DetectedFormatOf(row->document, row->family);
}

DetectedFormat DetectKeltoSave(const FormatInformation& info, std::u16string_view converterName) {
    const KeltoVersion* row = FindKeltoVersion(kKeltoSaveVersions, info.version);
    if (row == nullptr) return DetectionRefused(file_result::kUnsupportedFormat);
    const bool isTemplate = (info.flags & kClassFlagTemplate) != 0;
    DetectedFormat detected = DetectedFormatOf(isTemplate ? row->templateCode : row->document, row->family);
    // The comparison is with the document name even for a template. Version 7 with the template
    // flag and "KeltoV7.0Template" gives code 10, family 5 and true here, so the handler skips its
    // extension test. Versions 4 and 5 have an empty name in their rows and always give false.
    detected.nameDiffersFromVersion = !row->converterName.empty() && converterName != row->converterName;
    return detected;
}

}  // namespace

DetectedFormat DetectLoadFormat(const FormatInformation& info, const LoadDetectionContext& context) {
    if (info.className == file_class::kKelto) return DetectKeltoLoad(info, context);
    // Only the exact value 1 loads HTML as HTML (105); any other value, such as 0 or 2, loads the
    // page as plain text (18).
    if (info.className == file_class::kHtml) return DetectedForeign(context.htmlAsHtmlWord == 1 ? dc::kHtml : dc::kText);
    for (const ClassCode& row : kLoadClasses) {
        if (info.className == row.className) return DetectedForeign(row.code);
    }
    return DetectionRefused(file_result::kUnhandledClass);
}

DetectedFormat DetectSaveFormat(const FormatInformation& info, std::u16string_view converterName, bool unicodeConversion) {
    if (info.className == file_class::kKelto) return DetectKeltoSave(info, converterName);
    if (info.className == file_class::kText) return DetectedForeign(unicodeConversion ? dc::kUnicodeText : dc::kText);
    if (info.className == file_class::kRtf) {
        // TargetFormatInformation gives "RTFV1.0" and "MSWordV6.0" the same class "RTF", so only
        // the converter name can tell them apart: the first saves as 102, the second as 53.
        return DetectedForeign(converterName == cn::kWord ? dc::kWordThroughRtf : dc::kRtf);
    }
    for (const ClassCode& row : kSaveClasses) {
        if (info.className == row.className) return DetectedForeign(row.code);
    }
    return DetectionRefused(file_result::kUnhandledClass);
}

// The result is meant to go to DetectSaveFormat with the same name. "KeltoV6.0Template" becomes
// version 6 with the template flag, which that function maps to code 9 in family 4. A name found
// here can still be refused there: "KeltoV3.0" gives version 3, which has no save row.
std::optional<FormatInformation> TargetFormatInformation(std::u16string_view converterName) {
    struct Target {
        std::u16string_view converterName;
        std::u16string_view className;
        uint16_t version;  // "VL Kelto" only
        bool isTemplate;
    };
    static constexpr Target kTargets[] = {
        {cn::kVersion8, file_class::kKelto, 8, false},
        {cn::kVersion8Template, file_class::kKelto, 8, true},
        {cn::kVersion7, file_class::kKelto, 7, false},
        {cn::kVersion7Template, file_class::kKelto, 7, true},
        {cn::kVersion6, file_class::kKelto, 6, false},
        {cn::kVersion6Template, file_class::kKelto, 6, true},
        {cn::kVersion5, file_class::kKelto, 5, false},
        {cn::kVersion5Template, file_class::kKelto, 5, true},
        {cn::kVersion4, file_class::kKelto, 4, false},
        {cn::kVersion3, file_class::kKelto, 3, false},
        {cn::kText, file_class::kText, 0, false},
        {cn::kLinkText1, file_class::kLinkText1, 0, false},
        {cn::kLinkText2, file_class::kLinkText2, 0, false},
        {cn::kFootnoteText, file_class::kFootnoteText, 0, false},
        {cn::kSgml, file_class::kSgml, 0, false},
        {cn::kHtml, file_class::kHtml, 0, false},
        {cn::kRtf, file_class::kRtf, 0, false},
        {cn::kWord, file_class::kRtf, 0, false},
    };
    for (const Target& target : kTargets) {
        if (target.converterName != converterName) continue;
        FormatInformation info;
        info.className = target.className;
        if (target.className == file_class::kKelto) {
            // The element versions of a native file: 1, and the version in the high byte.
            info.version = target.version;
            info.flags = target.isTemplate ? kClassFlagTemplate : 0;
            info.elementVersions[0] = 1;
            // For version 8 this gives 0x800, so the pair equals kVersion8ElementVersions, which a
            // load of version 8 insists on.
            info.elementVersions[1] = plat::JoinBytes(0, target.version);
        } else {
            // Only targets other than "VL Kelto" ask for a character-set conversion; native ones
            // keep conversionBits at 0.
            info.conversionBits = kNeedsCodeSetConversion;
        }
        return info;
    }
    return std::nullopt;
}

}  // namespace vlk
