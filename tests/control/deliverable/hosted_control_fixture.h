#pragma once
// The assembled control as a host holds it: its IVLKelto object and the document's IDocument,
// IEdit, ICursor, ICurrentCharacter, ICharcterStyle, ICurrentParagraph, IParagrapghStyle and
// IRanges objects (and an IRange of a listed range on request), the frame collections and an item
// of a frame of each kind, their members called by name, and the state that a refused call
// leaves as it was (the body text, the caret, the undo steps, the function mode, Saved).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/automation/edit/frame_unit_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/assembly_fixture.h"

namespace vlk {

struct ControlState {
    std::u16string body;
    CTextPos caret;
    int32_t undoSteps = 0;
    int32_t functionMode = 0;
    bool saved = false;
    friend bool operator==(const ControlState&, const ControlState&) = default;
    // The text on one line: its breaks and other units below U+0020 (and U+FFFF) by their codes.
    static std::string Escaped(const std::u16string& text) {
        std::string out;
        for (const char16_t unit : text) {
            if (unit >= 0x20 && unit != 0xFFFF) {
                out += plat::Utf16ToUtf8(std::u16string(1, unit));
                continue;
            }
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
        }
        return out;
    }
    friend void PrintTo(const ControlState& state, std::ostream* out) {
        const CTextPos& caret = state.caret;
        *out << "{\"" << Escaped(state.body) << "\", caret text " << caret.TextId << " page " << caret.Page
             << " line " << caret.Line << " item " << caret.Item << " index " << caret.CharIndex << ", undo steps "
             << state.undoSteps << ", function mode " << state.functionMode << ", saved " << state.saved << "}";
    }
};

class HostedControlTest : public DeliverableAssemblyTest {
protected:
    // The control's window and objects, with `text` typed through IEdit.Insert. Without
    // withFrames the document gets none of the test's own frames.
    void Open(std::u16string_view text, bool withFrames = true) {
        CreateWindow(control_);
        kelto_ = control_.GetKeltoObject();
        ASSERT_NE(kelto_, nullptr);
        document_ = DispatchOf(*kelto_, u"Document");
        ASSERT_NE(document_, nullptr);
        edit_ = DispatchOf(*document_, u"Edit");
        cursor_ = DispatchOf(*document_, u"Cursor");
        ASSERT_NE(edit_, nullptr);
        ASSERT_NE(cursor_, nullptr);
        // The document keeps the current-character object, and that its style object.
        currentCharacter_ = DispatchOf(*document_, u"CurrentCharacter");
        ASSERT_NE(currentCharacter_, nullptr);
        charStyle_ = DispatchOf(*currentCharacter_, u"Style");
        ASSERT_NE(charStyle_, nullptr);
        currentParagraph_ = DispatchOf(*document_, u"CurrentParagraph");
        ASSERT_NE(currentParagraph_, nullptr);
        paraStyle_ = DispatchOf(*currentParagraph_, u"Style");
        ASSERT_NE(paraStyle_, nullptr);
        searchResult_ = DispatchOf(*document_, u"SearchResult");
        ASSERT_NE(searchResult_, nullptr);
        ranges_ = DispatchOf(*document_, u"Ranges");
        ASSERT_NE(ranges_, nullptr);
        panes_ = DispatchOf(*kelto_, u"Panes");
        ASSERT_NE(panes_, nullptr);
        // The collection keeps a pane object for each tile of the window.
        pane_ = DispatchOf(*panes_, u"CurrentPage");
        ASSERT_NE(pane_, nullptr);
        summarizer_ = DispatchOf(*document_, u"SummarizerInterface");
        ASSERT_NE(summarizer_, nullptr);
        proofread_ = DispatchOf(*document_, u"Proofread");
        ASSERT_NE(proofread_, nullptr);
        pageSetup_ = DispatchOf(*document_, u"PageSetup");
        ASSERT_NE(pageSetup_, nullptr);
        pageStyles_ = DispatchOf(*document_, u"PageStyles");
        ASSERT_NE(pageStyles_, nullptr);
        present_ = DispatchOf(*document_, u"Present");
        ASSERT_NE(present_, nullptr);
        systemFile_ = DispatchOf(*kelto_, u"SystemFile");
        ASSERT_NE(systemFile_, nullptr);
        // The frame selections object is made for the call: the test keeps it.
        Get(*document_, u"FrameSelections", frameSelectionsHolder_);
        frameSelections_ = dynamic_cast<kelto::CDispatchPart*>(frameSelectionsHolder_.GetObject());
        ASSERT_NE(frameSelections_, nullptr);
        // A frame unit object outside a frame operation (its starters change the function mode).
        frameUnit_ = MakeFrameUnitDispatch(*GetEditRoot(control_));
        ASSERT_NE(frameUnit_.Get(), nullptr);
        // The frame collections, kept by the frame controller, and an item of a frame of each
        // kind, made for the test.
        layoutBoxes_ = DispatchOf(*document_, u"LayoutBoxes");
        oleObjects_ = DispatchOf(*document_, u"OleObjects");
        mergeFields_ = DispatchOf(*document_, u"MergeFields");
        ASSERT_TRUE(layoutBoxes_ != nullptr && oleObjects_ != nullptr && mergeFields_ != nullptr);
        frameSetup_ = DispatchOf(*document_, u"FrameSetup");
        ASSERT_NE(frameSetup_, nullptr);
        if (withFrames) AddFrames();
        ASSERT_FALSE(HasFatalFailure());
        // The edit setup object is made for the call: the test keeps it.
        Get(*document_, u"EditSetup", setupHolder_);
        setup_ = dynamic_cast<kelto::CDispatchPart*>(setupHolder_.GetObject());
        ASSERT_NE(setup_, nullptr);
        Insert(text);
    }

