/*
 * Converts lengths between the dialogs' units and supplies the captions, digit counts and number
 * texts that go with them. A conversion goes by way of millimetres through two factor tables, and
 * the unit then decides, together with the kind of value, how many decimals are shown or scaled
 * in. Relative values have no length, so they pass through unconverted. The functions keep no
 * state; only ConvertUnitText calls out to the engine, for its rounding.
 */
#include "library/format/dialogs/dialog_units.h"

#include <cstdio>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

// Factors to and from millimetres of units 0 to 3, as constants (not derived from each other).
constexpr double kToMillimetres[] = {1.0, 25.4, 0.35277777777777775, 0.25};
// Both tables are indexed by unit number, so a new length unit needs an entry at the same place in
// each, and the limit in LengthUnitIndex must move with them.
constexpr double kFromMillimetres[] = {1.0, 0.03937007874015748, 2.8346456692913384, 4.0};

// A unit outside the tables is treated as millimetres, which keeps the index in range.
int32_t LengthUnitIndex(int32_t unit) { return unit >= 0 && unit <= kUnitHa ? unit : kUnitMillimetre; }

std::u16string RelativeCaption(int32_t kind) {
    switch (kind) {
    case 1:
    case 3: return u"%";
    case 2:
    case 4: return u"C";
    case 7: return u"L";
    default: return u"ERR";
    }
}

}  // namespace

double ConvertUnit(int32_t from, double value, int32_t to) {
    if (from == kUnitRelative || to == kUnitRelative || from == to) return value;
    // For example, 1 inch to points is 1 * 25.4 * 2.8346..., which is 72.
    return value * kToMillimetres[LengthUnitIndex(from)] * kFromMillimetres[LengthUnitIndex(to)];
}

// These are the kinds for which RelativeCaption has a caption; the two must agree, or
// NextUnitCaption would offer "ERR" as a unit.
bool HasRelativeValues(int32_t kind) { return (kind >= 1 && kind <= 4) || kind == 7; }

// Kind 6 gets one decimal fewer in millimetres and inches. An answer of -1 means that no digit
// count is defined for the unit and kind.
int32_t UnitDigits(int32_t unit, int32_t kind) {
    switch (unit) {
    case kUnitMillimetre: return kind == 6 ? 0 : 1;
    case kUnitInch: return kind == 6 ? 2 : 3;
    case kUnitPoint:
    case kUnitHa: return 1;
    case kUnitRelative:
        if (kind == 1 || kind == 2 || kind == 7) return 0;
        if (kind == 3 || kind == 4) return 1;
        return -1;
    default: return -1;
    }
}

std::u16string UnitCaption(int32_t unit, int32_t kind) {
    switch (unit) {
    case kUnitMillimetre: return u"mm";
    case kUnitInch: return u"in";
    case kUnitPoint: return u"P";
    case kUnitHa: return u"H";
    case kUnitRelative: return RelativeCaption(kind);
    default: return u"ERR";
    }
}

int32_t UnitFromCaption(std::u16string_view caption) {
    if (caption == u"mm") return kUnitMillimetre;
    if (caption == u"in") return kUnitInch;
    if (caption == u"P") return kUnitPoint;
    if (caption == u"H") return kUnitHa;
    if (caption == u"C" || caption == u"%" || caption == u"L") return kUnitRelative;
    return -1;
}

// The captions form a cycle: mm, in, P, then the relative caption if the kind has one, and back to
// mm. Kinds 5 and 6 skip points and go from in straight to mm.
std::u16string NextUnitCaption(int32_t unit, int32_t kind) {
    switch (unit) {
    case kUnitMillimetre: return u"in";
    case kUnitInch: return kind == 5 || kind == 6 ? u"mm" : u"P";
    case kUnitPoint: return HasRelativeValues(kind) ? RelativeCaption(kind) : u"mm";
    default: return u"mm";
    }
}

double ScaleByDigits(double value, int32_t digits) {
    // A digit count of 0 or -1 leaves the value as it is.
    for (int32_t i = digits; i > 0; --i) value *= 10.0;
    return value;
}

double ConvertUnitScaled(int32_t from, double value, int32_t to, int32_t kind) {
    const double converted = ConvertUnit(from, value, to);
    // For kind 8 the plain value is returned. Otherwise the decimals are moved into the whole
    // part: 1 inch to millimetres with kind 1 is 25.4, has one digit and so gives 254.
    return kind == 8 ? converted : ScaleByDigits(converted, UnitDigits(to, kind));
}

std::u16string NumberText(double value, int32_t digits) {
    char written[40];
    // This format writes up to ten significant digits and no trailing zeros, which is why zeros
    // may have to be added below.
    std::snprintf(written, sizeof written, "%.10g", value);
    std::u16string text(written, written + std::char_traits<char>::length(written));
    // An exponent form is left as written: padding it would change its value.
    if (digits <= 0 || text.find_first_of(u"eEn") != std::u16string::npos) return text;
    // Zeros are only added, never digits cut: with two digits "25" becomes "25.00" and "2.5"
    // becomes "2.50", but "1.234" stays.
    size_t point = text.find(u'.');
    if (point == std::u16string::npos) {
        point = text.size();
        text += u'.';
    }
    while (text.size() - point - 1 < static_cast<size_t>(digits)) text += u'0';
    return text;
}

std::u16string ConvertUnitText(int32_t from, double value, int32_t to, int32_t kind) {
    const int32_t digits = UnitDigits(to, kind);
    kelto::CMacroValue rounded;
    // Rounding has to come before NumberText, which does not shorten a number. For example, 10 mm
    // to inches with kind 1 is 0.3937..., rounded to three digits as 0.394.
    CallProcedure(u"Round", &rounded, kelto::CMacroArgSpec().SetDouble(ConvertUnit(from, value, to)),
                  kelto::CMacroArgSpec().SetLong(digits));
    return NumberText(kelto::Dereferenced(rounded).ToDouble(), digits);
}

}  // namespace klib
