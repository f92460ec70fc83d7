/*
 * Builds a click's deferred command in one of three factories and later hands it to the
 * controller, choosing the call by which fields were filled rather than by the kind. The control
 * and caret are borrowed, so both must outlive the command.
 */
#include "control/editing/pending_click_command.h"

#include <new>

#include "control/editing/edit_controller_site.h"

namespace vlk {

std::unique_ptr<CPendingClickCommand> CPendingClickCommand::ForCaret(CVireonControl& control, CEditCaret& caret) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CPendingClickCommand>(new CPendingClickCommand(kAtCaret, control, &caret, 0, 0));
}

std::unique_ptr<CPendingClickCommand> CPendingClickCommand::ForBox(CVireonControl& control, int32_t word1,
                                                                   int32_t word2) {
    return std::unique_ptr<CPendingClickCommand>(new CPendingClickCommand(kOnBox, control, nullptr, word1, word2));
}

std::unique_ptr<CPendingClickCommand> CPendingClickCommand::ForLink(CVireonControl& control, std::u16string target,
                                                                    std::u16string anchor) {
    std::unique_ptr<CPendingClickCommand> command(new (std::nothrow) CPendingClickCommand(kOnBox, control, nullptr, -1, 0));
    if (command == nullptr) return nullptr;
    command->target_ = std::move(target);
    command->anchor_ = std::move(anchor);
    return command;
}

int32_t CPendingClickCommand::Run(IEditControllerSite& controller) {
    if (caret_ != nullptr) return controller.RunCaretClickCommand(control_, *caret_);
    // ForLink and ForBox share kOnBox, so the target alone tells them apart; a link built with an
    // empty target would reach RunBoxClickCommand with words -1 and 0.
    if (!target_.empty()) return controller.RunLinkClickCommand(target_, anchor_);
    return controller.RunBoxClickCommand(control_, word1_, word2_);
}

}  // namespace vlk
