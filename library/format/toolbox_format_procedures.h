#pragma once
// The format entries the toolbox's boxes run by name ("ApplyToolboxFontSize",
// "ApplyToolboxFontName", "RestoreToolboxComboDisplay", "ApplyStyleFromCombo"): the toolbox lives
// below the format commands, so the library offers them as a procedure library of their own,
// registered while the library object lives.

#include "common/dispatch/automation_object.h"
#include "library/format/style_combo_apply.h"
#include "library/format/toolbox_font_size_boxes.h"

namespace klib {

class CToolboxFormatProcedures : public kelto::CAutomationObject<CToolboxFormatProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// Each library object registers the entries when it is made and unregisters them at its end; they
// stay registered while one object lives.
void RegisterToolboxFormatProcedures();
void UnregisterToolboxFormatProcedures();

}  // namespace klib
