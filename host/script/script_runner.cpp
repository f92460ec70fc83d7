/*
 * Walks a parsed script statement by statement, evaluates its expressions and writes the echo,
 * results and errors to one stream. RunRange drives a range of statements and comes back through
 * RunForEach for loop bodies. Each statement runs inside Guarded, which turns the expected
 * exceptions into a printed line and a false result, so the next one still runs. Values reach a
 * call through ArgumentList, which keeps them alive meanwhile. Variables and the statement count
 * belong to one Runner and span all its loops. The script must have parsed without errors, as
 * loops are followed through their partner indexes.
 */
#include "host/script/script_runner.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "common/runtime/macro_object.h"
#include "common/runtime/value_kinds.h"
#include "host/objects/host_value.h"
#include "host/script/value_text.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using script::Expression;
using script::Statement;

// A statement that cannot go on, with the reason shown to the user.
struct Failure {
    std::string message;
};

std::string Utf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

// A server's own description: its message, number and help topic.
std::string ReportText(const kelto::MacroErrorReport& report) {
    char topic[16];
    std::snprintf(topic, sizeof topic, "0x%X", report.helpContext);
    std::string text = Utf8(report.message) + " (number " + std::to_string(report.number);
    if (!report.helpFile.empty()) text += ", help " + Utf8(report.helpFile) + " topic " + topic;
    return text + ")";
}

std::string MacroErrorText(const kelto::MacroError& error, const kelto::MacroErrorReport* report) {
    struct Known {
        kelto::MacroErrorCode code;
        const char* text;
    };
    static constexpr Known kKnown[] = {
        {kelto::MacroErrorCode::kInvalidCall, "invalid procedure call or argument"},
        {kelto::MacroErrorCode::kOverflow, "overflow"},
        {kelto::MacroErrorCode::kOutOfMemory, "out of memory"},
        {kelto::MacroErrorCode::kMissingElement, "no element there"},
        {kelto::MacroErrorCode::kTypeMismatch, "type mismatch"},
        {kelto::MacroErrorCode::kProcedureNotFound, "no procedure of that name"},
        {kelto::MacroErrorCode::kMemberNotFound, "the object does not support this call"},
        {kelto::MacroErrorCode::kArgumentNotOptional, "argument not optional"},
        {kelto::MacroErrorCode::kWrongArgumentCount, "wrong number of arguments"},
        {kelto::MacroErrorCode::kNotImplemented, "not implemented"},
    };
    std::string text = "runtime error";
    for (const Known& known : kKnown) {
        if (known.code == error.code) text = known.text;
    }
    // A report replaces the table's text; without one, a code that is not in the table stays
    // "runtime error".
    if (report) text = ReportText(*report);
    // A negative code is an OLE failure code passed on as the error: shown in hexadecimal.
    const auto code = static_cast<int32_t>(error.code);
    char hex[16];
    // The cast to unsigned keeps the bit pattern: -2147467259 is shown as 0x80004005.
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(code));
    std::string message = "error " + (code < 0 ? std::string(hex) : std::to_string(code)) + ": " + text;
    if (error.argument != 0) message += " (argument " + std::to_string(error.argument) + ")";
    return message;
}

void SetLiteral(CMacroValue& out, const script::Literal& literal) {
    struct Visitor {
        CMacroValue& out;
        void operator()(script::EmptyLiteral) { out.MarkEmpty(); }
        void operator()(script::NothingLiteral) { out.SetNothing(kelto::macro_type::kObject); }
        // Without this overload a bool would be promoted to the int32_t one, and True would be
        // stored as a Long.
        void operator()(bool value) { out.SetBool(value); }
        void operator()(int32_t value) { out.SetLong(value); }
        void operator()(double value) { out.SetDouble(value); }
        void operator()(const std::u16string& value) { SetResultText(out, value); }
    };
    std::visit(Visitor{out}, literal);
}

