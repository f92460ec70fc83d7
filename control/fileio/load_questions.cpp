/*
 * Supplies the wording of a load's questions and reduces two kinds of answer, a Yes or No from the
 * message box and a number from the host, to the same two file results, kOk and kCancelled. The
 * functions keep no state and can be called in any order.
 */
#include "control/fileio/load_questions.h"

#include <utility>

#include "control/fileio/file_results.h"

namespace vlk {

namespace {

constexpr std::pair<uint32_t, std::u16string_view> kQuestionTexts[] = {
    {load_question::kWriteProtected, u"ディスクが保護されているため、\n参照専用で読み込みます。\n読み込みますか？"},
    {load_question::kInUse, u"他で編集されています。読込を続けますか？"},
    {load_question::kReadOnlyFolder, u"参照専用フォルダのファイルです。読込を続けますか？"},
    {load_question::kReadOnlyFile, u"参照専用ファイルです。読込を続けますか？"},
    {load_question::kReadOnlyFolderNoForcedEdit, u"参照専用フォルダのファイルは強制編集できません。\n参照専用で読み込みを継続しますか？"},
    {load_question::kWriteProtectedNoForcedEdit, u"ディスクが保護されているため強制編集できません。\n参照専用で読み込みますか？"},
    {load_question::kVersion3FilesMissing, u"Ver.3ﾌｧｲﾙを読み込むために必要なﾌｧｲﾙが見つかりません。ﾃｷｽﾄとして読み込みますか？"},
};

constexpr std::u16string_view kOtherQuestionText = u"処理を継続しますか？";

// Both values cancel the load; any other number, 0 or 1 for example, lets it go on.
constexpr int32_t kHostCancel = 4;
constexpr int32_t kHostNoAnswer = -1;

}  // namespace

std::u16string_view LoadQuestionText(uint32_t questionCode) {
    for (const auto& [code, text] : kQuestionTexts) {
        if (code == questionCode) return text;
    }
    // An unlisted code still gets a usable question, so callers need not handle an empty text.
    return kOtherQuestionText;
}

uint16_t QuestionResultOfBoxAnswer(bool yes) { return yes ? file_result::kOk : file_result::kCancelled; }

uint16_t QuestionResultOfHostAnswer(int32_t hostAnswer) {
    // Only an answer given goes on: a host that stores none has not agreed to the load.
    return hostAnswer == kHostCancel || hostAnswer == kHostNoAnswer ? file_result::kCancelled : file_result::kOk;
}

}  // namespace vlk
