/*
 * Gives a dialog's name and hands out its file view with an added reference, leaving the result
 * untouched for any other control name.
 */
#include "tests/library/file/folder_dialog_fixture.h"

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CFakeFolderDialog::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, name); }

void CFakeFolderDialog::GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (TextOf(kelto::Dereferenced(*args.GetItem(0))) == u"FileView") {
        result.SetObject(fileView.Get(), kelto::macro_ref::kAddRef);
    }
}

}  // namespace klib::test
