// The IEdit clipboard commands: each is carried out by the clipboard commands that the document
// site offers.

#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/core/olebase/ole_query.h"
#include "control/core/shell/argument_write_back.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_clipboard_commands.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/ole_item_arguments.h"
#include "platform/transfer/ole_clipboard.h"

namespace vlk {

namespace {

// Hands out the clipboard commands by reference, so callers need no null test. RaiseMacroError
// must not return, because the pointer is dereferenced right after it. Most commands below call
// this first, so on a document site without clipboard commands they stop with kNotImplemented
// before a composition is finished or an argument is read.
IEditClipboardCommands& ClipboardCommandsOrRaise(CEditPublic& edit) {
    IEditClipboardCommands* commands = edit.DocumentSite().ClipboardCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

// The interface of the object the first argument holds; null when it holds none or no object.
template <class Interface>
plat::ComPtr<Interface> ContentInterface(const kelto::CMacroArgs& args, const plat::IID& iid) {
    // References are followed; an object is taken as it is, not asked for its value.
    kelto::CMacroValue content;
    // With no argument the read is skipped and content keeps its default state, so the type test
    // below decides the outcome without reaching past the argument list.
    if (args.GetCount() > 0) args.GetItemResolved(&content, 0, kelto::macro_tag::kResolveRefs);
    const uint32_t type = content.GetType();
    const bool object = type == kelto::macro_type::kObject || type == kelto::macro_type::kUnknown;
    // The query runs only for the two object types. A number or a string goes in as null instead
    // of being read as a pointer.
    return QueryInterfaceOrNull<Interface>(object ? content.GetObject() : nullptr, iid);
}

}  // namespace

void CEditPublic::ClipDataCheck(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(ClipboardCommandsOrRaise(*this).ClipDataCheck());
}

void CEditPublic::Paste(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    // The composition is finished before the command runs, so the paste does not start with typing
    // still open in the view.
    ViewSite().FinishComposition();
    result.SetLong(commands.Paste(*this));
}

void CEditPublic::ReplacePaste(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    // This comes before the undo step is stored, so finishing the composition stays outside the
    // step that a failed paste replays.
    ViewSite().FinishComposition();
    // The deletion and the paste are one step, which a failed paste replays back to.
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    result.SetLong(commands.ReplacePaste(*this));
}

void CEditPublic::PasteText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    // A call without arguments pastes with format number 0.
    const int32_t formatNo = args.GetCount() >= 1 ? args.GetItem(0)->ToLong() : 0;
    ViewSite().FinishComposition();
    result.SetLong(commands.PasteText(*this, formatNo));
}

// PasteSpecial(Format, isLink, displayAsIcon, iconFileName, iconIndex, iconLabel, formatID):
// the format number chooses; the others describe the embedded object that a format not pasted as
// data becomes. Format is not used.
void CEditPublic::PasteSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    constexpr uint32_t kLinkArgument = 1;
    constexpr uint32_t kDisplayAsIconArgument = 2;
    // Only the first icon index is passed on. The icon's file name, index and label take places 3,
    // 4 and 5, which is why the format number sits at 6.
    constexpr uint32_t kIconArguments = 3;
    constexpr uint32_t kFormatIdArgument = 6;
    // Only the low 16 bits of the number are kept: 65537 (0x10001) becomes 1.
    const auto formatId = static_cast<uint16_t>(args.GetItem(kFormatIdArgument)->ToLong());
    CPastedObjectForm form;
    form.link = ole_arguments::BoolArgument(args, kLinkArgument);
    form.displayAsIcon = ole_arguments::BoolArgument(args, kDisplayAsIconArgument);
    form.icon = ole_arguments::IconArguments(args, kIconArguments);
    ViewSite().FinishComposition();
    result.SetLong(commands.PasteSpecial(*this, formatId, form));
}

void CEditPublic::PasteObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    ViewSite().FinishComposition();
    result.SetLong(commands.PasteObject(*this));
}

void CEditPublic::PasteFrame(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    ViewSite().FinishComposition();
    result.SetLong(commands.PasteFrame(*this));
}

void CEditPublic::InsertAlbumLeaf(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    // The smart pointer holds its reference until the command returns, so the plain pointer passed
    // below stays valid throughout. An argument that is no data object reaches the command as
    // null.
    const plat::ComPtr<plat::IDataObject> data = ContentInterface<plat::IDataObject>(args, plat::IID_IDataObject);
    ViewSite().FinishComposition();
    result.SetLong(commands.InsertAlbumLeaf(*this, data.Get()));
}

// Gives two answers: the command's code is written back into the first argument, and the storage
// becomes the result. Without a storage the result is left untouched, so a caller learns the
// reason from the code. The composition is not finished here, unlike in the inserting commands.
void CEditPublic::CopySummaryContents(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    plat::ComPtr<plat::IStorage> storage;
    kelto::CMacroValue code;
    code.SetLong(commands.CopySummaryContents(*this, storage));
    WriteBackArgument(args, 0, code);
    // Detach gives up the local reference and kHandOver passes it to the result. With Get instead,
    // the same reference would be released twice.
    if (storage) result.SetUnknown(storage.Detach(), kelto::macro_ref::kHandOver);
}

void CEditPublic::InsertSummaryContents(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    // Takes a storage object such as CopySummaryContents returns; any other argument is passed to
    // the command as null.
    const plat::ComPtr<plat::IStorage> storage = ContentInterface<plat::IStorage>(args, plat::IID_IStorage);
    ViewSite().FinishComposition();
    result.SetLong(commands.InsertSummaryContents(*this, storage.Get()));
}

// Goes straight to the document site rather than through the clipboard commands. An empty optional
// means the site does not carry the command out, which is known only after the call, so here the
// composition is already finished when the error is raised.
void CEditPublic::InsertFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ViewSite().FinishComposition();
    const std::optional<int32_t> inserted = DocumentSite().InsertFile(*this, args);
    if (!inserted) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    result.SetLong(*inserted);
}

void CEditPublic::ClearClipboard(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The data object leaves the member before the test, so the edit root no longer keeps it
    // whether or not the clipboard is emptied.
    const plat::ComPtr<plat::IDataObject> data = std::move(ownClipboardData_);
    // The clipboard is emptied only while it still holds this very object. Once another program
    // has copied something, the answer is not S_OK and that content stays.
    if (data && plat::OleIsCurrentClipboard(data.Get()) == plat::S_OK) {
        static_cast<void>(plat::OleSetClipboard(nullptr));
    }
}

void CEditPublic::OverlayChange(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IEditClipboardCommands& commands = ClipboardCommandsOrRaise(*this);
    const int32_t modeID = args.GetCount() >= 1 ? args.GetItem(0)->ToShort() : 0;
    // The mode is tested after the commands are looked up, so a site without them raises the error
    // even outside command mode.
    result.SetLong(InCommandMode(GetControl()) ? commands.OverlayChange(*this, modeID) : kRefusedOutsideCommandMode);
}

}  // namespace vlk
