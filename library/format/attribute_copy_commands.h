#pragma once
// The attribute copy commands: the character or paragraph attributes at a place the user points
// at copied onto the marked ranges, or onto ranges asked for afterwards, during which a key opens
// the attribute dialog in copy mode to restrict what is copied. The copied values travel through
// the saved data of the attribute dialogs ("属性01", "属性02").

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void CopyCharAttributes(std::u16string_view commandName);
void CopyParaAttributes(std::u16string_view commandName);
// The attribute dialog opened in copy mode; confirming it restricts the paste to what it shows.
void OpenCharCopyDialog();
void OpenParaCopyDialog();

// On every marked range: its own character attributes removed (only the base position when
// the copy dialog was confirmed), then the dialog's copied values set, the base position
// given by `basePosition` unless `basePositionUndetermined`.
void PasteCopiedCharAttr(const kelto::CMacroValue& values, bool basePositionUndetermined, int32_t basePosition);
// On every marked range: its own paragraph attributes and character size removed (nothing when
// the copy dialog was confirmed), then the dialog's copied values applied.
void PasteCopiedParaAttr(const kelto::CMacroValue& values);

// CHARATTRIBUTECOPY(name), PARAATTRIBUTECOPY(name), OPENCHRATTRCPYDLG(), OPENPRGATTRCPYDLG().
void CharAttributeCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaAttributeCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenCharCopyDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenParaCopyDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
