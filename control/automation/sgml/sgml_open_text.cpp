// The SGML callback object's slots on the body text and its character records (see
// sgml_open.h). Every position and count is checked against the body first; the end unit is
// read but never changed, and appending means inserting before it.

#include <new>
#include <vector>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Bits of the flag word that SetCharFonts sets.
constexpr uint32_t kFontClassBits = (1u << 26) | (1u << 28) | (1u << 31);
// This bit and the next are inverted: SetCharFonts sets them when the matching flag of the font
// pair is 0 and leaves them clear otherwise.
constexpr uint32_t kFlagAClear = 1u << 27;
constexpr uint32_t kFlagBClear = 1u << 29;

// n copies of one record; empty when memory runs out.
std::vector<CTextAttrRecord> Repeated(const CTextAttrRecord& record, int32_t n) {
    // The count must not be negative: the cast would turn it into a huge size, and the vector
    // would throw std::length_error, which is not caught here. Callers therefore run their range
    // check first. A count of 0 also gives an empty result, which they report as kNotDone.
    try {
        return std::vector<CTextAttrRecord>(static_cast<size_t>(n), record);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Lets a slot report a count without testing whether the library asked for one.
void WriteCount(int32_t* count, int32_t value) {
    if (count != nullptr) *count = value;
}

}  // namespace

int32_t CSGMLOpen::ResetAllCharAttrs() {
    CSgmlBody body(*this);
    if (body.Store() == nullptr) return kDone;
    // A single record written unit by unit spares an array as long as the text, and a unit the
    // store refuses does not stop the rest.
    const CTextAttrRecord blank = SgmlRecordOrDefault(nullptr);
    for (int32_t i = 0; i < body.Store()->GetCount(); ++i) static_cast<void>(body.Store()->SetCharAttrs(i, 1, &blank));
    return kDone;
}

// A short read still counts as done, so the caller must go by the count. When the arguments are
// refused, the count keeps its old value, unlike in GetCharsAndAttrs.
int32_t CSGMLOpen::GetChars(int32_t pos, int32_t n, char16_t* buffer, int32_t* count) {
    CSgmlBody body(*this);
    if (buffer == nullptr || !body.IsReadRange(pos, n)) return kRefused;
    const int32_t read = body.Store()->GetChars(pos, n, buffer);
    WriteCount(count, read);
    return read > 0 ? kDone : kRefused;
}

int32_t CSGMLOpen::GetCharAttrs(int32_t pos, int32_t n, plat::SgmlCharRecord* records, int32_t* count) {
    // The null text selects the records-only read, so both slots share one set of checks and one
    // conversion.
    return GetCharsAndAttrs(pos, n, nullptr, records, count);
}

int32_t CSGMLOpen::GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* text, plat::SgmlCharRecord* records,
                                    int32_t* count) {
    // Cleared before any check, so that each failure below leaves the count at 0.
    WriteCount(count, 0);
    CSgmlBody body(*this);
    if (records == nullptr || !body.IsReadRange(pos, n)) return kRefused;
    // The store fills its own record type, so the read goes through a temporary array and is
    // converted afterwards.
    std::vector<CTextAttrRecord> read;
    try {
        read.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    const int32_t got = text != nullptr ? body.Store()->GetCharsAndAttrs(pos, n, text, read.data())
                                        : body.Store()->GetCharAttrs(pos, n, read.data());
    if (got < 1) return kRefused;
    // Only the records really read are converted; after a short read the rest of the caller's
    // array is untouched.
    for (int32_t i = 0; i < got; ++i) ToSgmlRecord(read[static_cast<size_t>(i)], records[i]);
    WriteCount(count, got);
    return kDone;
}

int32_t CSGMLOpen::InsertWithAttr(int32_t pos, int32_t n, const char16_t* text, const plat::SgmlCharRecord* record) {
    CSgmlBody body(*this);
    if (text == nullptr || record == nullptr || !body.IsInsertRange(pos, n)) return kRefused;
    // The store takes one record per unit, so three units need three copies of the library's
    // record.
    const std::vector<CTextAttrRecord> records = Repeated(FromSgmlRecord(*record), n);
    if (records.empty()) return kNotDone;
    return body.Store()->InsertCharsWithAttrs(pos, n, text, records.data()) == n ? kDone : kRefused;
}

int32_t CSGMLOpen::AppendChars(int32_t n, const char16_t* text) {
    CSgmlBody body(*this);
    // The append slots answer kNotDone for a bad range or a short insert, where InsertWithAttr
    // answers kRefused.
    if (text == nullptr || !body.IsInsertRange(body.Length(), n)) return kNotDone;
    return body.Store()->InsertChars(body.Length(), n, text) == n ? kDone : kNotDone;
}

int32_t CSGMLOpen::AppendWithAttr(int32_t n, const char16_t* text, const plat::SgmlCharRecord* record) {
    CSgmlBody body(*this);
    if (text == nullptr || record == nullptr || !body.IsInsertRange(body.Length(), n)) return kNotDone;
    const std::vector<CTextAttrRecord> records = Repeated(FromSgmlRecord(*record), n);
    if (records.empty()) return kNotDone;
    return body.Store()->InsertCharsWithAttrs(body.Length(), n, text, records.data()) == n ? kDone : kNotDone;
}

int32_t CSGMLOpen::DeleteChars(int32_t pos, int32_t n) {
    CSgmlBody body(*this);
    if (!body.IsChangeRange(pos, n)) return kRefused;
    const int32_t deleted = body.Store()->DeleteChars(pos, n);
    // Done before the result is looked at, since a partial delete shortens the text too.
    body.KeepCaretInside();
    return deleted == n ? kDone : kRefused;
}

// Also the first step of SetCharFonts and SetCharsWithAttr when they are asked to reset; they hand
// its failure code on unchanged, so kRefused can come out of them as well.
int32_t CSGMLOpen::ResetCharAttrs(int32_t pos, int32_t n) {
    CSgmlBody body(*this);
    if (!body.IsChangeRange(pos, n)) return kRefused;
    const std::vector<CTextAttrRecord> records = Repeated(SgmlRecordOrDefault(nullptr), n);
    if (records.empty()) return kNotDone;
    return body.Store()->SetCharAttrs(pos, n, records.data()) == n ? kDone : kRefused;
}

int32_t CSGMLOpen::SetChars(int32_t pos, int32_t n, const char16_t* text) {
    CSgmlBody body(*this);
    if (text == nullptr || !body.IsChangeRange(pos, n)) return kNotDone;
    return body.Store()->SetChars(pos, n, text) == n ? kDone : kNotDone;
}

int32_t CSGMLOpen::SetCharFonts(int32_t pos, int32_t n, const plat::SgmlCharRecord* record,
                                const plat::SgmlFontPair* fonts, int32_t resetFirst) {
    CSgmlBody body(*this);
    if (record == nullptr || fonts == nullptr || !body.IsChangeRange(pos, n)) return kNotDone;
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records = Repeated(FromSgmlRecord(*record), n);
    try {
        units.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    // The units are needed to choose a font for each one. Reading them before the reset means that
    // a failure here leaves the attributes as they were.
    if (records.empty() || body.Store()->GetChars(pos, n, units.data()) != n) return kNotDone;
    if (resetFirst != 0) {
        const int32_t reset = ResetCharAttrs(pos, n);
        if (reset != kDone) return reset;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        // The choice is made per UTF-16 unit: 0x41 takes the narrow font, 0xE9 and 0x3042 the wide
        // one. Both halves of a surrogate pair lie above 0x7F, so a pair is never split between
        // fonts.
        const bool wide = units[i] > 0x7F;
        CTextAttrRecord& r = records[i];
        r.Font = wide ? fonts->wideFont : fonts->narrowFont;
        const int32_t flagA = wide ? fonts->wideFlagA : fonts->narrowFlagA;
        const int32_t flagB = wide ? fonts->wideFlagB : fonts->narrowFlagB;
        // Both inverted bits are dropped first, so nothing the library's record held there
        // survives. With flag A at 0 and flag B at 1, bits 26, 27, 28 and 31 end up set and bit 29
        // clear.
        r.Flags = (r.Flags & ~(kFlagAClear | kFlagBClear)) | kFontClassBits;
        if (flagA == 0) r.Flags |= kFlagAClear;
        if (flagB == 0) r.Flags |= kFlagBClear;
    }
    return body.Store()->SetCharAttrs(pos, n, records.data()) == n ? kDone : kNotDone;
}

int32_t CSGMLOpen::SetCharsWithAttr(int32_t pos, int32_t n, const char16_t* text, const plat::SgmlCharRecord* record,
                                    int32_t resetFirst) {
    CSgmlBody body(*this);
    if (text == nullptr || record == nullptr || !body.IsChangeRange(pos, n)) return kNotDone;
    // Built before the reset, so that running out of memory here leaves the text and its
    // attributes alone.
    const std::vector<CTextAttrRecord> records = Repeated(FromSgmlRecord(*record), n);
    if (records.empty()) return kNotDone;
    if (resetFirst != 0) {
        const int32_t reset = ResetCharAttrs(pos, n);
        if (reset != kDone) return reset;
    }
    // Text and records go in with one call. If it falls short after a reset, the reset is not
    // undone.
    return body.Store()->SetCharsAndAttrs(pos, n, text, records.data()) == n ? kDone : kNotDone;
}

}  // namespace vlk
