#pragma once
// What the ruled-line mode commands share: the window's drawing object ("KeisenMakeObject") and
// line/column object ("KeisenModifyObject"), whether the control holds each ("KeisenMakeExist",
// "KeisenModifyExist" of "Edit"), the mode's remembered settings, the statements recorded, and
// the settings kept in the dialog data "罫線01" and "罫線06". A missing global object or member
// makes a step do nothing (a read gives 0).

#include <cstdint>
#include <initializer_list>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

using KeisenObject = plat::ComPtr<kelto::CDispatchPart>;

inline constexpr const char16_t* kKeisenMakeProperty = u"KeisenMakeObject";
inline constexpr const char16_t* kKeisenModifyProperty = u"KeisenModifyObject";
inline constexpr const char16_t* kKeisenDrawData = u"罫線01";
inline constexpr const char16_t* kKeisenChangeData = u"罫線06";
// The statements of a line operation (execution mode, line position) and of a column operation
// (execution mode, recorded column position).
inline constexpr int32_t kKeisenLineStatement = 432;
inline constexpr int32_t kKeisenColumnStatement = 459;

bool KeisenMakeExists();
bool KeisenModifyExists();
// The window's object under that property, or null.
KeisenObject WindowKeisenObject(const char16_t* property);
// The property set by reference to `object`; null clears it.
void SetWindowKeisenObject(const char16_t* property, const KeisenObject& object);
// The object under the property deleted (its Delete()) and the property cleared.
void DeleteWindowKeisenObject(const char16_t* property);

// The drawing operation last started (0 at load, taken as 1) and the column operation setting
// of the line/column object (0 at load, taken as 1).
int32_t& KeisenLastOperation();
int32_t& KeisenColumnOperationSetting();

// The statement of drawing operation 1-5 (1679, 1680, 1681, 1677, 1678), 0 for another.
int32_t KeisenDrawingStatement(int32_t operation);
// A column position as recorded: 2 for position 1, 1 for any other.
int32_t RecordedColumnPosition(int32_t position);
// One statement of long arguments, only while a macro is being recorded.
void RecordKeisenStatement(int32_t statement, std::initializer_list<int32_t> arguments);
// A statement whose argument array holds only `value` at `key`.
void RecordKeisenArgumentAt(int32_t statement, int32_t key, int32_t value);

// The toolbox group of the edition's ruled-line mode shown or hidden.
void ShowKeisenToolboxGroup(bool show);
void SetToolButton(int32_t id, bool pressed);

// Dialog data d(element, item), read as a long (0 when missing), and written.
int32_t DialogDataLong(const kelto::CMacroValue& data, int32_t element, int32_t item);
bool DialogDataEmpty(const kelto::CMacroValue& data, int32_t element, int32_t item);
// The slot d(element, item), made (with the arrays on the way) when absent.
kelto::CMacroValue& DialogDataSlot(kelto::CMacroValue& data, int32_t element, int32_t item);
void PutDialogDataLong(kelto::CMacroValue& data, int32_t element, int32_t item, int32_t value);
// The dialog data stored back ("SETDIALOGDATA").
void SaveKeisenDialogData(kelto::CMacroValue& data);

// The cursor positions (what = 2) or all the settings (what = 1) kept in "罫線01", and for all
// settings the change range in "罫線06".
void SaveKeisenSettings(int32_t what);

}  // namespace klib