// The typed argument that passes a value; the value (and, for byte data, the holder that lends the
// value's buffer) must outlive the frame built from it.
CMacroArgSpec SpecOf(const CMacroValue& value, kelto::CMacroBytes& bytes) {
    namespace type = kelto::macro_type;
    CMacroArgSpec spec;
    switch (value.GetType()) {
        case type::kEmpty: return spec;
        case type::kBool: return spec.SetBool(value.ToBool());
        case type::kByte:
        case type::kShort: return spec.SetShort(value.ToShort());
        case type::kLong: return spec.SetLong(value.ToLong());
        case type::kSingle:
        case type::kDouble: return spec.SetDouble(value.ToDouble());
        case type::kString: return spec.SetWide(value.GetStringBuffer()->Chars());
        case type::kObject:
            return spec.SetObject(kelto::runtime::IsNotNothing(value.GetObject()) ? value.GetObject() : nullptr);
        case type::kUnknown: return spec.SetUnknown(value.GetObject());
        case type::kArray: return spec.SetArray(value.GetArray());
        case type::kBytes:
            bytes.Attach(value.ReadPayload<kelto::runtime::MacroByteBuffer*>(kelto::macro_payload::kData),
                         value.ReadPayload<uint32_t>(kelto::macro_payload::kPointerWord),
                         kelto::MacroStringMode::kShared);
            // The spec points to the holder itself, not to its buffer, so `bytes` must stay at one
            // address.
            return spec.SetRawPointer(type::kBytes, 0, &bytes);
        default: throw Failure{"a value of type " + std::to_string(value.GetType()) + " cannot be passed"};
    }
}

using Evaluator = std::function<void(const Expression&, CMacroValue&)>;

// The values of a call's arguments and the specs that pass them.
class ArgumentList {
public:
    // `extra` is the value of a property put and goes last, after the member's own arguments. The
    // pointers are collected in a second loop because specs_ may reallocate while it grows, which
    // would leave earlier pointers dangling.
    ArgumentList(const std::vector<script::Argument>& arguments, const Expression* extra, const Evaluator& evaluate) {
        for (const auto& argument : arguments) Add(argument.get(), evaluate);
        if (extra) Add(extra, evaluate);
        for (const CMacroArgSpec& spec : specs_) pointers_.push_back(&spec);
    }
    // The pointers lead into this object, so the list is good only while the ArgumentList lives.
    klib::ArgSpecList Specs() const { return pointers_; }

private:
    void Add(const Expression* argument, const Evaluator& evaluate) {
        // Values and holders are allocated one by one because the specs borrow from them: the
        // vectors may grow, but what they point to stays put. An empty place evaluates nothing and
        // passes its fresh value, which keeps the later arguments in position.
        values_.push_back(std::make_unique<CMacroValue>());
        bytes_.push_back(std::make_unique<kelto::CMacroBytes>());
        if (argument) evaluate(*argument, *values_.back());
        specs_.push_back(SpecOf(*values_.back(), *bytes_.back()));
    }

    std::vector<std::unique_ptr<CMacroValue>> values_;
    std::vector<std::unique_ptr<kelto::CMacroBytes>> bytes_;
    std::vector<CMacroArgSpec> specs_;
    std::vector<const CMacroArgSpec*> pointers_;
};

// The state of one run. It refers to the script's statements and to the stream without owning
// them, so both must outlive it.
class Runner {
public:
    Runner(const script::Script& script, std::ostream& out, uint64_t statementLimit)
        : statements_(script.statements), out_(out), statementLimit_(statementLimit) {}

    bool Run() {
        RunRange(0, statements_.size(), 0);
        return succeeded_;
    }
    uint64_t StatementsRun() const { return statementsRun_; }

private:
    void RunRange(size_t begin, size_t end, size_t depth) {
        for (size_t i = begin; i < end && !stopped_; ++i) {
            const Statement& statement = statements_[i];
            if (statement.kind == Statement::Kind::kNext) continue;
            // The count goes up before the test: with a limit of 3, the fourth statement stops the
            // run without being executed, and StatementsRun answers 4. Statements in a loop body
            // count again on each pass.
            if (++statementsRun_ > statementLimit_) {
                out_ << "  ! the script ran " << statementLimit_ << " statements: stopped\n";
                stopped_ = true;
                succeeded_ = false;
                return;
            }
            out_ << "> " << std::string(2 * depth, ' ') << Utf8(statement.source) << '\n';
            if (statement.kind == Statement::Kind::kForEach) {
                Guarded([&] { RunForEach(statement, i, depth); });
                // Done whether the loop ran or failed; the increment then steps past the next.
                // Otherwise the body would run once more as ordinary statements.
                i = statement.partner;
            } else {
                Guarded([&] { Execute(statement); });
            }
        }
    }

