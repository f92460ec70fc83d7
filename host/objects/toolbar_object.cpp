/*
 * Implements a toolbar as an object that macros drive. ReadFrom takes a definition text from a
 * stored object, keeps it in definition_ and rebuilds the controls from it. WriteTo goes the other
 * way but starts from the controls, so definition_ stays the text last read while the stored text
 * follows the controls. The controls, font and macros objects are made with the toolbar and handed
 * out by reference; the remaining members mostly store a setting and give it back.
 */
#include "host/objects/toolbar_object.h"

#include <string_view>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_table.h"
#include "host/objects/host_value.h"
#include "host/objects/stored_macros_object.h"
#include "host/objects/toolbar_control_object.h"
#include "host/objects/toolbar_font_object.h"
#include "library/frame/late_bound_call.h"
#include "platform/win/cursors.h"

namespace khost {
namespace {

// The internal names of the definition's buttons (written names between commas) that name a
// command of the host.
std::vector<std::u16string> ButtonCommands(std::u16string_view definition) {
    // Names keep their order and repeats stay. Nothing is trimmed, so a space after a comma is
    // part of the name looked up, and a name the host does not know is passed over.
    std::vector<std::u16string> names;
    while (!definition.empty()) {
        const size_t comma = definition.find(u',');
        const std::u16string_view written = definition.substr(0, comma);
        if (const HostCommand* command = FindCommandByWrittenName(written)) names.emplace_back(command->internalName);
        // For "A,B" the first pass takes "A" and leaves "B"; the second finds no comma, takes the
        // rest whole and empties the view, which ends the loop. The npos test is needed because
        // npos + 1 wraps to 0, which would put the same text back for ever.
        definition = comma == std::u16string_view::npos ? std::u16string_view() : definition.substr(comma + 1);
    }
    return names;
}

// The definition that gives these controls: the written names of their commands, by commas;
// a control of no command the host knows is left out.
std::u16string DefinitionOf(const std::vector<std::u16string>& commandNames) {
    std::u16string definition;
    for (const std::u16string& name : commandNames) {
        const HostCommand* command = FindCommandByInternalName(name);
        if (!command) continue;
        // The comma depends on the text so far, not on the position in the list, so a skipped
        // first name leaves no leading comma: an unknown name followed by A and B gives "A,B".
        if (!definition.empty()) definition += u',';
        definition += command->writtenName;
    }
    return definition;
}

// Goes from the dispatch part back to the object behind it. The cast is to a reference, so a part
// of another class throws std::bad_cast; controls_ is created as this class in the constructor.
CToolBarControlsObject& ControlsOf(kelto::CDispatchPart& controls) {
    return dynamic_cast<CToolBarControlsObject&>(*kelto::GetOuterObject(controls));
}

}  // namespace

// The child objects exist from the start, so GetControls, GetFont and GetMacros need no null case,
// unlike GetIconTable.
CToolBarObject::CToolBarObject(std::u16string name, int32_t id)
    : name_(std::move(name)),
      id_(id),
      controls_(kelto::AdoptDispatch(new CToolBarControlsObject)),
      font_(kelto::AdoptDispatch(new CToolBarFontObject)),
      macros_(kelto::AdoptDispatch(new CStoredMacrosObject)) {
    // Gives the controls a pointer back to this toolbar; the destructor must clear it again.
    ControlsOf(*controls_).SetToolbar(&DispatchPart());
}

// A macro can still hold the controls through the reference GetControls added, so they may outlive
// the toolbar. Clearing the pointer keeps them from reaching a destroyed object.
CToolBarObject::~CToolBarObject() { ControlsOf(*controls_).SetToolbar(nullptr); }

void CToolBarObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
// CToolBarsObject::Find compares against this name, so a change here also changes how the toolbox
// finds the toolbar. Nothing checks whether another toolbar has the name already.
void CToolBarObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name_ = ArgumentText(args, 0); }
void CToolBarObject::GetId(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(id_); }
void CToolBarObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CToolBarObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }
// Flags go out as -1 or 0. Both visible_ and enabled_ start false, so a new toolbar is hidden and
// disabled until a macro sets them.
void CToolBarObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? -1 : 0); }
void CToolBarObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = args.GetItem(0)->ToBool(); }
void CToolBarObject::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled_ ? -1 : 0); }
void CToolBarObject::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) { enabled_ = args.GetItem(0)->ToBool(); }
void CToolBarObject::GetMouseEventMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(mouseEventMode_);
}
void CToolBarObject::PutMouseEventMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    mouseEventMode_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetButtonWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(buttonWidth_); }
void CToolBarObject::PutButtonWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    buttonWidth_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetButtonHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(buttonHeight_); }
void CToolBarObject::PutButtonHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    buttonHeight_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetDropPermission(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, dropPermission_);
}
void CToolBarObject::PutDropPermission(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    dropPermission_ = ArgumentText(args, 0);
}

