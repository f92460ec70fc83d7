#pragma once
// The questions that a load asks the user or the host before it goes on with a file that has a
// problem, with their fixed message codes, the texts of the control's own message box, and the
// answers turned into file results (0 go on, 37 cancel).

#include <cstdint>
#include <functional>
#include <string_view>

namespace vlk {

namespace load_question {
inline constexpr uint32_t kWriteProtected = 0x010107EB;              // read it read-only?
inline constexpr uint32_t kInUse = 0x01010845;                       // edited elsewhere
inline constexpr uint32_t kReadOnlyFolder = 0x01010846;
inline constexpr uint32_t kReadOnlyFile = 0x01010847;
inline constexpr uint32_t kReadOnlyFolderNoForcedEdit = 0x01010852;  // forced edit impossible
inline constexpr uint32_t kWriteProtectedNoForcedEdit = 0x01010853;  // forced edit impossible
inline constexpr uint32_t kVersion3FilesMissing = 0x01010860;        // load as text instead?
}  // namespace load_question

// The longest question text in code page 932 bytes; the message box copies it into a 256-byte
// buffer.
inline constexpr size_t kQuestionTextMaxBytes = 255;

// The text of the control's own message box for a question; "処理を継続しますか？" for a code
// without a text of its own.
std::u16string_view LoadQuestionText(uint32_t questionCode);

// File result of the answer of the control's message box (buttons Yes and No): No cancels.
uint16_t QuestionResultOfBoxAnswer(bool yes);

// File result of the host's answer to a question asked with button set 1: 4 cancels, anything
// else goes on (no answer, -1, included).
uint16_t QuestionResultOfHostAnswer(int32_t hostAnswer);

// Asks a question (through the message box or the host, as the load's flags say) and answers
// its file result: 0 to go on, 37 to cancel.
using LoadQuestionAsker = std::function<uint16_t(uint32_t questionCode)>;

}  // namespace vlk