    // A frame of each kind and the box's style object, made for the test.
    void AddFrames() {
        CDocumentModel* model = GetDocumentModel(control_);
        CDocFrameTable& frames = *model->GetFrameTable();
        CFrameController& controller = *model->GetFrameController();
        layoutBox_ = controller.GetFrameItem(frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>()));
        oleObject_ = controller.GetFrameItem(frames.RegisterFrame(std::make_unique<CEmbedDocFrame>()));
        mergeField_ = controller.GetFrameItem(frames.RegisterFrame(std::make_unique<CMergeFieldDocFrame>()));
        ASSERT_TRUE(layoutBox_.Get() != nullptr && oleObject_.Get() != nullptr && mergeField_.Get() != nullptr);
        // The box's style object is made for the read: the test keeps it.
        Get(*layoutBox_, u"Style", frameStyleHolder_);
        frameStyle_ = dynamic_cast<kelto::CDispatchPart*>(frameStyleHolder_.GetObject());
        ASSERT_NE(frameStyle_, nullptr);
    }

    // Types `text` at the caret through IEdit.Insert.
    void Insert(std::u16string_view text) {
        kelto::CMacroArgs args(1);
        kelto::CMacroString holder;
        holder.AssignWide(std::u16string(text).c_str());
        args.GetItemAt(0)->SetString(holder);
        args.GetItemAt(0)->TakeOwnership();
        kelto::CMacroValue typed;
        ASSERT_FALSE(Call(*edit_, u"Insert", kelto::invoke_flag::kMethod, args, typed).has_value());
        ASSERT_EQ(typed.ToLong(), 0);
    }

    // Selects the whole text and lists it: the range's IRange object, kept by the test.
    void ListWholeText() {
        kelto::CMacroArgs none(0);
        kelto::CMacroValue selected;
        ASSERT_FALSE(Call(*edit_, u"SelectAll", kelto::invoke_flag::kMethod, none, selected).has_value());
        ASSERT_FALSE(Call(*ranges_, u"Add", kelto::invoke_flag::kMethod, none, rangeHolder_).has_value());
        range_ = dynamic_cast<kelto::CDispatchPart*>(rangeHolder_.GetObject());
        ASSERT_NE(range_, nullptr);
    }

    // The object an object property answers, as the dispatch part its calls go through.
    static kelto::CDispatchPart* DispatchOf(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue result;
        Get(object, name, result);
        return result.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(result.GetObject())
                                                              : nullptr;
    }

    // The object of an interface of the control; null for one this fixture does not hold.
    kelto::CDispatchPart* ObjectOf(std::u16string_view interfaceName) const {
        if (interfaceName == u"IVLKelto") return kelto_;
        if (interfaceName == u"IDocument") return document_;
        if (interfaceName == u"IEdit") return edit_;
        if (interfaceName == u"ICursor") return cursor_;
        if (interfaceName == u"ICurrentCharacter") return currentCharacter_;
        if (interfaceName == u"ICharcterStyle") return charStyle_;
        if (interfaceName == u"ICurrentParagraph") return currentParagraph_;
        if (interfaceName == u"IParagrapghStyle") return paraStyle_;
        if (interfaceName == u"IEditSetup") return setup_;
        if (interfaceName == u"ISearchResult") return searchResult_;
        if (interfaceName == u"IRanges") return ranges_;
        if (interfaceName == u"IRange") return range_;
        if (interfaceName == u"IPanes") return panes_;
        if (interfaceName == u"IPane") return pane_;
        if (interfaceName == u"ISummarizerInterface") return summarizer_;
        if (interfaceName == u"IPelmoInterface") return proofread_;
        if (interfaceName == u"IPelmoFocusString") return ProofreadFocus();
        if (interfaceName == u"IPageSetup") return pageSetup_;
        if (interfaceName == u"IPageStyles") return pageStyles_;
        if (interfaceName == u"IPresent") return present_;
        if (interfaceName == u"ISystemFile") return systemFile_;
        if (interfaceName == u"IFrameSelections") return frameSelections_;
        if (interfaceName == u"IFrameUnit") return frameUnit_.Get();
        if (interfaceName == u"ILayoutBoxes") return layoutBoxes_;
        if (interfaceName == u"IOleObjects") return oleObjects_;
        if (interfaceName == u"IMergeFields") return mergeFields_;
        if (interfaceName == u"IFrameSetup") return frameSetup_;
        if (interfaceName == u"ILayoutBox") return layoutBox_.Get();
        if (interfaceName == u"IOleObject") return oleObject_.Get();
        if (interfaceName == u"IMergeField") return mergeField_.Get();
        if (interfaceName == u"IFrameStyle") return frameStyle_;
        return nullptr;
    }

