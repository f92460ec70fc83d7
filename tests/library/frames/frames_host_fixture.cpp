/*
 * Stands up a scripted document window for the frame tests. The constructor makes a fixed list of
 * labelled objects, lets some of them answer others, and registers five as global objects beside
 * one procedure library, so code that looks them up by name reaches them; the destructor clears
 * those registrations. The behaviours read the host's public fields at the moment of the call, so
 * a test may set a field after constructing the host and the next call sees it. The registrations
 * and the script log are shared, so only one host should be alive at a time.
 */
#include "tests/library/frames/frames_host_fixture.h"

#include <cstdio>
#include <stdexcept>
#include <variant>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr const char16_t* kQuietFrameProcedures[] = {
    u"DISPLAYGUIDANCE",     u"HIDEGUIDANCE",     u"SETGRAYOUTMODE",         u"RESETGRAYOUTMODE",
    u"SETKEYTABLEASSIGN",   u"MESSAGEBEEP",      u"SETXVLQFUNCRESULT",      u"GETWAITCURSOROBJECT",
    u"DISPLAYWAITGUIDANCE", u"HIDEWAITGUIDANCE", u"EXECUTECHANGELAYOUTBOX", u"EXECUTECHANGEMERGEBOX",
};

// Doubles get ten significant digits without trailing zeros, so 3.0 is written "3" and reads like
// a whole number; other types go through LogText.
std::string FrameRecordElement(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    if (value.GetType() != kelto::macro_type::kDouble) return LogText(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value.ToDouble());
    return text;
}

std::string FrameRecordText(CMacroArgs& args) {
    std::string text = std::to_string(kelto::Dereferenced(*args.GetItem(0)).ToLong()) + ":[";
    const CMacroValue& elements = kelto::Dereferenced(*args.GetItem(1));
    // A second argument that is not an array, or has no array behind it, leaves the brackets
    // empty, as in "891:[]".
    if (elements.GetType() == kelto::macro_type::kArray && elements.GetArray()) {
        bool first = true;
        elements.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
            if (!first) text += ",";
            first = false;
            // A key that is not an int32_t is written as "?", so records tell only numbered
            // elements apart.
            const int32_t* number = std::get_if<int32_t>(&key);
            text += (number ? std::to_string(*number) : std::string("?")) + "=" + FrameRecordElement(element);
        });
    }
    return text + "]";
}

}  // namespace

void MakeNumberArray(CMacroValue& array, const std::vector<double>& values) {
    array.MakeArray();
    int32_t k = 1;
    for (const double value : values) array.GetArray()->Slot(kelto::MacroArray::Key{k++}).SetDouble(value);
}

