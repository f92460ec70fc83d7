#pragma once
// The parsed form of a kelto script: one statement per line, made of expressions over the
// host's global objects, script variables and literals.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace khost::script {

struct Expression;
// One argument of a call; null where the caller left it out (`F 1, , 3`).
using Argument = std::unique_ptr<Expression>;

struct EmptyLiteral {};
struct NothingLiteral {};
using Literal = std::variant<EmptyLiteral, NothingLiteral, bool, int32_t, double, std::u16string>;

struct Expression {
    enum class Kind {
        kLiteral,      // literal
        kGlobal,       // a global object: name
        kVariable,     // $name
        kMember,       // target.name or target.name(arguments)
        kDefaultCall,  // target(arguments): the default member
    };

    Kind kind = Kind::kLiteral;
    Literal literal;
    std::u16string name;
    std::unique_ptr<Expression> target;
    std::vector<Argument> arguments;
};

struct Statement {
    enum class Kind {
        kEvaluate,  // expression [arguments]: evaluated, a non-empty result printed
        kPut,       // target.member[(indexes)] = value
        kPutRef,    // set target.member[(indexes)] = value
        kAssign,    // $name = value
        kCall,      // [$name =] call PROCEDURE [arguments]
        kForEach,   // for each $name in collection ... next
        kNext,
    };

    Kind kind = Kind::kEvaluate;
    size_t line = 0;
    std::u16string source;
    std::unique_ptr<Expression> expression;  // evaluate, put targets, assigned values, collections
    std::unique_ptr<Expression> value;       // the new value of a put
    std::u16string name;                     // variable or procedure
    std::u16string resultVariable;           // a call's: the variable that takes its result
    std::vector<Argument> arguments;         // a procedure's arguments
    size_t partner = 0;                      // for each: its next; next: its for each
};

struct Script {
    std::vector<Statement> statements;
};

}  // namespace khost::script