// Until a table is set, the result gets a null object. Otherwise a reference is added for the
// result, since the toolbar keeps its own.
void CToolBarObject::GetIconTable(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(iconTable_ ? iconTable_.Get() : nullptr, kelto::macro_ref::kAddRef);
}

void CToolBarObject::PutIconTable(kelto::CMacroArgs& args, kelto::CMacroValue&) { iconTable_ = ObjectArgument(args, 0); }

void CToolBarObject::GetCursorPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::gfx::Point position = plat::win::GetCursorPos();
    // Dereferenced follows the by-reference argument to the caller's value, so the coordinates
    // land there; the method's own result is left alone.
    kelto::Dereferenced(*args.GetItemAt(0)).SetLong(position.x);
    kelto::Dereferenced(*args.GetItemAt(1)).SetLong(position.y);
}

void CToolBarObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto stored = ObjectArgument(args, 0);
    kelto::CMacroValue text;
    // The null test comes first because the property call dereferences the object. Both failures
    // raise before definition_ or the controls change, so a failed read leaves the toolbar as it
    // was.
    if (!stored || !klib::GetPropertyByName(*stored, u"Text", text)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    kelto::CMacroString holder;
    text.ToString(holder);
    // Copies the characters, because the view belongs to holder, which ends with this method.
    definition_ = std::u16string(holder.View());
    // Only known commands reach the controls, while definition_ keeps the whole text. With "A,X,B"
    // and X unknown, GetDefinition still gives all three names but the controls are built from
    // two.
    dynamic_cast<CToolBarControlsObject&>(*kelto::GetOuterObject(*controls_)).Rebuild(ButtonCommands(definition_));
}

void CToolBarObject::GetControls(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(controls_.Get(), kelto::macro_ref::kAddRef);
}

// Builds the text from the controls as they are now and leaves definition_ untouched. A toolbar
// that read "A,X,B" with X unknown therefore stores "A,B" if its controls have not changed since.
void CToolBarObject::WriteTo(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto stored = ObjectArgument(args, 0);
    const auto& controls = dynamic_cast<CToolBarControlsObject&>(*kelto::GetOuterObject(*controls_));
    const std::u16string definition = DefinitionOf(controls.CommandNames());
    // The local definition must live until this call returns, as c_str() only lends its
    // characters. A missing object and a failed store raise the same error.
    if (!stored || !klib::PutPropertyByName(*stored, u"Text", kelto::CMacroArgSpec().SetWide(definition.c_str()))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
}

void CToolBarObject::GetHintMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(hintMode_); }
void CToolBarObject::PutHintMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { hintMode_ = args.GetItem(0)->ToLong(); }
void CToolBarObject::GetDragMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(dragMode_); }
void CToolBarObject::PutDragMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { dragMode_ = args.GetItem(0)->ToLong(); }
void CToolBarObject::GetDropMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(dropMode_); }
void CToolBarObject::PutDropMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { dropMode_ = args.GetItem(0)->ToLong(); }
void CToolBarObject::GetDragDeleteMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(dragDeleteMode_);
}
void CToolBarObject::PutDragDeleteMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    dragDeleteMode_ = args.GetItem(0)->ToLong();
}
void CToolBarObject::GetGuidanceMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(guidanceMode_); }
void CToolBarObject::PutGuidanceMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    guidanceMode_ = args.GetItem(0)->ToLong();
}
// Hands out the toolbar's own font object, not a copy, so what a macro sets on it stays with the
// toolbar.
void CToolBarObject::GetFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(font_.Get(), kelto::macro_ref::kAddRef);
}
void CToolBarObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

// The argument is fetched but nothing is read from it. The only lasting change is the flag that
// GetImageMode reports and LeaveImageMode clears.
void CToolBarObject::LoadImage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(ObjectArgument(args, 0));
    imageMode_ = true;
}

void CToolBarObject::LeaveImageMode(kelto::CMacroArgs&, kelto::CMacroValue&) { imageMode_ = false; }

void CToolBarObject::GetImageMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(imageMode_ ? -1 : 0); }

// Gives the text exactly as last read, which can differ from what WriteTo would store.
void CToolBarObject::GetDefinition(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, definition_); }

void CToolBarObject::SaveImage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (!ObjectArgument(args, 0)) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
}

}  // namespace khost
