/*
 * Drives the edit root of a laid-out document the way a keyboard would and prints the state after
 * each step. A status line and a macro log are attached to the engine for the length of the run;
 * each printed line combines the caret, the slots and the macro records gathered since the
 * previous line. Layout, edit root and typing window have to exist before the first key, and they
 * are let go in order: listeners first, then the window, then the document.
 */
#include "host/demo/demo_typing_steps.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/macro_step.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"
#include "platform/win/windows.h"

namespace khost::demo {

namespace {

// Fourteen characters of one UTF-16 unit each, so cutting it unit by unit never splits a
// character.
constexpr std::u16string_view kSentence = u"今日は新しい文書を作ります。";

// The status line of the active pane as the engine fills it: slots 20-25 by id.
class StatusLine : public vlk::IEditViewSite {
public:
    void RemoveSlot(int32_t id) override { slots_.erase(id); }
    void AddNumberSlot(int32_t id, int32_t /*width*/) override { slots_[id] = "0"; }
    void AddLabelSlot(int32_t id, int32_t /*width*/, std::u16string_view text) override { slots_[id] = Utf8(text); }
    void SetNumberSlot(int32_t id, int32_t value) override { slots_[id] = std::to_string(value); }

    // A slot that was removed or never added shows as "-": with only slot 20 at 1 and slot 22 at 3
    // the result is "1 - 3 - - -". Other ids are kept but not shown.
    std::string Describe() const {
        std::string text;
        for (int32_t id = 20; id <= 25; ++id) {
            const auto it = slots_.find(id);
            text += it != slots_.end() ? it->second : "-";
            text += id < 25 ? " " : "";
        }
        return text;
    }

private:
    std::map<int32_t, std::string> slots_;
};

// The macro records the host receives, printed as they come.
class MacroLog : public vlk::IControlEventSink {
public:
    // Function 7 with the values 1 and 2 becomes "7(1, 2)"; without values it is "7()".
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        std::string text = std::to_string(function) + "(";
        for (size_t i = 0; i < values.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(values[i]);
        lines_.push_back(text + ")");
    }
    void MacroString(int32_t function, int32_t /*type*/, std::u16string_view text) override {
        lines_.push_back(std::to_string(function) + "(" + Quoted(text) + ")");
    }
    void Beep() override { lines_.push_back("beep"); }

    // Empties the log as it reads it, so a record is reported once, with the step that caused it.
    std::string Take() {
        std::string text;
        for (const std::string& line : lines_) text += (text.empty() ? "" : ", ") + line;
        lines_.clear();
        return text.empty() ? "none" : text;
    }

private:
    std::vector<std::string> lines_;
};

// Lends its own status_ and macros_ to the engine by address. That is why it can't be copied, and
// why it has to be destroyed while the document and the edit root still exist.
class TypingSteps {
public:
    TypingSteps(DemoDocument& document, vlk::CEditPublic& root) : document_(document), root_(root) {
        root_.SetViewSite(&status_);
        // The sink is set before recording starts, and the destructor stops recording before it
        // takes the sink away, so recording is on only while there is a receiver.
        document_.Control().SetEventSink(&macros_);
        document_.Control().SetMacroRecording(true);
    }
    ~TypingSteps() {
        document_.Control().SetMacroRecording(false);
        document_.Control().SetEventSink(nullptr);
        root_.SetViewSite(nullptr);
    }
    TypingSteps(const TypingSteps&) = delete;
    TypingSteps& operator=(const TypingSteps&) = delete;

    // Page, line and item are counted from zero in the caret and printed from one; the character
    // index is printed as it is. Calling this also empties the macro log.
    void Print(std::string_view step, int32_t result) {
        const vlk::CEditCaret& caret = root_.GetCaret();
        std::cout << "  " << Padded(step, 34) << "result " << result << ", caret at " << caret.GetCharIndex()
                  << " (page " << caret.GetPosition().Page + 1 << ", line " << caret.GetParaIndex() + 1 << ", item "
                  << caret.GetLineInPara() + 1 << "), slots 20-25: " << status_.Describe()
                  << ", macro records: " << macros_.Take() << '\n';
    }

