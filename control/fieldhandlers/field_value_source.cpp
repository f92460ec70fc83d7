// The values of date and time fields by their input way.

#include "control/fieldhandlers/field_value_source.h"

namespace vlk::value_field {

// Fills a date or a time from the moment or the document information that the source hands out.
// Failure has no signal of its own: a missing source, a failed read and an unknown input way give
// zeros alike.
DateValue SourceDate(IFieldValueSource* source, uint16_t inputWay) {
    DateValue value;
    if (source == nullptr) return value;
    if (inputWay == kInputWayNow) {
        const plat::PropertyMoment now = source->CurrentMoment();
        return {now.year, now.month, now.day};
    }
    if (inputWay == kInputWayLastPrint) {
        // A failed read answers a fresh value, dropping parts it may already have filled.
        if (!GetLastPrintDate(source->Information(), value.year, value.month, value.day)) return {};
        // An all-zero date means no print date and must stay so; a century would turn it into a
        // year.
        if (value.year != 0 || value.month != 0 || value.day != 0) value.year = YearWithCentury(value.year);
    }
    return value;
}

TimeValue SourceTime(IFieldValueSource* source, uint16_t inputWay) {
    TimeValue value;
    if (source == nullptr) return value;
    if (inputWay == kInputWayNow) {
        const plat::PropertyMoment now = source->CurrentMoment();
        return {now.hour, now.minute, now.second};
    }
    if (inputWay == kInputWayLastPrint &&
        !GetLastPrintTime(source->Information(), value.hour, value.minute, value.second)) {
        return {};
    }
    return value;
}

}  // namespace vlk::value_field
