#include "control/editing/pending_click_command.h"

#include "control/editing/edit_controller_site.h"

namespace vlk {

std::unique_ptr<CPendingClickCommand> CPendingClickCommand::ForCaret(CVireonControl& control, CEditCaret& caret) {
    return std::unique_ptr<CPendingClickCommand>(new CPendingClickCommand(kAtCaret, control, &caret, 0, 0));
}

std::unique_ptr<CPendingClickCommand> CPendingClickCommand::ForBox(CVireonControl& control, int32_t word1,
                                                                   int32_t word2) {
    return std::unique_ptr<CPendingClickCommand>(new CPendingClickCommand(kOnBox, control, nullptr, word1, word2));
}

int32_t CPendingClickCommand::Run(IEditControllerSite& controller) {
    if (caret_ != nullptr) return controller.RunCaretClickCommand(control_, *caret_);
    return controller.RunBoxClickCommand(control_, word1_, word2_);
}

}  // namespace vlk