    // The focus string of the first paragraph the proofreading interface hands out (the
    // interface keeps that paragraph); null when the text gives none.
    kelto::CDispatchPart* ProofreadFocus() const {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(u"Start"));
        kelto::CMacroValue paragraph;
        if (Call(*proofread_, u"Item", kelto::invoke_flag::kMethod, args, paragraph).has_value() ||
            paragraph.GetType() != kelto::macro_type::kObject) {
            return nullptr;
        }
        auto* part = dynamic_cast<kelto::CDispatchPart*>(paragraph.GetObject());
        return part != nullptr ? DispatchOf(*part, u"Focus") : nullptr;
    }

    // Calls member `name` of `object` as a host does; the runtime's error when the call raises
    // one (the error is then cleared), else nothing.
    static std::optional<kelto::MacroErrorCode> Call(kelto::CDispatchPart& object, const char16_t* name,
                                                     uint32_t flags, kelto::CMacroArgs& args,
                                                     kelto::CMacroValue& result) {
        const int32_t dispid = object.GetDispidOfName(name);
        EXPECT_NE(dispid, kelto::kDispidUnknown) << "no member";
        try {
            object.InvokeByDispid(dispid, name, flags, args, result);
        } catch (const kelto::CMacroException& error) {
            kelto::ResetMacroError();
            return error.GetError().code;
        } catch (const plat::COleException& error) {
            // The control's illegal call (0x800A0005), which a host reports as error 5.
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x800A0005u) << "another OLE exception";
            return kelto::MacroErrorCode::kInvalidCall;
        }
        return std::nullopt;
    }

    ControlState State() {
        ControlState state;
        CTextStore* body = GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        state.body.resize(static_cast<size_t>(body->GetCount()));
        state.body.resize(static_cast<size_t>(body->GetChars(0, body->GetCount(), state.body.data())));
        state.caret = GetEditRoot(control_)->GetCaret().GetPosition();
        state.undoSteps = control_.GetUndoJournal()->GetChangedStepCount();
        state.functionMode = control_.GetFunctionMode();
        kelto::CMacroValue saved;
        Get(*document_, u"Saved", saved);
        state.saved = saved.ToBool();
        return state;
    }

    CVireonControl control_;
    kelto::CDispatchPart* kelto_ = nullptr;
    kelto::CDispatchPart* document_ = nullptr;
    kelto::CDispatchPart* edit_ = nullptr;
    kelto::CDispatchPart* cursor_ = nullptr;
    kelto::CDispatchPart* currentCharacter_ = nullptr;
    kelto::CDispatchPart* charStyle_ = nullptr;
    kelto::CDispatchPart* currentParagraph_ = nullptr;
    kelto::CDispatchPart* paraStyle_ = nullptr;
    kelto::CDispatchPart* searchResult_ = nullptr;
    kelto::CMacroValue setupHolder_;
    kelto::CDispatchPart* setup_ = nullptr;
    kelto::CDispatchPart* ranges_ = nullptr;
    kelto::CDispatchPart* panes_ = nullptr;
    kelto::CDispatchPart* pane_ = nullptr;
    kelto::CDispatchPart* summarizer_ = nullptr;
    kelto::CDispatchPart* proofread_ = nullptr;
    kelto::CDispatchPart* pageSetup_ = nullptr;
    kelto::CDispatchPart* pageStyles_ = nullptr;
    kelto::CDispatchPart* present_ = nullptr;
    kelto::CDispatchPart* systemFile_ = nullptr;
    kelto::CMacroValue frameSelectionsHolder_;
    kelto::CDispatchPart* frameSelections_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> frameUnit_;
    kelto::CDispatchPart* layoutBoxes_ = nullptr;
    kelto::CDispatchPart* frameSetup_ = nullptr;
    kelto::CDispatchPart* oleObjects_ = nullptr;
    kelto::CDispatchPart* mergeFields_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> layoutBox_;
    plat::ComPtr<kelto::CDispatchPart> oleObject_;
    plat::ComPtr<kelto::CDispatchPart> mergeField_;
    kelto::CMacroValue frameStyleHolder_;
    kelto::CDispatchPart* frameStyle_ = nullptr;
    kelto::CMacroValue rangeHolder_;
    kelto::CDispatchPart* range_ = nullptr;
};

// The invoke flags of a member list's access word (method, get or put).
inline uint32_t FlagsOf(std::string_view access) {
    if (access == "get") return kelto::invoke_flag::kPropertyGet;
    if (access == "put") return kelto::invoke_flag::kPropertyPut;
    return kelto::invoke_flag::kMethod;
}

}  // namespace vlk