    // Runs one action and answers for its failure: success returns early, so the last line is
    // reached only after a handler. Exceptions of other types pass on to the caller of RunScript.
    // Statements in a loop body have guards of their own, so a failure there does not end the
    // loop.
    template <class Action>
    void Guarded(Action action) {
        try {
            action();
            return;
        } catch (const kelto::CMacroException& error) {
            out_ << "  ! " << MacroErrorText(error.GetError(), error.GetReport()) << '\n';
            kelto::ResetMacroError();
        } catch (const Failure& failure) {
            out_ << "  ! " << failure.message << '\n';
        } catch (const plat::CException& exception) {
            out_ << "  ! " << exception.what() << '\n';
        }
        succeeded_ = false;
    }

    // Only an evaluated expression, or a call without a result variable, can print a value; puts
    // and assignments leave `result` untouched.
    void Execute(const Statement& statement) {
        CMacroValue result;
        switch (statement.kind) {
            case Statement::Kind::kEvaluate:
                Evaluate(*statement.expression, result);
                break;
            case Statement::Kind::kPut:
            case Statement::Kind::kPutRef:
                Put(statement);
                break;
            case Statement::Kind::kAssign: {
                // Evaluated first: the value may be made from the variable's old value.
                CMacroValue value;
                Evaluate(*statement.expression, value);
                // A failed evaluation throws before this line, so the variable then keeps its old
                // value.
                kelto::runtime::MoveValue(Variable(statement.name), value);
                break;
            }
            case Statement::Kind::kCall: {
                const ArgumentList arguments(statement.arguments, nullptr, evaluate_);
                kelto::CMacroString name;
                name.AppendChars(statement.name.data(), static_cast<uint32_t>(statement.name.size()));
                klib::CallProcedureV(name, &result, arguments.Specs());
                // Taken by the variable, as an assignment's value: nothing is printed.
                if (!statement.resultVariable.empty()) {
                    kelto::runtime::MoveValue(Variable(statement.resultVariable), result);
                }
                break;
            }
            default:
                break;
        }
        if (result.GetType() != kelto::macro_type::kEmpty) out_ << "  = " << ValueText(result) << '\n';
    }

    // `at` is the index of the for each itself, and the body runs from the statement after it up
    // to its partner: a loop at 4 whose next is at 7 runs 5 and 6.
    void RunForEach(const Statement& statement, size_t at, size_t depth) {
        CMacroValue collection;
        Evaluate(*statement.expression, collection);
        const auto enumerator = kelto::NewEnumerator(*PartOf(collection));
        while (!stopped_) {
            // Fetched anew on each pass, so that the value is cleared before Next writes to it,
            // whatever the body has assigned. With two elements Next is called three times, and
            // the last clearing means the variable does not keep the second element.
            CMacroValue& element = Variable(statement.name);
            if (enumerator->Next(1, &element, nullptr) != plat::S_OK) break;
            RunRange(at + 1, statement.partner, depth + 1);
        }
    }

    // Evaluates the member's target but not the member, which would read the property. In
    // `Windows(1).Caption = "Ready"` the object is Windows(1) and "Ready" the only argument.
    void Put(const Statement& statement) {
        const Expression& member = *statement.expression;
        CMacroValue target;
        Evaluate(*member.target, target);
        const auto part = PartOf(target);
        const ArgumentList arguments(member.arguments, statement.value.get(), evaluate_);
        const bool found = statement.kind == Statement::Kind::kPut
                               ? klib::PutPropertyByNameV(*part, member.name.c_str(), arguments.Specs())
                               : klib::PutRefPropertyByNameV(*part, member.name.c_str(), arguments.Specs());
        if (!found) throw Failure{"no member " + Utf8(member.name)};
    }

