/*
 * Finds the first item in kJumps that the current character carries and calls the matching jump
 * method of Cursor. No current character at all ends the command silently; only a character
 * without a listed item beeps.
 */
#include "library/insert/current_character_jump.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/insert_command_steps.h"

namespace klib {
namespace {

// The item of the current character and the cursor's jump it calls for, in the order they are
// tried.
struct JumpOfItem {
    const char16_t* item;
    const char16_t* jump;
};
// The first match wins: a character with both Numbering and FootNote jumps by its numbering. The
// first two rows cross over, each calling the jump named for the other side.
constexpr JumpOfItem kJumps[] = {
    {u"Numbering", u"JumpReferNumbering"},
    {u"ReferNumbering", u"JumpNumbering"},
    {u"ReferPage", u"JumpReferPage"},
    {u"FootNote", u"JumpFootnote"},
};

void JumpFromCurrentCharacter() {
    kelto::CMacroValue current;
    ReadMember(*RequiredGlobal(u"Document"), u"CurrentCharacter", current);
    const plat::ComPtr<kelto::CDispatchPart> character = ObjectOf(current);
    if (!character) return;
    for (const JumpOfItem& jump : kJumps) {
        kelto::CMacroValue item;
        ReadMember(*character, jump.item, item);
        // A member that holds no object counts as absent, and the next row is tried.
        if (!ObjectOf(item)) continue;
        CallPlainMethod(*RequiredGlobal(u"Cursor"), jump.jump);
        return;
    }
    CallProcedure(u"MessageBeep", nullptr);
}

}  // namespace

void JumpCFrameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = TextOf(*args.GetItem(0));
    RunInsertCommand([&] {
        ShowCommandHistory(name);
        JumpFromCurrentCharacter();
    });
}

}  // namespace klib
