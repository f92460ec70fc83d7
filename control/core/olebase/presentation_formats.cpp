/*
 * Picks the presentation format for an object's class from what the registry says about it.
 * ChooseFormat first asks whether the class is marked as OLE 1: such a class is looked up by its
 * ProgID's list of requested formats, another by its GetSet entries. When neither path names a
 * format known here, a metafile picture is chosen, and CSnapShotStore turns the choice into a full
 * description.
 */
#include "control/core/olebase/presentation_formats.h"

#include "control/core/olebase/snapshot_store.h"
#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/registry/registry.h"
#include "platform/util/ascii_case.h"

namespace vlk {

namespace {

constexpr size_t kMaxRequestLength = 256;
// The bit of an entry's direction field that says data can be got from the object.
constexpr uint32_t kGetDirection = 1;

std::u16string ClassKey(const plat::CLSID& clsid) {
    const std::string braced = clsid.ToString();
    // The text form of a class id is plain ASCII, so each char widens to the same UTF-16 unit.
    return u"CLSID\\" + std::u16string(braced.begin(), braced.end());
}

// Reads the key's unnamed value. A missing key and a value that is not a string both give an empty
// text, so callers cannot tell them apart.
std::u16string DefaultString(std::u16string_view path) {
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::ClassesRoot, path, u"", value) != plat::RegStatus::Success) {
        return {};
    }
    const std::u16string* text = value.AsString();
    return text != nullptr ? *text : std::u16string();
}

// A number of decimal digits; 0 for anything else or a value beyond 16 bits.
uint32_t Number(std::u16string_view text) {
    // Five digits reach at most 99999, so the sum cannot overflow; 65536 to 99999 are refused at
    // the end.
    if (text.empty() || text.size() > 5) return 0;
    uint32_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return 0;
        value = value * 10 + static_cast<uint32_t>(c - u'0');
    }
    return value <= 0xFFFF ? value : 0;
}

}  // namespace

CPresentationFormats::CPresentationFormats()
    : snapShot_(plat::RegisterClipboardFormat(u"VLSnapShot")), snapShot32_(plat::RegisterClipboardFormat(u"VLSnapShot32")) {}

bool CPresentationFormats::IsOle2Class(const plat::CLSID& clsid) {
    // Only an Ole1Class key that opens marks the older kind, so a class unknown to the registry
    // counts as OLE 2.
    return plat::CurrentRegistry().OpenKey(plat::RegistryRoot::ClassesRoot, ClassKey(clsid) + u"\\Ole1Class") !=
           plat::RegStatus::Success;
}

bool IsOle1Class(const plat::CLSID& clsid) { return !CPresentationFormats::IsOle2Class(clsid); }

std::vector<std::u16string> CPresentationFormats::Tokens(std::u16string_view list) {
    std::vector<std::u16string> tokens(1);
    for (const char16_t c : list) {
        if (c == u',') {
            // A comma starts a new token only after a filled one, so empty items vanish; spaces
            // are dropped even inside a name. The list ",, a b," gives the one token "ab".
            if (!tokens.back().empty()) tokens.emplace_back();
        } else if (c != u' ') {
            tokens.back().push_back(c);
        }
    }
    if (tokens.back().empty()) tokens.pop_back();
    return tokens;
}

uint32_t CPresentationFormats::FormatFromName(std::u16string_view name) const {
    const std::pair<std::u16string_view, uint32_t> names[] = {
        {u"CF_ENHMETAFILE", plat::CF_ENHMETAFILE}, {u"CF_METAFILEPICT", plat::CF_METAFILEPICT}, {u"CF_DIB", plat::CF_DIB},
        {u"CF_BITMAP", plat::CF_BITMAP},           {u"VLSnapShot", snapShot_},                 {u"VLSnapShot32", snapShot32_}};
    for (const auto& [known, format] : names) {
        if (plat::EqualsNoCaseAscii(name, known)) return format;
    }
    return 0;
}

uint32_t CPresentationFormats::FirstRegisteredFormat(const plat::CLSID& clsid) const {
    const std::u16string entries = ClassKey(clsid) + u"\\DataFormats\\GetSet";
    std::u16string name;
    for (uint32_t index = 0;
         plat::CurrentRegistry().EnumKey(plat::RegistryRoot::ClassesRoot, entries, index, name) == plat::RegStatus::Success; ++index) {
        // "format,aspect,medium,direction"
        const std::u16string entry = DefaultString(entries + u"\\" + name);
        std::vector<std::u16string> fields;
        // Unlike Tokens, this split keeps empty fields, because a field's position gives its
        // meaning.
        fields.emplace_back();
        for (const char16_t c : entry) {
            if (c == u',') {
                fields.emplace_back();
            } else if (c != u' ') {
                fields.back().push_back(c);
            }
        }
        // Direction 3 has the get bit and passes; 2, or text that is not a number, is skipped.
        if (fields.size() != 4 || (Number(fields[3]) & kGetDirection) == 0) continue;
        uint32_t format = Number(fields[0]);
        // A field that Number does not accept is taken as a format's name and registered to get
        // its id.
        if (format == 0 && !fields[0].empty()) format = plat::RegisterClipboardFormat(fields[0]);
        // Another format does not end the search; the next entry is tried.
        if (format == plat::CF_BITMAP || format == plat::CF_METAFILEPICT || format == plat::CF_DIB || format == snapShot_ ||
            format == snapShot32_) {
            return format;
        }
    }
    return 0;
}

uint32_t CPresentationFormats::Ole1RequestedFormat(const plat::CLSID& clsid) const {
    const std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
    if (progId.empty()) return 0;
    std::u16string request = DefaultString(progId + u"\\protocol\\StdFileEditing\\RequestDataFormats");
    // Cut before splitting, so a name broken at the limit is compared in its shortened form.
    if (request.size() > kMaxRequestLength) request.resize(kMaxRequestLength);
    for (const std::u16string& token : Tokens(request)) {
        const uint32_t format = FormatFromName(token);
        // The first known name in the list wins, and a request for a DIB is answered as a bitmap.
        if (format != 0) return format == plat::CF_DIB ? plat::CF_BITMAP : format;
    }
    return 0;
}

plat::FormatEtc CPresentationFormats::ChooseFormat(const plat::CLSID& clsid) const {
    uint32_t format = IsOle2Class(clsid) ? FirstRegisteredFormat(clsid) : Ole1RequestedFormat(clsid);
    if (format == 0) format = plat::CF_METAFILEPICT;
    return CSnapShotStore().DescriptionOf(format);
}

}  // namespace vlk
