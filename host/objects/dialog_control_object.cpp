/*
 * Holds what scripts put on a dialog control and gives it back, with no window behind it. Most
 * properties are plain stored values that do not act on each other. The list items are different:
 * they sit in one shared vector, which the control, its cells collection and the single cell
 * objects all hold, so a change through one is seen through the others, and the items outlive the
 * control while a script still holds a cell. Lookups of a cell, from the control or from the
 * collection, end in the same helper.
 */
#include "host/objects/dialog_control_object.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {

namespace {

// The item at a 1-based index or with a caption (argument 0), Nothing when none is there.
void DialogCellAt(const std::shared_ptr<DialogItems>& items, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue key;
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    // The item count stands for not found, as no valid offset equals it.
    size_t found = items->size();
    if (key.GetType() == kelto::macro_type::kString) {
        // The type of the key picks the kind of lookup: the string "2" is looked for as a caption,
        // the number 2 as a position. With equal captions the first item wins.
        const std::u16string caption(key.GetStringBuffer()->View());
        for (size_t i = 0; i < items->size(); ++i) {
            if ((*items)[i].caption == caption) {
                found = i;
                break;
            }
        }
    } else {
        const int64_t position = key.ToLong();
        // Positions count from 1 and the vector from 0. With three items, 1 gives offset 0 and 3
        // gives offset 2, while 0 and 4 leave `found` at 3 and the answer is Nothing.
        if (position >= 1 && position <= static_cast<int64_t>(items->size())) found = static_cast<size_t>(position - 1);
    }
    if (found == items->size()) {
        result.SetNothing(kelto::macro_type::kObject);
        return;
    }
    // The cell keeps the shared list and an offset, not the item, so it shows whatever item is at
    // that offset when it is read later.
    const auto cell = kelto::AdoptDispatch(new CDialogCellObject(items, found));
    result.SetObject(cell.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CDialogControlObject::GetProgId(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, progId_); }

void CDialogControlObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CDialogControlObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name_ = ArgumentText(args, 0); }

void CDialogControlObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, caption_);
}
void CDialogControlObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    caption_ = ArgumentText(args, 0);
}

void CDialogControlObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, text_); }
void CDialogControlObject::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    text_ = ArgumentText(args, 0);
    // Keeps one flag for each unit of the text, so it must follow the assignment above: "abc"
    // gives three cleared flags.
    underlined_.assign(text_.size(), false);
}

void CDialogControlObject::GetFigure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(figure_); }
// Figure, Digit, Max, Min and Value are stored independently. With Max at 10, a Value of 15 reads
// back as 15.
void CDialogControlObject::PutFigure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    figure_ = args.GetItem(0)->ToDouble();
}

void CDialogControlObject::GetDigit(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(digit_); }
void CDialogControlObject::PutDigit(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    digit_ = args.GetItem(0)->ToDouble();
}

void CDialogControlObject::GetMax(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(max_); }
void CDialogControlObject::PutMax(kelto::CMacroArgs& args, kelto::CMacroValue&) { max_ = args.GetItem(0)->ToDouble(); }

void CDialogControlObject::GetMin(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(min_); }
void CDialogControlObject::PutMin(kelto::CMacroArgs& args, kelto::CMacroValue&) { min_ = args.GetItem(0)->ToDouble(); }

void CDialogControlObject::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(value_); }
void CDialogControlObject::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    value_ = args.GetItem(0)->ToDouble();
}

void CDialogControlObject::GetMaxLength(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(maxLength_); }
// The limit is only remembered: with a MaxLength of 3, putting "abcde" as Text keeps all five
// characters.
void CDialogControlObject::PutMaxLength(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    maxLength_ = args.GetItem(0)->ToLong();
}

void CDialogControlObject::GetSelStart(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selStart_); }
void CDialogControlObject::PutSelStart(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    selStart_ = args.GetItem(0)->ToLong();
}

void CDialogControlObject::GetSelLength(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selLength_); }
void CDialogControlObject::PutSelLength(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    selLength_ = args.GetItem(0)->ToLong();
}

void CDialogControlObject::GetCells(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // An argument that is present but empty counts as left out, so the whole collection is
    // returned.
    if (args.GetCount() > 0 && kelto::Dereferenced(*args.GetItem(0)).GetType() != kelto::macro_type::kEmpty) {
        DialogCellAt(items_, args, result);
        return;
    }
    const auto cells = kelto::AdoptDispatch(new CDialogCellsObject(items_));
    result.SetObject(cells.Get(), kelto::macro_ref::kAddRef);
}

void CDialogControlObject::AddTail(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The new item starts unselected, and a caption already in the list is accepted again.
    items_->push_back(DialogItem{ArgumentText(args, 0)});
}

void CDialogControlObject::RemoveAll(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The vector is emptied and not replaced, so collections and cells handed out earlier still
    // share the control's list and see items added afterwards.
    items_->clear();
    // The focus would otherwise point at an item that is gone.
    focusIndex_ = 0;
}

void CDialogControlObject::IsEmpty(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(items_->empty() ? -1 : 0);
}

void CDialogControlObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(items_->size()));
}

void CDialogControlObject::GetFocusIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(focusIndex_); }
void CDialogControlObject::PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    focusIndex_ = args.GetItem(0)->ToLong();
}

void CDialogCellsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) { DialogCellAt(items_, args, result); }

void CDialogCellsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(items_->size()));
}


void CDialogControlObject::Refresh(kelto::CMacroArgs&, kelto::CMacroValue&) { ++refreshes_; }

void CDialogControlObject::GetRefreshCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(refreshes_); }

void MakeDialogControl(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto control = kelto::AdoptDispatch(new CDialogControlObject(ArgumentText(args, 0), ArgumentText(args, 1)));
    result.Clear();
    // The result takes a reference of its own, so the control lives on when the local pointer is
    // released at the end of the call.
    result.SetObject(control.Get(), kelto::macro_ref::kAddRef);
}

void CDialogControlObject::GetModal(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(modal_ ? 1 : 0); }

void CDialogControlObject::PutModal(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Follows a reference before converting, so a script variable counts by its content.
    modal_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

void CDialogControlObject::GetLock(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(lock_ ? 1 : 0); }

void CDialogControlObject::PutLock(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    lock_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

}  // namespace khost
