/*
 * Keeps the three sample values of a number format, with their type, in a named dialog-data array
 * and reads them back. Each procedure loads the whole array into a SampleRecord; the two getters
 * answer from it or from built-in samples, and the setter changes the local copy and hands it to
 * SetDialogData. Element 2 of the array holds the type in column 1 and the samples in columns 2 to
 * 4.
 */
#include "library/chart/format_samples.h"

#include <array>

#include "common/runtime/macro_array.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kSampleDataName[] = u"sd形式sm";
constexpr std::array<double, 3> kNumberSamples = {12345.123, 0, -12345.123};
constexpr std::array<double, 3> kAngleSamples = {12.12345, 1.0471975512, -1.0471975512};

struct SampleRecord {
    CMacroValue data;  // the whole dialog-data array
    bool hasValues = false;
};

// The data is kept even when element 2 is no filled array, so that the setter can add to what is
// there; hasValues tells the readers whether the columns may be used.
void ReadSampleRecord(SampleRecord& record) {
    GetDialogData(kSampleDataName, record.data);
    CMacroValue values;
    if (GetArrayItem(record.data, values, CMacroArgSpec().SetLong(2))) {
        const CMacroValue& array = kelto::Dereferenced(values);
        record.hasValues = array.GetType() == kelto::macro_type::kArray && array.GetArray()->Count() > 0;
    }
}

void ReadColumn(const SampleRecord& record, int32_t column, CMacroValue& out) {
    static_cast<void>(GetArrayItem(record.data, out, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(column)));
}

void PutColumn(SampleRecord& record, int32_t column, const CMacroArgSpec& value) {
    PutArrayItem(record.data, value, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(column));
}

int32_t StoredType(const SampleRecord& record) {
    CMacroValue type;
    ReadColumn(record, 1, type);
    return kelto::Dereferenced(type).ToLong();
}

double Now(const char16_t* procedure) {
    CMacroValue value;
    CallProcedure(procedure, &value);
    return kelto::Dereferenced(value).ToDouble();
}

void SetNumbers(std::array<CMacroValue, 3>& samples, const std::array<double, 3>& numbers) {
    for (size_t k = 0; k < 3; ++k) samples[k].SetDouble(numbers[k]);
}

// The built-in samples of a type; a type without them leaves the values empty.
void DefaultSamples(int32_t type, std::array<CMacroValue, 3>& samples) {
    switch (type) {
        case 1:
        case 6: SetNumbers(samples, kNumberSamples); break;
        case 2: {
            const double dateTime = Now(u"ThisDateTime");
            const double date = Now(u"ThisDate");
            SetNumbers(samples, {dateTime, date, Now(u"ThisTime")});
            break;
        }
        case 3: {
            const double time = Now(u"ThisTime");
            SetNumbers(samples, {time, 0, -Now(u"ThisTime")});
            break;
        }
        case 4: SetNumbers(samples, kAngleSamples); break;
        case 5: {
            const double date = Now(u"ThisDate");
            // A date of 45000 gives 45000, 45122 and 45244.
            SetNumbers(samples, {date, date + 122, date + 244});
            break;
        }
        default: break;
    }
}

}  // namespace

void GetFormatSampleTypeProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SampleRecord record;
    ReadSampleRecord(record);
    const int32_t type = record.hasValues ? StoredType(record) : 1;
    result.Clear();
    result.SetLong(type);
}

void GetFormatSamplesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t requested = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    SampleRecord record;
    ReadSampleRecord(record);
    std::array<CMacroValue, 3> samples;
    // Stored samples win over the requested type unless the stored type is 1: stored 3 with
    // request 2 gives the stored ones, stored 1 with request 2 gives the built-in ones of type 2.
    // Request -1 takes whatever is stored; with nothing stored it matches no built-in type and
    // gives three empty values.
    if (record.hasValues && (StoredType(record) != 1 || requested == -1)) {
        for (int32_t k = 0; k < 3; ++k) ReadColumn(record, k + 2, samples[k]);
    } else {
        DefaultSamples(requested, samples);
    }
    for (uint32_t k = 0; k < 3; ++k) {
        // Sample k goes to argument k + 1, and an output the caller did not pass is skipped.
        if (CMacroValue* out = args.GetItemAt(k + 1)) {
            CMacroValue& target = kelto::Dereferenced(*out);
            target.Clear();
            target.Copy(samples[k]);
        }
    }
}

void SetFormatSamplesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t type = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    SampleRecord record;
    ReadSampleRecord(record);
    // With no array to extend, a new one is started with the data name in element 1.
    if (record.data.GetType() != kelto::macro_type::kArray) {
        record.data.Clear();
        record.data.MakeArray();
        SetTextValue(record.data.GetArray()->Slot(kelto::MacroArray::Key{1}), kSampleDataName);
    }
    if (type == 1) {
        // Samples already stored stay in columns 2 to 4 even if they came from another type; once
        // the type is 1, GetFormatSamplesProcedure gives them only for request -1.
        if (!record.hasValues) {
            for (int32_t k = 0; k < 3; ++k) PutColumn(record, k + 2, CMacroArgSpec().SetDouble(kNumberSamples[k]));
        }
        PutColumn(record, 1, CMacroArgSpec().SetLong(1));
    } else {
        PutColumn(record, 1, CMacroArgSpec().SetLong(type));
        for (uint32_t k = 0; k < 3; ++k) {
            const CMacroValue& given = kelto::Dereferenced(*args.GetItem(k + 1));
            // Made anew in each round, so a missing argument does not store the text of the one
            // before it.
            kelto::CMacroString text;
            if (given.GetType() != kelto::macro_type::kEmpty) given.ToString(text);  // a missing text is empty
            PutColumn(record, static_cast<int32_t>(k) + 2, CMacroArgSpec().SetString(text));
        }
    }
    // Until this call the changes exist only in the local record.
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&record.data));
}

}  // namespace klib
