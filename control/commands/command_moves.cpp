// The caret moves of the key commands: moves by movement code, the arrow steps by writing
// direction, page and screen moves and the steps between panes.

#include <array>
#include <optional>

#include "control/commands/command_context.h"
#include "control/core/shell/vireon_control.h"
#include "control/core/shell/wait_guidance.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

constexpr int32_t kPlain = CEditCaret::kSelectPlain;
constexpr int32_t kExtend = CEditCaret::kSelectExtend;
// The move that runs long enough for the host to show a wait notice.
constexpr uint32_t kDocumentEndCommand = 32786;

// A move by movement code: the command, the code, the selection mode, the macro record (function
// 0: none) and whether status flags 14 and 36 stop it.
struct CodeMove {
    uint32_t command;
    int32_t code;
    int32_t selection;
    int32_t function;
    int32_t value;
    bool guarded;
};

constexpr CodeMove kCodeMoves[] = {
    {32771, 10, kPlain, 1356, 2, false},  {32964, 10, kExtend, 1356, 2, false},  // End
    {33015, 9, kPlain, 1356, 1, false},   {33089, 9, kExtend, 1356, 1, false},   // Ctrl+T
    {32780, 12, kPlain, 1351, 1, false},  {32965, 12, kExtend, 1351, 1, false},  // Ctrl+W
    {32772, 11, kPlain, 1367, 1, false},  {32973, 11, kExtend, 1367, 1, false},  // Home
    {33108, 11, kPlain, 1367, 1, false},  {33110, 10, kPlain, 1356, 2, false},
    {33111, 12, kPlain, 1351, 1, false},
    {32783, 15, kPlain, 1369, 1, true},   {32960, 15, kExtend, 1369, 1, true},   // Ctrl+K
    {32784, 16, kPlain, 1358, 1, true},   {32961, 16, kExtend, 1358, 1, true},   // Ctrl+L
    {32959, 17, kPlain, 1326, 1, true},   {33009, 17, kExtend, 1326, 1, true},   // Ctrl+=
    {32785, 4, kPlain, 1337, 1, true},    {32989, 4, kExtend, 1337, 1, true},    // Ctrl+Home
    {32786, 5, kPlain, 1327, 1, true},    {32990, 5, kExtend, 1327, 1, true},    // Ctrl+End
    {32982, 24, kPlain, 1359, 1, false},  {32991, 24, kExtend, 1359, 1, false},  // previous word
    {32983, 23, kPlain, 1366, 1, false},  {32992, 23, kExtend, 1366, 1, false},  // next word
    {32977, 8, kPlain, 1386, 1, false},   {32985, 7, kPlain, 1385, 1, false},    // cells
    {33010, 18, kPlain, 1362, 1, false},                                          // next line start
    {32909, 34, kPlain, 0, 0, false},     {32906, 35, kPlain, 0, 0, false},      // rectangle steps
    {32907, 36, kPlain, 0, 0, false},     {32908, 37, kPlain, 0, 0, false},
};

const CodeMove* FindCodeMove(uint32_t command) {
    for (const CodeMove& move : kCodeMoves) {
        if (move.command == command) return &move;
    }
    return nullptr;
}

int32_t RunCodeMove(const CCommandContext& context, const CodeMove& move) {
    if (move.guarded && context.Guarded()) return 1;
    std::optional<CWaitGuidance> wait;
    if (move.command == kDocumentEndCommand) wait.emplace(context.Control());
    CEditCaret* caret = context.Caret();  // after the notice: the host may have let the engine go
    const int32_t result = caret != nullptr ? caret->Move(move.code, move.selection) : 0;
    wait.reset();
    return move.function != 0 ? context.Recorded(result, move.function, move.value) : result;
}

int32_t RunCode(const CCommandContext& context, uint32_t command) {
    return RunCodeMove(context, *FindCodeMove(command));
}

// Arrow keys: 0 Up, 1 Down, 2 Left, 3 Right.
enum Arrow : int32_t { kUp, kDown, kLeft, kRight };

// Step directions of MoveCommand: 0 previous line, 1 next line, 2 previous character, 3 next
// character, and the macro function each records.
constexpr std::array<int32_t, 4> kStepFunction = {1355, 1352, 1353, 1354};

// The caret state bit of a step that ended on a two-unit element: the step is recorded twice, so
// that a replay takes both units.
constexpr uint32_t kTwoUnitStep = 0x40;

// One arrow step in a direction, recorded with value 1.
int32_t Step(const CCommandContext& context, int32_t direction, int32_t selection) {
    CEditCaret* caret = context.Caret();
    if (caret == nullptr) return 0;
    const int32_t result = caret->MoveCommand(direction, selection);
    const bool twoUnits = (caret->GetState() & kTwoUnitStep) != 0;  // read before the host hears
    (void)context.Recorded(result, kStepFunction[direction], 1);
    if (twoUnits) (void)context.Recorded(result, kStepFunction[direction], 1);
    return result;
}

