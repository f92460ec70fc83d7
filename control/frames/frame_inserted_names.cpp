// Free names for inserted frames whose names the document's frames of their kind already have.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_properties.h"

namespace vlk {

namespace {

using KindName = std::pair<uint16_t, std::u16string>;

std::u16string NameOf(const CDocFrame& frame) {
    const char16_t* name = frame.GetProperties().Name;
    return {name, static_cast<size_t>(FrameNameLength(name))};
}

// The name without a "~number" ending ("枠~2" → "枠"), so that copies of a copy count on.
std::u16string BaseOf(const std::u16string& name) {
    const size_t tilde = name.rfind(u'~');
    if (tilde == std::u16string::npos || tilde == 0 || tilde + 1 == name.size()) return name;
    for (size_t i = tilde + 1; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') return name;
    }
    return name.substr(0, tilde);
}

// base~number, the base cut so that the whole fits a frame name.
std::u16string NumberedName(const std::u16string& base, int32_t number) {
    std::u16string suffix = u"~";
    for (const char c : std::to_string(number)) suffix.push_back(static_cast<char16_t>(c));
    size_t room = std::min(base.size(), static_cast<size_t>(kFrameNameUnits) - suffix.size());
    // A pair of surrogates stays whole.
    if (room > 0 && room < base.size() && base[room - 1] >= 0xD800 && base[room - 1] <= 0xDBFF) --room;
    return base.substr(0, room) + suffix;
}

}  // namespace

void CDocFrameTable::FreeInsertedNames() {
    std::set<KindName> taken;
    for (const auto& frame : frames_) {
        if (frame != nullptr && !frame->IsNewlyLoaded()) {
            std::u16string name = NameOf(*frame);
            if (!name.empty()) taken.emplace(frame->GetKind(), std::move(name));
        }
    }
    // The next number to try for a base, so that many copies of one name take linear time.
    std::map<KindName, int32_t> nextNumber;
    FrameIterator it;
    while (NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        const uint16_t kind = it.frame->GetKind();
        std::u16string name = NameOf(*it.frame);
        if (name.empty()) continue;
        if (taken.count({kind, name}) != 0) {
            const std::u16string base = BaseOf(name);
            int32_t& number = nextNumber.try_emplace({kind, base}, 2).first->second;
            do {
                name = NumberedName(base, number++);
            } while (taken.count({kind, name}) != 0);
            // Part of the insertion, which the journal undoes as a whole.
            CFrameProperties props = it.frame->GetProperties();
            CopyFrameName(props.Name, name.c_str());
            it.frame->StoreProperties(props);
        }
        taken.emplace(kind, std::move(name));
    }
}

}  // namespace vlk