    // Writes the expression's value into `out`, a fresh or cleared value.
    void Evaluate(const Expression& expression, CMacroValue& out) {
        switch (expression.kind) {
            case Expression::Kind::kLiteral:
                SetLiteral(out, expression.literal);
                break;
            case Expression::Kind::kGlobal: {
                const auto object = klib::GetGlobalObject(expression.name.c_str());
                if (!object) throw Failure{"no global object " + Utf8(expression.name)};
                object->MakeSelfValue(out);
                break;
            }
            case Expression::Kind::kVariable: {
                const auto found = variables_.find(expression.name);
                // Reading does not create a variable, as Variable() would, so a misspelt name is
                // reported.
                if (found == variables_.end()) throw Failure{"no variable $" + Utf8(expression.name)};
                out.Copy(*found->second);
                break;
            }
            case Expression::Kind::kMember: {
                CMacroValue target;
                // The recursion goes down the chain first: for `Windows.Item(2).Caption`, Windows
                // is evaluated, then Item, then Caption. Each target is resolved before the
                // arguments of its call, so a bad target fails with none of them evaluated.
                Evaluate(*expression.target, target);
                const auto part = PartOf(target);
                const ArgumentList arguments(expression.arguments, nullptr, evaluate_);
                if (!klib::GetPropertyByNameV(*part, expression.name.c_str(), out, arguments.Specs())) {
                    throw Failure{"no member " + Utf8(expression.name)};
                }
                break;
            }
            case Expression::Kind::kDefaultCall: {
                CMacroValue target;
                Evaluate(*expression.target, target);
                const auto part = PartOf(target);
                const ArgumentList arguments(expression.arguments, nullptr, evaluate_);
                klib::CallDefaultMemberV(*part, out, arguments.Specs());
                break;
            }
        }
    }

    static plat::ComPtr<kelto::CDispatchPart> PartOf(const CMacroValue& value) {
        // The order matters: the type is tested before the value is read as an object, and Nothing
        // is ruled out before the query, which needs a real object.
        if (value.GetType() != kelto::macro_type::kObject) throw Failure{"not an object: " + ValueText(value)};
        if (!kelto::runtime::IsNotNothing(value.GetObject())) throw Failure{"the object is Nothing"};
        // The value keeps its own reference; the query is given one of its own to take over.
        auto part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
        if (!part) throw Failure{"not an automation object"};
        return part;
    }

    // The variable's value, cleared for a new assignment.
    CMacroValue& Variable(const std::u16string& name) {
        // Creates the variable on first use. The map compares names without regard to ASCII case,
        // so $w and $W are one variable. Since the old value is lost here, callers must have
        // finished reading it.
        auto& slot = variables_[name];
        if (!slot) slot = std::make_unique<CMacroValue>();
        slot->Clear();
        return *slot;
    }

    const std::vector<Statement>& statements_;
    std::ostream& out_;
    const uint64_t statementLimit_;
    // Lets ArgumentList, which is defined before Runner, evaluate through this object. It captures
    // `this`, so a moved Runner would still evaluate through the old one.
    const Evaluator evaluate_ = [this](const Expression& expression, CMacroValue& out) { Evaluate(expression, out); };
    std::map<std::u16string, std::unique_ptr<CMacroValue>, plat::LessNoCaseAscii<char16_t>> variables_;
    bool succeeded_ = true;
    uint64_t statementsRun_ = 0;
    // Ends all enclosing loops at once, as both RunRange and RunForEach test it.
    bool stopped_ = false;
};

}  // namespace

// `statementsRun` may be null. It is filled in even when statements failed, and can be one more
// than the limit, which RunMacroScript allows for.
bool RunScript(const script::Script& script, std::ostream& out, uint64_t statementLimit, uint64_t* statementsRun) {
    Runner runner(script, out, statementLimit);
    const bool succeeded = runner.Run();
    if (statementsRun != nullptr) *statementsRun = runner.StatementsRun();
    return succeeded;
}

}  // namespace khost
