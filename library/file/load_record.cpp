/*
 * Translates between the load argument, the LoadRequest fields and the entries for the recent-file
 * list, and picks the load mode. ReadLoadRequest fills the fields from a path or a record; the two
 * RecentCopy functions build arrays in the same element order, with the password blanked.
 * DecideLoadMode works on its inputs alone and touches no record.
 */
#include "library/file/load_record.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

const CMacroValue* Element(const MacroArray& array, int32_t index) {
    const CMacroValue* element = array.Find(MacroArray::Key{index});
    return element ? &Dereferenced(*element) : nullptr;
}

// A null pointer, the empty type and an empty value are treated alike, so a password element
// without a value leaves the password unset.
bool IsPresent(const CMacroValue* element) {
    return element && element->GetType() != kelto::macro_type::kEmpty && !IsEmptyValue(*element);
}

int32_t LongOf(const CMacroValue* element, int32_t absent) { return element ? element->ToLong() : absent; }

void SetLongItem(MacroArray& array, int32_t index, int32_t value) {
    CMacroValue item;
    item.SetLong(value);
    SetArrayItemByIndex(array, index, item);
}

void SetTextItem(MacroArray& array, int32_t index, std::u16string_view text) {
    CMacroValue item;
    SetTextValue(item, text);
    SetArrayItemByIndex(array, index, item);
    item.Clear();
}

}  // namespace

bool LoadRequest::HasFileObject() const { return IsObjectValue(fileObject, 2); }

void ReadLoadRequest(const CMacroValue& argument, LoadRequest& request) {
    const CMacroValue& value = Dereferenced(argument);
    // An array type with no array behind it is read as text, like a plain path. That return leaves
    // the other fields at their defaults, so Fast stays 1, while a record without element 5 gets
    // Fast 0 below.
    if (value.GetType() != kelto::macro_type::kArray || !value.GetArray()) {
        request.path = TextOf(value);
        return;
    }
    const MacroArray& record = *value.GetArray();
    request.fromRecord = true;
    if (const CMacroValue* name = Element(record, 1)) {
        if (IsObjectValue(*name, 2)) {
            request.fileObject.Copy(*name);
        } else {
            request.path = TextOf(*name);
        }
    }
    if (const CMacroValue* password = Element(record, 2); IsPresent(password)) request.password = TextOf(*password);
    if (const CMacroValue* type = Element(record, 3)) {
        // A number leaves loadTypeName unset, which is how RecentCopyOfPath later knows to write
        // the code instead.
        if (IsTextValue(*type)) {
            request.loadTypeName = TextOf(*type);
        } else {
            request.loadTypeCode = type->ToLong();
        }
    }
    request.form = LongOf(Element(record, 4), 0);
    request.fast = LongOf(Element(record, 5), 0);
    request.forced = LongOf(Element(record, 6), 0);
    request.loadMode = LongOf(Element(record, 7), 0);
    // A code set that is not a text is ignored, not converted, and textCodeSet keeps its value.
    if (const CMacroValue* codeSet = Element(record, 9); codeSet && IsTextValue(*codeSet)) {
        request.textCodeSet = TextOf(*codeSet);
    }
}

void RecentCopyOfRecord(const CMacroValue& argument, const std::u16string& fullName, CMacroValue& copy) {
    copy.Clear();
    copy.MakeArray();
    const CMacroValue& value = Dereferenced(argument);
    if (value.GetType() != kelto::macro_type::kArray || !value.GetArray()) return;
    MacroArray& target = *copy.GetArray();
    value.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        if (key == MacroArray::Key{10}) return;
        CMacroValue item;
        // The entry gets the value behind a reference, not the reference itself.
        item.Copy(Dereferenced(element));
        if (const auto* index = std::get_if<int32_t>(&key)) {
            SetArrayItemByIndex(target, *index, item);
        } else {
            target.Slot(key).Copy(item);
        }
        item.Clear();
    });
    // Written after the loop so that it replaces the password just copied; element 2 then exists
    // even if the record had none.
    SetTextItem(target, 2, u"");
    // A path was already copied by the loop. An object gives way to the full name, so the list
    // holds a text and not the opened file.
    if (const CMacroValue* name = Element(*value.GetArray(), 1); name && IsObjectValue(*name, 2)) {
        SetTextItem(target, 1, fullName);
    }
}

void RecentCopyOfPath(const LoadRequest& request, CMacroValue& copy) {
    copy.Clear();
    copy.MakeArray();
    MacroArray& target = *copy.GetArray();
    SetTextItem(target, 1, request.path);
    SetTextItem(target, 2, u"");
    if (request.loadTypeName) {
        SetTextItem(target, 3, *request.loadTypeName);
    } else {
        SetLongItem(target, 3, request.loadTypeCode);
    }
    SetLongItem(target, 4, request.form);
    SetLongItem(target, 5, request.fast);
    SetLongItem(target, 6, request.forced);
    SetLongItem(target, 7, request.loadMode);
    CMacroValue no;
    no.SetBool(0);
    SetArrayItemByIndex(target, 8, no);
    SetTextItem(target, 9, request.textCodeSet);
}

// The cases are tried in order: editing tool, caller taking the messages, then the mode argument.
// For example, loadMode 0 with modeArgument -1 gives 4, and a local backup with a file object
// turns that into 3 with guidance. With loadMode 1 the mode is 3 at once, so no guidance is set.
LoadModeDecision DecideLoadMode(const LoadModeInputs& in) {
    LoadModeDecision decision{in.loadMode, false};
    if (in.editTool) {
        decision.mode = 2;
        return decision;
    }
    const bool backup = in.hasFileObject && in.newerOrBackup;
    if (in.messageOutput) {
        // The mode argument plays no part in this branch. For a backup, modes 1 and 4 become 3,
        // while 0 and 2 are kept.
        if ((decision.mode == 1 || decision.mode == 4) && backup) decision = {3, true};
        return decision;
    }
    if (in.modeArgument != -1) {
        decision.mode = in.modeArgument;
    } else {
        decision.mode = in.loadMode != 0 ? 3 : 4;
    }
    // An explicit mode argument is overridden too: 2 for a local backup becomes 3.
    if (decision.mode != 3 && !in.fromNetwork && backup) decision = {3, true};
    return decision;
}

}  // namespace klib
