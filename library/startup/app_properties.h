#pragma once
// Application properties that the host and the macros read and change by name: the file names
// kept under "\General\File", the operation settings under "\General\Operation", the
// application's full-screen display, the start-up error, and the macro-file run.

#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The value names of the files kept under "\General\File".
inline constexpr char16_t kPageStyleFile[] = u"PageStyle";
inline constexpr char16_t kParagraphStyleFile[] = u"ParagraphStyle";
inline constexpr char16_t kAlbumFile[] = u"Album";
inline constexpr char16_t kCalculationFile[] = u"Calculation";
inline constexpr char16_t kMenuFile[] = u"Menu";
inline constexpr char16_t kToolBoxFile[] = u"ToolBox";
inline constexpr char16_t kPrintStyleFile[] = u"PrintStyle";
inline constexpr char16_t kTableStyleFile[] = u"TableStyle";

// The file name stored under that value name as text; empty when there is none.
std::u16string GeneralFileName(std::u16string_view name);
void StoreGeneralFileName(std::u16string_view name, std::u16string_view file);

// GETx() -> string and SETx(file) of a file name kept under "\General\File".
void GetGeneralFileNameProcedure(const char16_t* name, kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetGeneralFileNameProcedure(const char16_t* name, kelto::CMacroArgs& args, kelto::CMacroValue& result);
template <const char16_t* Name>
void GetFileNameProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    GetGeneralFileNameProcedure(Name, args, result);
}
template <const char16_t* Name>
void SetFileNameProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetGeneralFileNameProcedure(Name, args, result);
}
inline constexpr auto& GetPageStyleFileName = GetFileNameProperty<kPageStyleFile>;
inline constexpr auto& SetPageStyleFileName = SetFileNameProperty<kPageStyleFile>;
inline constexpr auto& GetParagraphStyleFileName = GetFileNameProperty<kParagraphStyleFile>;
inline constexpr auto& SetParagraphStyleFileName = SetFileNameProperty<kParagraphStyleFile>;
inline constexpr auto& GetAlbumFileName = GetFileNameProperty<kAlbumFile>;
inline constexpr auto& GetCalculationFileName = GetFileNameProperty<kCalculationFile>;
inline constexpr auto& SetCalculationFileName = SetFileNameProperty<kCalculationFile>;
inline constexpr auto& SetMenuFileName = SetFileNameProperty<kMenuFile>;
inline constexpr auto& SetToolBoxFileName = SetFileNameProperty<kToolBoxFile>;
inline constexpr auto& GetPrintStyleFileName = GetFileNameProperty<kPrintStyleFile>;
inline constexpr auto& SetPrintStyleFileName = SetFileNameProperty<kPrintStyleFile>;
inline constexpr auto& GetTableStyleFileName = GetFileNameProperty<kTableStyleFile>;
inline constexpr auto& SetTableStyleFileName = SetFileNameProperty<kTableStyleFile>;

// SETRANGESTARTTYPE(long), SETDISPLAYESCMENU(bool, stored as 1 or 0): the operation setting.
void SetRangeStartTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDisplayEscMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETDISPLAYFULLSCREEN() -> bool: the application's DisplayFullScreen.
void GetDisplayFullScreenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETDISPLAYCHARINFORMATION(show): the current window's memo shows the character information or
// not (nothing without a window); the status bar's information is shown afresh.
void SetDisplayCharInformationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETBOOTERROR(): nothing in the library keeps a start-up error object, so always empty.
void GetBootErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTOMACROEXECUTE(): the host's open dialog for a macro file, then the engine's "Run" of the
// chosen file; nothing when the dialog is cancelled.
void MacroExecuteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