FramesWindowHost::FramesWindowHost() {
    ScriptLog().clear();
    // The order matters: the registrations at the end of the constructor pick objects by position
    // (0, 5, 8, 9 and 10), so a new label belongs at the end.
    for (const char* label : {"document", "setup", "selections", "present", "oles", "panes", "page", "image", "window",
                              "workplace", "status"}) {
        objects_.push_back(MakeScripted(label));
    }
    AnswerWith("document", u"FRAMESETUP", "setup");
    AnswerWith("document", u"FRAMESELECTIONS", "selections");
    AnswerWith("document", u"PRESENT", "present");
    AnswerWith("document", u"OLEOBJECTS", "oles");
    AnswerWith("panes", u"CURRENTPAGE", "page");
    AnswerWith("page", u"IMAGESETUP", "image");
    Object("workplace").behaviours[u"REVOLVE"] = [this](CMacroArgs&, CMacroValue& result) {
        // The counter moves on even when no answer is left. With {3, 5} the reads give 3, 5, 0,
        // and an answer appended after that third read would be skipped at its position.
        const size_t k = nextRevolve_++;
        result.SetLong(k < revolveAnswers.size() ? revolveAnswers[k] : 0);
    };
    // Gives the selections their "ITEM" and "COUNT" answers from the start, with a count of 0, for
    // tests that select nothing.
    Select({});

    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    for (const char16_t* name : kQuietFrameProcedures) procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    procs.behaviours[u"GETMYPROCESS"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(edition); };
    procs.behaviours[u"OPENDIALOG"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(dialogAnswer); };
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    procs.behaviours[u"RECORDMACRO"] = [this](CMacroArgs& args, CMacroValue&) {
        records.push_back(FrameRecordText(args));
    };
    // The dialog name is element 1 of the request array. When the request is no array, has no such
    // element or names a dialog without data, the request itself is copied back as the answer.
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const CMacroValue& request = kelto::Dereferenced(*args.GetItem(0));
        const CMacroValue* name = request.GetType() == kelto::macro_type::kArray
                                      ? request.GetArray()->Find(kelto::MacroArray::Key{1})
                                      : nullptr;
        const auto found = name ? dialogs.find(TextOf(*name)) : dialogs.end();
        if (found == dialogs.end()) {
            result.Copy(request);
            return;
        }
        result.Copy(found->second);
    };
    procs.behaviours[u"STRINGPIXELSIZE"] = [](CMacroArgs& args, CMacroValue& result) {
        result.MakeArray();
        const auto width = static_cast<int32_t>(TextOf(kelto::Dereferenced(*args.GetItem(0))).size() * 10);
        result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Width")}).SetLong(width);
    };
    // "C:\a\b.txt" gives DRIVE "C:" and FILE "b.txt". Without a backslash FILE is the whole text,
    // while DRIVE is still its first two characters.
    procs.behaviours[u"SPLITPATH"] = [](CMacroArgs& args, CMacroValue& result) {
        const std::u16string path = TextOf(kelto::Dereferenced(*args.GetItem(0)));
        const size_t cut = path.find_last_of(u'\\');
        result.MakeArray();
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"DRIVE")}), path.substr(0, 2));
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"FILE")}),
                     cut == std::u16string::npos ? path : path.substr(cut + 1));
    };
    kelto::RegisterProcedureLibrary(procedures_);
    kelto::RegisterGlobalObject(u"Document", objects_[0]);
    kelto::RegisterGlobalObject(u"Panes", objects_[5]);
    kelto::RegisterGlobalObject(u"Window", objects_[8]);
    kelto::RegisterGlobalObject(u"WorkPlace", objects_[9]);
    kelto::RegisterGlobalObject(u"KeltoStatus", objects_[10]);
}

// The registered behaviours hold a pointer to this host, so the registrations go before the
// members are destroyed. The reset keeps an error raised in one test from reaching the next.
FramesWindowHost::~FramesWindowHost() {
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

// The first object with the label wins; an unknown label throws, so a misspelt one ends the test
// instead of passing unnoticed.
CScriptedPart& FramesWindowHost::Object(const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) return Scripted(*object);
    }
    throw std::out_of_range(label);
}

void FramesWindowHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    Object(label).properties[member] = std::move(stored);
}

CScriptedPart& FramesWindowHost::AddObject(const std::string& label) {
    objects_.push_back(MakeScripted(label));
    return Scripted(*objects_.back());
}

// When no object has the label, nothing is set and nothing is reported, so the object must be
// added first.
void FramesWindowHost::AnswerWith(const std::string& owner, const char16_t* member, const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) Object(owner).behaviours[member] = AnswerObject(object);
    }
}

// The order of the labels gives the places, counted from 1. A label that matches no object is
// skipped, which lowers the count.
void FramesWindowHost::Select(const std::vector<std::string>& labels) {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
    for (const std::string& label : labels) {
        for (const auto& object : objects_) {
            if (Scripted(*object).label == label) items.push_back(object);
        }
    }
    CScriptedPart& selections = Object("selections");
    selections.behaviours[u"ITEM"] = [items](CMacroArgs& args, CMacroValue& result) {
        const int32_t place = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        // A place outside 1 to the count leaves the result as the caller passed it.
        if (place < 1 || place > static_cast<int32_t>(items.size())) return;
        result.SetObject(items[static_cast<size_t>(place - 1)].Get(), kelto::macro_ref::kAddRef);
    };
    selections.behaviours[u"COUNT"] = Answer(static_cast<int32_t>(items.size()));
}

// Sets the data for one name, replacing the three elements if it was set before. Element 1 repeats
// the name, the same place where "GETDIALOGDATA" looks for it in a request.
void FramesWindowHost::SetDialog(const std::u16string& name, const std::vector<double>& kept,
                                 const std::vector<double>& further) {
    CMacroValue& data = dialogs[name];
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), name);
    MakeNumberArray(data.GetArray()->Slot(kelto::MacroArray::Key{2}), kept);
    MakeNumberArray(data.GetArray()->Slot(kelto::MacroArray::Key{3}), further);
}

}  // namespace klib::test
