/*
 * Applies one change to the selected ranges and writes one macro statement for it. An applier
 * reads its values through DialogDataValues, fills a StyleArguments once, and hands
 * ApplyToEverySelectedRange two callbacks: one that changes a range's object, for instance by
 * StyleArguments::Call, and one that fills a RecordElements. The walk records after the last
 * range, so a failure part way through leaves nothing recorded.
 */
#include "library/format/selected_range_walk.h"

#include <cstdint>
#include <utility>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "platform/gfx/colour.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The setters dereference GetArray() without a test, so the array has to exist from construction
// on.
RecordElements::RecordElements() { array_.MakeArray(); }

void RecordElements::Long(int32_t k, int64_t value) {
    CMacroValue item;
    // The test is made in 64 bits, before narrowing: 3000000000 is past INT32_MAX and is stored as
    // the double 3000000000.0 instead of wrapping.
    if (value >= INT32_MIN && value <= INT32_MAX) {
        item.SetLong(static_cast<int32_t>(value));
    } else {
        item.SetDouble(static_cast<double>(value));
    }
    SetArrayItemByIndex(*array_.GetArray(), k, item);
}

void RecordElements::Bool(int32_t k, bool value) {
    CMacroValue item;
    item.SetBool(value ? 1 : 0);
    SetArrayItemByIndex(*array_.GetArray(), k, item);
}

void RecordElements::Text(int32_t k, std::u16string_view text) {
    CMacroValue item;
    SetTextValue(item, text);
    SetArrayItemByIndex(*array_.GetArray(), k, item);
}

void RecordElements::Value(int32_t k, const CMacroValue& value) {
    CMacroValue item;
    item.Copy(kelto::Dereferenced(value));
    SetArrayItemByIndex(*array_.GetArray(), k, item);
}

std::u16string DialogDataValues::Name() const {
    const CMacroValue* name = ArrayElement(data_, 1);
    return name ? TextOf(*name) : std::u16string();
}

// Looks up twice, element 2 and then k within it, and turns an empty value into null so that the
// typed readers below have one absent case to handle. The pointer leads into the caller's data,
// which must outlive its use.
const CMacroValue* DialogDataValues::Value(int32_t k) const {
    const CMacroValue* values = ArrayElement(data_, 2);
    const CMacroValue* value = values ? ArrayElement(*values, k) : nullptr;
    return value && !kelto::IsEmptyValue(*value) ? value : nullptr;
}

bool DialogDataValues::Flag(int32_t k) const {
    const CMacroValue* value = Value(k);
    return value && value->ToBool();
}

int32_t DialogDataValues::Long(int32_t k) const {
    const CMacroValue* value = Value(k);
    return value ? value->ToLong() : 0;
}

double DialogDataValues::Double(int32_t k) const {
    const CMacroValue* value = Value(k);
    return value ? value->ToDouble() : 0.0;
}

std::u16string DialogDataValues::Text(int32_t k) const {
    const CMacroValue* value = Value(k);
    return value ? TextOf(*value) : std::u16string();
}

std::u16string ColourText(int32_t colour) {
    namespace gfx = plat::gfx;
    const auto rgb = static_cast<gfx::Colour>(colour);
    // Pure red, 0x0000FF, gives "R255G0B0"; the text is plain ASCII, so widening it character by
    // character below is exact.
    const std::string text = "R" + std::to_string(gfx::RedOf(rgb)) + "G" + std::to_string(gfx::GreenOf(rgb)) + "B" +
                             std::to_string(gfx::BlueOf(rgb));
    return std::u16string(text.begin(), text.end());
}

void ApplyToEverySelectedRange(const char16_t* member, const std::function<void(kelto::CDispatchPart&)>& apply,
                               int32_t command, const std::function<void(RecordElements&)>& record) {
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
        const int32_t count = RequireLongProperty(*ranges, u"Count");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue range;
            RequireMember(CallMethodByName(*ranges, u"Item", &range, CMacroArgSpec().SetShort(i)));
            const plat::ComPtr<kelto::CDispatchPart> item = RequireObject(range);
            // The temporary that holds the member object lives to the end of this statement, so
            // the object stays alive throughout `apply`.
            apply(member ? *RequireObjectProperty(*item, member) : *item);
        }
        if (IsRecording()) {
            RecordElements elements;
            record(elements);
            RecordStatement(command, elements.Array());
        }
    } catch (...) {
        // Called here as well as after the try, because the rethrow skips the normal path's call.
        CallProcedure(u"HideWaitGuidance", nullptr);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

StyleArguments& StyleArguments::Long(int position, int32_t value) {
    specs_[position].SetLong(value);
    return *this;
}

StyleArguments& StyleArguments::Bool(int position, bool value) {
    specs_[position].SetBool(value ? 1 : 0);
    return *this;
}

StyleArguments& StyleArguments::Double(int position, double value) {
    specs_[position].SetDouble(value);
    return *this;
}

StyleArguments& StyleArguments::Text(int position, std::u16string text) {
    texts_[position] = std::move(text);
    // Set from the stored string and not from the parameter, which ends with this function; texts_
    // keeps the characters until Call.
    specs_[position].SetWide(texts_[position].c_str());
    return *this;
}

StyleArguments& StyleArguments::LongIfGiven(int position, const CMacroValue* value) {
    if (value) specs_[position].SetLong(value->ToLong());
    return *this;
}

StyleArguments& StyleArguments::Given(int position, const CMacroValue* value) {
    if (!value) return *this;
    const CMacroValue& resolved = kelto::Dereferenced(*value);
    if (kelto::IsEmptyValue(resolved)) return *this;
    // The type picks the setter: 1.5 stays a double, true a boolean, and whatever is left is read
    // as a long. Doubles and singles must be caught before that last branch, or the fraction would
    // be lost.
    if (IsTextValue(resolved)) {
        texts_[position] = TextOf(resolved);
        specs_[position].SetWide(texts_[position].c_str());
    } else if (resolved.GetType() == kelto::macro_type::kDouble || resolved.GetType() == kelto::macro_type::kSingle) {
        specs_[position].SetDouble(resolved.ToDouble());
    } else if (resolved.GetType() == kelto::macro_type::kBool) {
        specs_[position].SetBool(resolved.ToBool() ? 1 : 0);
    } else {
        specs_[position].SetLong(resolved.ToLong());
    }
    return *this;
}

void StyleArguments::Call(kelto::CDispatchPart& style, const char16_t* method) const {
    std::array<const CMacroArgSpec*, kMost> list{};
    // Passes the first count_ positions, set or not; an argument put at count_ or beyond would not
    // be sent. The count must not exceed kMost, the size of the arrays.
    for (int i = 0; i < count_; ++i) list[i] = &specs_[i];
    RequireMember(CallMethodByNameV(style, method, nullptr, ArgSpecList(list.data(), count_)));
}

}  // namespace klib
