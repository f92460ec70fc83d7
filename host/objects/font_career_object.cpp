/*
 * Keeps a most-recently-used list of faces in a vector whose front is the newest entry. Add alone
 * puts entries in, and it keeps the faces unique and the length bounded; the lookups and Delete
 * turn 1-based macro indexes into vector offsets. CFontCareerTable owns one such list and gives
 * out the same object at each request, so its callers share the contents.
 */
#include "host/objects/font_career_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {

void CFontCareersObject::GetFontCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(careers_.size()));
}

void CFontCareersObject::GetFaceName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int64_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const bool inside = index >= 1 && index <= static_cast<int64_t>(careers_.size());
    SetResultText(result, inside ? careers_[index - 1].face : std::u16string());
}

void CFontCareersObject::DeleteAll(kelto::CMacroArgs&, kelto::CMacroValue&) { careers_.clear(); }

void CFontCareersObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Career career{kelto::Dereferenced(*args.GetItem(0)).ToLong(), ArgumentText(args, 1),
                  kelto::Dereferenced(*args.GetItem(2)).ToLong()};
    // With A, B, C held, adding C first removes the old C and then gives C, A, B. Faces compare by
    // exact characters.
    std::erase_if(careers_, [&](const Career& held) { return held.face == career.face; });
    careers_.insert(careers_.begin(), std::move(career));
    // A call adds one entry, so dropping one is enough.
    if (careers_.size() > kFontCareerLimit) careers_.pop_back();
}

void CFontCareersObject::GetCareerIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string face = ArgumentText(args, 0);
    const auto found = std::find_if(careers_.begin(), careers_.end(), [&](const Career& held) { return held.face == face; });
    result.SetLong(found == careers_.end() ? 0 : static_cast<int32_t>(found - careers_.begin()) + 1);
}

void CFontCareersObject::Delete(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int64_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Erase needs an iterator to a held entry, so a bad index has to end the call here.
    if (index < 1 || index > static_cast<int64_t>(careers_.size())) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    careers_.erase(careers_.begin() + (index - 1));
}

void CFontCareerTable::GetFontCareers(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(careers_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