    // Types the sentence one unit at a time as keys do, each key but the last finding the next
    // one waiting in the queue.
    bool TypeSentence(plat::win::WindowHandle window) {
        // The posted key only makes the queue non-empty; its 'A' is never typed. It has to be
        // posted before TypeText, which is to find it waiting, and is taken out afterwards so that
        // keys don't pile up. For 14 units that makes 13 posts, and the last unit meets an empty
        // queue.
        for (size_t i = 0; i < kSentence.size(); ++i) {
            const bool more = i + 1 < kSentence.size();
            if (more && !plat::win::PostMessage(window, plat::win::WM_KEYDOWN, 'A', 0)) return false;
            if (root_.TypeText(kSentence.substr(i, 1), true) == 0) return false;
            plat::win::Message key;
            if (more && !plat::win::PeekMessage(key, true)) return false;
        }
        return true;
    }

    // The macro step is recorded only when the break went in, so a refused break leaves no record
    // from here.
    int32_t Break(int32_t kind) {
        vlk::CMacroStep step;
        const int32_t result = root_.GetEditCursor().InsertBreak(root_.GetCaret(), kind, &step);
        if (result != 0) step.Record(document_.Control());
        return result;
    }

private:
    DemoDocument& document_;
    vlk::CEditPublic& root_;
    StatusLine status_;
    MacroLog macros_;
};

// The first units of the body with the tab and the paragraph break shown as arrows.
std::u16string StartOfBody(DemoDocument& document) {
    // Room for the 14 units of the sentence, the tab, the break and a little of the old text
    // behind them. The buffer is then cut to the count really read, with a negative count taken as
    // zero.
    std::u16string text(20, u'\0');
    const int32_t n = document.Body().GetChars(0, static_cast<int32_t>(text.size()), text.data());
    text.resize(static_cast<size_t>(std::max(n, 0)));
    std::replace(text.begin(), text.end(), u'\t', u'→');
    std::replace(text.begin(), text.end(), u'\n', u'↵');
    return text;
}

}  // namespace

bool ShowTyping(std::u16string_view text, bool fixedFonts) {
    PrintSection("Typing");
    const DemoMeasuring measuring(fixedFonts);

    DemoDocument document;
    if (!document.IsOpen()) return ReportFailure("building an engine for typing");
    if (ImportSampleText(text, document.Body(), 0) <= 0) return ReportFailure("importing the text to type into");
    vlk::CALayoutManager* manager = vlk::GetLayoutManager(document.Control());
    if (manager == nullptr || manager->ResetLayout(0) != 1 || manager->LayoutAll() != 1) {
        return ReportFailure("laying out the text to type into");
    }
    vlk::CEditPublic* root = vlk::GetEditRoot(document.Control());
    if (root == nullptr) return ReportFailure("making the edit root object");
    // The window is there for its message queue; its handler answers 0 to everything. The edit
    // root and TypeSentence must be given the same handle, or the waiting keys would go unnoticed.
    const plat::win::WindowHandle window =
        plat::win::CreateWindow({u"control", 0, {0, 0, 640, 480}, true, [](const plat::win::Message&) { return 0; }});
    if (window == 0) return ReportFailure("making the control window");
    root->SetTypingWindow(window);
    bool done = true;
    {
        // The enclosing block ends the life of steps, and so detaches its listeners, before the
        // window is taken down.
        TypingSteps steps(document, *root);
        root->SetCaretPosition(0);
        std::cout << "  the sentence " << Quoted(kSentence) << " typed key by key at the start of the text, the next key\n"
                  << "  always waiting, goes in as runs of at most nine units:\n";
        const bool typed = steps.TypeSentence(window);
        steps.Print("typed the sentence", typed ? 1 : 0);
        const int32_t tab = steps.Break(vlk::CEditParaCursor::kBreakTab);
        steps.Print("a tab", tab);
        const int32_t paragraph = steps.Break(vlk::CEditParaCursor::kBreakParagraph);
        steps.Print("a paragraph break", paragraph);
        std::cout << "  the start of the text now: " << Quoted(StartOfBody(document)) << '\n';
        const struct {
            const char* name;
            int32_t code;
        } moves[] = {{"JumpEnd (code 5)", 5}, {"Up (code 0)", 0}, {"StartOfLine (code 11)", 11}, {"JumpBack (code 17)", 17}};
        // Move runs while the arguments are evaluated, so Print already shows the caret at its new
        // place. The results of the moves are printed but don't count towards done.
        for (const auto& move : moves) steps.Print(move.name, root->GetCaret().Move(move.code, 0));
        done = typed && tab == 1 && paragraph == 1;
    }
    // The root gives up the handle before the window is destroyed, so it never holds a dead one. A
    // failed step also gets here, because failures are only collected in done.
    root->SetTypingWindow(0);
    static_cast<void>(plat::win::DestroyWindow(window));
    return done || ReportFailure("typing");
}

}  // namespace khost::demo
