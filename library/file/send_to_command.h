#pragma once
// EXECUTESENDTO(dialog data) -> long: the current document, whole or the ranges the user picks,
// saved as a copy into a temporary file of the common work folder and handed to one entry of
// the Send To folder (send_to_handover.h): 0 sent, -1 not sent. The dialog data: element 2
// item 2 what to send (1 the whole document, else ranges); element 3 items 1 the entry's number
// (from 1, in DIZEZ_FILGETSENDTOLIST's order), 2 the save type name, 3 the temporary file's
// extension without its period (empty: none).
//
// The temporary name is the document's name without its extension, then "." and the dialog's
// extension; when the shared file object finds that file neither absent nor writable over
// (Open answers other than 0, 1 and -13), "_1" to "_100" go before the extension; after 101
// tries message 0x1030870. A new document sent to a folder is renamed, in the work folder, to
// the first name that the destination folder does not hold yet. Every temporary file that is
// handed on is deleted when the library ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

namespace send_to_result {
inline constexpr int32_t kNoTemporaryName = 0x1030870;
inline constexpr int32_t kNotSent = 0x1030947;
inline constexpr int32_t kMaxNumberedTries = 100;
}  // namespace send_to_result

// The document's name without its extension ("a." loses only the period).
std::u16string SendToBaseName(std::u16string_view documentName);
// The first of the names base(.extension), base_1(.extension) ... base_100(.extension), joined
// to the folder, that `usable` accepts; none after 101 refusals.
std::optional<std::u16string> FindSendToTemporaryPath(std::u16string_view folder, std::u16string_view base,
                                                      std::u16string_view extension,
                                                      const std::function<bool(const std::u16string&)>& usable);

int32_t ExecuteSendTo(const kelto::CMacroValue& dialogData);
void ExecuteSendToProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
