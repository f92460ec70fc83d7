#pragma once
// The toolbox after start-up: the definitions read all at once in place of the saved images of
// an image start, and a toolbar that start-up did not build added when it is first shown.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// 1 when the host's ToolBars has a toolbar of exactly that name, else 0.
int32_t ToolBarExists(std::u16string_view name);
// Adds the toolbar (id 0: the index the host offers) and gives its id; 0 without adding when
// checkExisting finds it already there. Failures of the host give 0.
int32_t DemandAddToolBar(std::u16string_view name, int32_t id, bool updateState, bool checkExisting);
// True at once when nothing waits to be read; False without force; else reads every waiting
// definition and gives True.
bool CheckReadFrom(bool force);

// The standard toolbar's definition read from the toolbox file, with the large icon table; a
// host error is dropped and leaves it unread.
void ReadStandardToolBar();
// One step of the reading after an image start: the standard toolbar first, then the next
// visible toolbar still showing its image. 1 while toolbars wait, else 0 (also on a failure).
int32_t ReadNextToolBarDefinition();

// Named procedures: TBX_GETEXISTNAMEINTB(name) -> long, TBX_DODEMANDADD(name, id, update state,
// check existing) -> long, TBX_CHKREADFROM(force) -> Boolean.
void TbxGetExistNameInToolBars(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxDoDemandAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxChkReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