// Page and screen moves; 0 while the in-place figure editor of mode 10 refuses them.
int32_t RunScreenMove(const CCommandContext& context, uint32_t command);

// An arrow key: the step across or along the line by the writing direction; in function mode
// 16 the keys along the page order turn pages instead.
int32_t RunArrow(const CCommandContext& context, Arrow arrow, int32_t selection) {
    const bool vertical = context.IsVertical();
    if (context.Control().GetFunctionMode() == 16) {
        if (!vertical && arrow == kLeft) return RunScreenMove(context, 32978);
        if (!vertical && arrow == kRight) return RunScreenMove(context, 32979);
        if (vertical && arrow == kUp) return RunScreenMove(context, 33046);
        if (vertical && arrow == kDown) return RunScreenMove(context, 33047);
        return 0;
    }
    static constexpr std::array<int32_t, 4> kVerticalDirection = {2, 3, 1, 0};
    return Step(context, vertical ? kVerticalDirection[arrow] : arrow, selection);
}

// The Ctrl+arrows of table 205 (Up, Down, Left, Right): along the line of text they step by
// word; across it the plain ones go to the host as Up (Left in vertical writing: Down) with
// Ctrl and the extending ones do nothing.
int32_t RunCtrlArrow(const CCommandContext& context, Arrow arrow, bool extend) {
    const bool vertical = context.IsVertical();
    const bool along = vertical ? (arrow == kUp || arrow == kDown) : (arrow == kLeft || arrow == kRight);
    if (along) {
        const bool backward = arrow == kUp || arrow == kLeft;
        return RunCode(context, extend ? (backward ? 32991 : 32992) : (backward ? 32982 : 32983));
    }
    if (extend) return 0;
    const bool towardsStart = vertical ? arrow == kRight : arrow == kUp;
    return context.ReportKey(towardsStart ? vkey::kUp : vkey::kDown, kCtrlDown);
}

struct ScreenMove {
    uint32_t command;
    int32_t kind;  // 0 screen up, 1 screen down, 2 previous page, 3 next page
    int32_t selection;
    int32_t function;
};

constexpr ScreenMove kScreenMoves[] = {
    {32969, 1, kPlain, 1372}, {32968, 0, kPlain, 1373}, {32975, 1, kExtend, 1372}, {32974, 0, kExtend, 1373},
    {32979, 3, kPlain, 1374}, {32978, 2, kPlain, 1371}, {33046, 2, kPlain, 1376}, {33047, 3, kPlain, 1375},
};

// Movement codes of the page moves.
constexpr int32_t kNextPageCode = 19;
constexpr int32_t kPrevPageCode = 20;

int32_t RunScreenMove(const CCommandContext& context, uint32_t command) {
    const ScreenMove* move = nullptr;
    for (const ScreenMove& candidate : kScreenMoves) {
        if (candidate.command == command) move = &candidate;
    }
    if (move == nullptr) return 0;
    if (context.Control().GetFunctionMode() == 10 && context.Site().InPlaceEditorRefuses()) return 0;
    CEditCaret* caret = context.Caret();
    if (caret == nullptr) return 0;
    int32_t result = 0;
    if (move->kind <= 1) {
        result = caret->PageScrollKey(move->kind, move->selection);
    } else {
        result = caret->MoveCommand(move->kind == 3 ? kNextPageCode : kPrevPageCode, move->selection);
    }
    return context.Recorded(result, move->function, 1);
}

// The frame mode's Ctrl+arrows (Up, Down, Right, Left): in frame sub-mode 3 with the second key
// assignment they move into the neighbouring pane instead.
int32_t RunNeighbourPane(const CCommandContext& context, int32_t direction);

int32_t RunFrameArrow(const CCommandContext& context, int32_t direction, int32_t selection, uint32_t paneCommand) {
    if (selection == 4 && context.DocumentStateBit(0)) return 0;
    if (selection == 8 && context.Site().FrameSubMode() == 3 && context.Control().GetKeyAssign() != 1) {
        return RunNeighbourPane(context, static_cast<int32_t>(paneCommand - 33055));
    }
    CEditCaret* caret = context.Caret();
    if (caret == nullptr) return 0;
    return caret->MoveCommand(direction, selection);
}

// The caret into the view's tile in a direction of FindNeighbourTile; 0 when there is none.
int32_t JumpToTile(const CCommandContext& context, int32_t direction) {
    CEditCaret* caret = context.Caret();
    if (caret == nullptr) return 0;
    const int32_t tile = caret->GetRoot().ViewSite().FindNeighbourTile(direction);
    return tile >= 0 ? caret->JumpToPane(tile) : 0;
}

