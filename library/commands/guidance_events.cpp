/*
 * Shows and hides the status bar's guidance and wait texts for the document control's events. A
 * step number picks a row of the text table and the edition picks the column. One state record
 * holds the silencing flag and the wait cursor object between events, until ClearGuidanceEvents
 * resets both.
 */
#include "library/commands/guidance_events.h"

#include <array>
#include <iterator>

#include "library/commands/host_calls.h"
#include "library/commands/status_guidance.h"
#include "library/frame/host_edition.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

// Texts of the pointing steps 0 to 13: the standard edition's and the school editions'. The
// blanks before "(Escｷｰ：ｷｬﾝｾﾙ)" are ideographic spaces.
struct GuidanceText {
    const char16_t* standard;
    const char16_t* school;
};
// A row's position is its kind number, so kind 6 is the frame prompt; a row put in between would
// shift the texts of the kinds after it.
constexpr std::array<GuidanceText, 14> kGuidanceTexts = {{
    {u"", u""},
    {u"しばらくお待ちください", u"しばらくお待ちください"},
    {u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"始点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"終点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"終点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"実行位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"実行する場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"移動先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"移動(いどう)先をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"枠を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"ワクをえらんでください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"大きさを指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"大きさをきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"図形を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"図をえらんでください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"マウス位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", u"マウスの場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"},
    {u"通常の速度で読み込みます", u"ふつうの速さで開きます"},
    {u"通常の速度で保存します", u"ふつうの速さで保存します"},
    {u"編集権が失われました", u"使えなくなりました"},
}};

struct GuidanceEventState {
    bool suppressed = false;
    plat::ComPtr<kelto::CDispatchPart> waitCursor;
};
GuidanceEventState g_events;

}  // namespace

void EventGuidance(int32_t kind) {
    // Tested before the suppression, so a kind such as -1 or 14 hides the text even while guidance
    // is silenced. It also keeps the index below within the table.
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kGuidanceTexts))) {
        HideGuidance();
        return;
    }
    if (g_events.suppressed) return;
    const GuidanceText& text = kGuidanceTexts[static_cast<size_t>(kind)];
    // Every edition but kHome gets the school text.
    DisplayGuidance(EditionIndex() == host_edition::kHome ? text.standard : text.school);
}

void EventWaitGuidance(int32_t type) {
    // Lets go of the earlier cursor before a new one is made, so two non-zero calls in a row do
    // not hold two.
    g_events.waitCursor = nullptr;
    if (type == 0) {
        HideWaitGuidance();
        return;
    }
    g_events.waitCursor = CreateWaitCursor();
    DisplayWaitGuidance(type);
}

void SetGuidanceEventSuppressed(bool suppressed) { g_events.suppressed = suppressed; }

// Only the state is reset; a text already on the status bar stays.
void ClearGuidanceEvents() { g_events = GuidanceEventState{}; }

void EventGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { EventGuidance(LongArgumentAt(args, 0)); }
void EventWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventWaitGuidance(LongArgumentAt(args, 0));
}
void GuidanceEventDisappearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetGuidanceEventSuppressed(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

}  // namespace klib
