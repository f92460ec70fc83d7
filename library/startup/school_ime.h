#pragma once
// The input method of the current window as the school editions use it: the window's IME
// properties (its xvlIMEGetPrty), the grade dictionaries and conversion modes chosen from the
// login record or from the window's own dictionary mode.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The long of the current window's IME property n; 0 without a window.
int32_t ImeProperty(int32_t n);
// Property 0 is not 0.
bool IsImeAvailable();
// Property 1 with an input method, else -1.
int32_t GetImeLevel();
// 1 with an input method whose property 2 is 1, else -1.
int32_t GetSchoolImeState();

// The teacher's dictionary with roman input, or the pupil's grade dictionary with its input
// mode; nothing without the school input method or for a grade outside 0 to 5.
void SetDefaultDictionary();
// The window's dictionary mode turned into its dictionary, then its kanji and word modes into
// the conversion mode; nothing without the school input method.
void SetFrameIme();

// SETDEFAULTDIC(), SETFRAMEIME().
void SetDefaultDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFrameImeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