// Pane steps of table 228: the caret into the pane below, above, right or left.
constexpr std::array<int32_t, 4> kNeighbourFunction = {1345, 1348, 1347, 1346};
constexpr std::array<int32_t, 4> kNeighbourTile = {IEditViewSite::kTileBelow, IEditViewSite::kTileAbove,
                                                   IEditViewSite::kTileRight, IEditViewSite::kTileLeft};

int32_t RunNeighbourPane(const CCommandContext& context, int32_t direction) {
    return context.Recorded(JumpToTile(context, kNeighbourTile[direction]), kNeighbourFunction[direction], 1);
}

// One-line scrolls of the other pane: down, up, right, left.
constexpr std::array<int32_t, 4> kOtherPaneFunction = {1380, 1377, 1379, 1378};

int32_t RunOtherPaneScroll(const CCommandContext& context, int32_t direction) {
    constexpr int32_t kLineBack = 0;
    constexpr int32_t kLineOn = 1;
    CEditPublic* root = context.Root();
    const bool horizontal = direction >= 2;
    const int32_t code = direction % 2 == 0 ? kLineOn : kLineBack;
    const bool scrolled = root != nullptr && root->ViewSite().ScrollOtherTile(horizontal, code);
    return context.Recorded(scrolled ? 1 : 0, kOtherPaneFunction[direction], 1);
}

// F6 and Shift+F6 of table 208: F6 ends the range marking of a range other than a rectangle;
// otherwise the caret goes into the next (previous) pane of the view.
int32_t RunPaneSwitch(const CCommandContext& context, bool backward) {
    CEditCaret* caret = context.Caret();
    if (!backward && caret != nullptr && caret->GetCurrentRange() != nullptr &&
        caret->GetCurrentRange()->GetRangeType() != CRangeUnit::kTypeRectangle) {
        return context.EndRangeMarking(8);
    }
    const int32_t direction = backward ? IEditViewSite::kTilePrevious : IEditViewSite::kTileNext;
    return context.Recorded(JumpToTile(context, direction), 1329, backward ? 2 : 1);
}

}  // namespace

CommandAnswer RunMoveCommand(const CCommandContext& context, uint32_t command) {
    if (FindCodeMove(command) != nullptr) return RunCode(context, command);
    switch (command) {
        case 32777: case 33048: return RunArrow(context, kUp, kPlain);
        case 32769: case 33050: return RunArrow(context, kDown, kPlain);
        case 32770: case 33051: return RunArrow(context, kLeft, kPlain);
        case 32774: case 33099: return RunArrow(context, kRight, kPlain);
        case 32793: return RunArrow(context, kUp, kExtend);
        case 32794: return RunArrow(context, kDown, kExtend);
        case 32795: return RunArrow(context, kLeft, kExtend);
        case 32796: return RunArrow(context, kRight, kExtend);
        case 33170: case 33171: case 33172: case 33173:
            return RunCtrlArrow(context, static_cast<Arrow>(command - 33170), false);
        case 33174: case 33175: case 33176: case 33177:
            return RunCtrlArrow(context, static_cast<Arrow>(command - 33174), true);
        // The direct steps of tables 207, 208, 213 and 214: down, up, left, right.
        case 32894: case 32820: return Step(context, 1, kPlain);
        case 32901: case 32821: return Step(context, 0, kPlain);
        case 32896: case 32823: return Step(context, 2, kPlain);
        case 32898: case 32822: return Step(context, 3, kPlain);
        // Table 208: Ctrl+arrows with option 8, Shift+arrows with option 4.
        case 33081: return RunFrameArrow(context, 0, 8, 33056);
        case 33082: return RunFrameArrow(context, 1, 8, 33055);
        case 33084: return RunFrameArrow(context, 2, 8, 33058);
        case 33083: return RunFrameArrow(context, 3, 8, 33057);
        case 32900: return RunFrameArrow(context, 0, 4, 0);
        case 32895: return RunFrameArrow(context, 1, 4, 0);
        case 32897: return RunFrameArrow(context, 2, 4, 0);
        case 32899: return RunFrameArrow(context, 3, 4, 0);
        case 32969: case 32968: case 32975: case 32974: case 32979: case 32978: case 33046: case 33047:
            return RunScreenMove(context, command);
        case 33059: case 33060: case 33061: case 33062:
            return RunOtherPaneScroll(context, static_cast<int32_t>(command - 33059));
        case 33055: case 33056: case 33057: case 33058:
            return RunNeighbourPane(context, static_cast<int32_t>(command - 33055));
        case 32972: return RunPaneSwitch(context, false);
        case 32997: return RunPaneSwitch(context, true);
        default: return std::nullopt;
    }
}

}  // namespace vlk
