/*
 * Remembers the icon settings, file names and user icon names that a script passes in, and answers
 * them back without opening a file. User icons exist only as entries in a list of names, and an
 * icon's number is its index plus one. Icons are added but not removed, so a number once handed
 * out stays valid for the object's lifetime. Numbers outside the list raise the invalid-call
 * error.
 */
#include "host/objects/icon_table_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {

void CIconTableObject::GetCurrentColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(color_); }
void CIconTableObject::PutCurrentColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { color_ = args.GetItem(0)->ToLong(); }
void CIconTableObject::GetCurrentSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(size_); }
void CIconTableObject::PutCurrentSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { size_ = args.GetItem(0)->ToLong(); }
// Only the name is stored, so a missing file goes unnoticed and a second call replaces the first
// name.
void CIconTableObject::OpenStaticIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) { staticFile_ = ArgumentText(args, 0); }
void CIconTableObject::OpenUserIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) { userFile_ = ArgumentText(args, 0); }
void CIconTableObject::GetStaticFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, staticFile_); }
void CIconTableObject::GetUserFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, userFile_); }
void CIconTableObject::GetIconAddress(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CIconTableObject::SaveAs(kelto::CMacroArgs&, kelto::CMacroValue&) {}
// Forgets the file name alone; the user icons and their numbers remain.
void CIconTableObject::CloseUserIcon(kelto::CMacroArgs&, kelto::CMacroValue&) { userFile_.clear(); }
void CIconTableObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    staticFile_.clear();
    userFile_.clear();
}

namespace {

// The most user icons the table takes.
constexpr size_t kMaxUserIcons = 4096;

}  // namespace

void CIconTableObject::AddIcon(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Tested before the list grows: the 4096th icon is still accepted and the next call raises.
    if (userIconNames_.size() >= kMaxUserIcons) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    userIconNames_.emplace_back();
    // The size after adding is the new number, so the first icon gets 1. Its name is empty until
    // SetIconName gives it one.
    result.SetLong(static_cast<int32_t>(userIconNames_.size()));
}

void CIconTableObject::SetIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t number = args.GetItem(0)->ToLong();
    // The call has no effect beyond this check. Testing for below 1 first keeps a negative number
    // from turning into a huge size_t in the comparison.
    if (number < 1 || static_cast<size_t>(number) > userIconNames_.size()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
}

void CIconTableObject::SetIconName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& which = kelto::Dereferenced(*args.GetItem(0));
    // end() stands for "no such icon" and is what remains when neither branch finds one.
    auto icon = userIconNames_.end();
    if (which.GetType() == kelto::macro_type::kString) {
        // The match is exact and takes the lowest-numbered icon. New names are not checked for
        // duplicates, so a later icon sharing a name is reachable only by number.
        icon = std::find(userIconNames_.begin(), userIconNames_.end(), ArgumentText(args, 0));
    } else if (const int32_t number = which.ToLong(); number >= 1 && static_cast<size_t>(number) <= userIconNames_.size()) {
        // Number 3 selects index 2.
        icon = userIconNames_.begin() + (number - 1);
    }
    if (icon == userIconNames_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    *icon = ArgumentText(args, 1);
}

void CIconTableObject::GetIconName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t number = args.GetItem(0)->ToLong();
    if (number < 1 || static_cast<size_t>(number) > userIconNames_.size()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // The range check above makes number - 1 a valid index.
    SetResultText(result, userIconNames_[static_cast<size_t>(number - 1)]);
}

}  // namespace khost
