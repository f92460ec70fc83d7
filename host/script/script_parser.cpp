/*
 * Turns script text into a flat list of statements and a list of syntax errors sorted by line.
 * Each line goes on its own through Tokenize and a fresh LineParser, a recursive descent parser
 * that looks at most two tokens ahead. A Failure thrown there costs that line only, so one pass
 * can collect errors from many lines. MatchLoops then links loops by statement index, which needs
 * the complete list. Callers must look at the errors first, since the script still holds the lines
 * that did parse.
 */
#include "host/script/script_parser.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/util/ascii_case.h"

namespace khost::script {
namespace {

// One lexical unit; `kind` tells which of the value fields counts. A default Token is the end mark
// that Tokenize appends.
struct Token {
    enum class Kind { kEnd, kIdentifier, kVariable, kInteger, kReal, kString, kPunct };
    Kind kind = Kind::kEnd;
    std::u16string text;  // identifier, variable name (without $), string contents
    int32_t integer = 0;
    double real = 0;
    char16_t punct = 0;
};

// Thrown to abandon the current line; ParseScript catches it and adds the line number.
struct Failure {
    std::string message;
};

// Calls and loops nested deeper than this are refused: both are parsed and run recursively.
constexpr int kMaxDepth = 64;

// Names are made of ASCII letters only, whatever the locale; other letters can stand just in
// strings and comments.
bool IsIdentifierStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsIdentifierPart(char16_t c) { return IsIdentifierStart(c) || IsDigit(c); }

// Starts at a digit, or at a '-' that Tokenize has seen a digit after, and leaves `at` past the
// number. Without a fraction, a value that fits int32_t becomes an integer and any other a real:
// 2147483647 is an integer, 2147483648 a real.
Token ReadNumber(std::u16string_view line, size_t& at) {
    std::string ascii;
    if (line[at] == u'-') ascii.push_back(static_cast<char>(line[at++]));
    while (at < line.size() && IsDigit(line[at])) ascii.push_back(static_cast<char>(line[at++]));
    bool real = false;
    // The dot belongs to the number only when a digit follows: `2.5` is one token, while `2.`
    // leaves the dot to be read as punctuation.
    if (at + 1 < line.size() && line[at] == u'.' && IsDigit(line[at + 1])) {
        real = true;
        ascii.push_back(static_cast<char>(line[at++]));
        while (at < line.size() && IsDigit(line[at])) ascii.push_back(static_cast<char>(line[at++]));
    }
    // Refuses `12abc`, and also `1e5`, as exponents are not read.
    if (at < line.size() && IsIdentifierPart(line[at])) throw Failure{"a number runs into a name"};
    Token token;
    const double value = std::strtod(ascii.c_str(), nullptr);
    if (!real && value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        token.kind = Token::Kind::kInteger;
        token.integer = static_cast<int32_t>(value);
    } else {
        token.kind = Token::Kind::kReal;
        token.real = value;
    }
    return token;
}

// Two quotes in a row stand for one and do not end the string, so `"a""b"` holds a, a quote and b.
// Other characters are taken as they are, so a '#' in here starts no comment.
Token ReadString(std::u16string_view line, size_t& at) {
    Token token;
    token.kind = Token::Kind::kString;
    ++at;  // opening quote
    while (true) {
        if (at >= line.size()) throw Failure{"a string has no closing quote"};
        const char16_t c = line[at++];
        if (c != u'"') {
            token.text.push_back(c);
        } else if (at < line.size() && line[at] == u'"') {
            token.text.push_back(u'"');
            ++at;
        } else {
            return token;
        }
    }
}

// The list ends in a kEnd token even for a blank line; IsBlank, Peek and Next count on it being
// there.
std::vector<Token> Tokenize(std::u16string_view line) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const char16_t c = line[at];
        if (c == u' ' || c == u'\t') {
            ++at;
        } else if (c == u'#') {
            break;
        } else if (c == u'"') {
            tokens.push_back(ReadString(line, at));
        } else if (IsDigit(c) || (c == u'-' && at + 1 < line.size() && IsDigit(line[at + 1]))) {
            // There is no minus operator: a '-' is accepted only right before a digit, so `- 3`
            // fails as an unexpected character.
            tokens.push_back(ReadNumber(line, at));
        } else if (IsIdentifierStart(c) || (c == u'$' && at + 1 < line.size() && IsIdentifierStart(line[at + 1]))) {
            Token token;
            token.kind = c == u'$' ? Token::Kind::kVariable : Token::Kind::kIdentifier;
            if (c == u'$') ++at;
            while (at < line.size() && IsIdentifierPart(line[at])) token.text.push_back(line[at++]);
            // A name may end in '?', as some of the library's procedure names do (CANIQUIT?).
            if (c != u'$' && at < line.size() && line[at] == u'?') token.text.push_back(line[at++]);
            tokens.push_back(std::move(token));
        } else if (c == u'.' || c == u',' || c == u'(' || c == u')' || c == u'=') {
            Token token;
            token.kind = Token::Kind::kPunct;
            token.punct = c;
            tokens.push_back(std::move(token));
            ++at;
        } else {
            throw Failure{"unexpected character"};
        }
    }
    tokens.push_back(Token{});
    return tokens;
}

// Holds the tokens of one line and a position that only moves forward. It serves for a single
// statement: after a Failure, depth_ is not wound back.
class LineParser {
public:
    explicit LineParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool IsBlank() const { return tokens_.front().kind == Token::Kind::kEnd; }

    // The order of the tests matters: `for`, `next`, `call` and `set` are tried before
    // expressions, so a line cannot begin with a global object of such a name. A plain call sets
    // no kind here and keeps the one a new Statement has.
    Statement ParseStatement() {
        Statement statement;
        if (TakeKeyword(u"for")) {
            ExpectKeyword(u"each");
            statement.kind = Statement::Kind::kForEach;
            statement.name = ExpectVariable();
            ExpectKeyword(u"in");
            statement.expression = ParseExpression();
        } else if (TakeKeyword(u"next")) {
            statement.kind = Statement::Kind::kNext;
        } else if (TakeKeyword(u"call")) {
            ParseCall(statement);
        } else if (Peek().kind == Token::Kind::kVariable && PeekPunct(1, u'=') && IsKeyword(Peek(2), u"call")) {
            // This form must be tested before the plain assignment, which would take `call` for a
            // global object. The two bare Next calls drop the '=' and the `call`.
            statement.resultVariable = Next().text;
            Next();
            Next();
            ParseCall(statement);
        } else if (TakeKeyword(u"set")) {
            statement.kind = Statement::Kind::kPutRef;
            statement.expression = ParseExpression();
            ExpectPunct(u'=');
            statement.value = ParseExpression();
            RequireMemberTarget(*statement.expression);
        } else if (Peek().kind == Token::Kind::kVariable && PeekPunct(1, u'=')) {
            statement.kind = Statement::Kind::kAssign;
            statement.name = Next().text;
            Next();
            statement.expression = ParseExpression();
        } else {
            statement.expression = ParseExpression();
            if (TakePunct(u'=')) {
                statement.kind = Statement::Kind::kPut;
                statement.value = ParseExpression();
                RequireMemberTarget(*statement.expression);
            } else if (Peek().kind != Token::Kind::kEnd) {
                // Command style: the arguments of the last member follow it without parentheses.
                if (statement.expression->kind != Expression::Kind::kMember || lastMemberHadParens_) {
                    throw Failure{"unexpected text after the call"};
                }
                statement.expression->arguments = ParseArguments(false);
            }
        }
        if (Peek().kind != Token::Kind::kEnd) throw Failure{"unexpected text at the end of the line"};
        return statement;
    }

private:
    void ParseCall(Statement& statement) {
        statement.kind = Statement::Kind::kCall;
        if (Peek().kind != Token::Kind::kIdentifier) throw Failure{"expected a procedure name"};
        statement.name = Next().text;
        statement.arguments = ParseArguments(false);
    }

    // Looking past the end gives the kEnd token, so lookahead needs no length checks.
    const Token& Peek(size_t ahead = 0) const {
        return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
    }
    Token Next() { return position_ + 1 < tokens_.size() ? tokens_[position_++] : tokens_.back(); }

    bool PeekPunct(size_t ahead, char16_t punct) const {
        return Peek(ahead).kind == Token::Kind::kPunct && Peek(ahead).punct == punct;
    }
    bool TakePunct(char16_t punct) {
        if (!PeekPunct(0, punct)) return false;
        Next();
        return true;
    }
    void ExpectPunct(char16_t punct) {
        if (!TakePunct(punct)) throw Failure{std::string("expected '") + static_cast<char>(punct) + "'"};
    }
    bool IsKeyword(const Token& token, std::u16string_view keyword) const {
        return token.kind == Token::Kind::kIdentifier && plat::EqualsNoCaseAscii<char16_t>(token.text, keyword);
    }
    bool TakeKeyword(std::u16string_view keyword) {
        if (!IsKeyword(Peek(), keyword)) return false;
        Next();
        return true;
    }
    void ExpectKeyword(std::u16string_view keyword) {
        if (!TakeKeyword(keyword)) throw Failure{"expected '" + std::string(keyword.begin(), keyword.end()) + "'"};
    }
    std::u16string ExpectVariable() {
        if (Peek().kind != Token::Kind::kVariable) throw Failure{"expected a $variable"};
        return Next().text;
    }
    // Refuses targets such as `Windows(1) = 2`, so the runner's Put can rely on a member that has
    // a target object.
    static void RequireMemberTarget(const Expression& target) {
        if (target.kind != Expression::Kind::kMember) throw Failure{"only a member can be assigned"};
    }

    // Arguments up to ')' (in parentheses) or to the end of the line; empty places are left out.
    std::vector<Argument> ParseArguments(bool inParens) {
        // An empty place becomes a null Argument, so the later ones keep their positions: `1,,3`
        // gives 1, null, 3, and `1,` gives 1, null. No text at all gives no arguments.
        std::vector<Argument> arguments;
        const auto atClose = [&] {
            return inParens ? PeekPunct(0, u')') : Peek().kind == Token::Kind::kEnd;
        };
        if (atClose()) return arguments;
        while (true) {
            if (arguments.size() == kMaxCallArguments) {
                throw Failure{"a call has more than " + std::to_string(kMaxCallArguments) + " arguments"};
            }
            if (PeekPunct(0, u',') || atClose()) {
                arguments.push_back(nullptr);
            } else {
                arguments.push_back(ParseExpression());
            }
            if (!TakePunct(u',')) break;
        }
        if (inParens) ExpectPunct(u')');
        return arguments;
    }

    // Parses a primary value, then wraps it in one node for each `.name`, `.name(args)` or
    // `(args)` that follows, so the last call is the outermost node: `Windows.Item(2).Caption` is
    // Caption on Item on Windows. Arguments come back here, hence depth_ counts open calls, not
    // the length of a chain.
    std::unique_ptr<Expression> ParseExpression() {
        if (++depth_ > kMaxDepth) throw Failure{"calls are nested too deeply"};
        auto expression = ParsePrimary();
        lastMemberHadParens_ = false;
        while (true) {
            if (TakePunct(u'.')) {
                if (Peek().kind != Token::Kind::kIdentifier) throw Failure{"expected a member name after '.'"};
                auto member = std::make_unique<Expression>();
                member->kind = Expression::Kind::kMember;
                member->name = Next().text;
                member->target = std::move(expression);
                const bool parens = TakePunct(u'(');
                if (parens) member->arguments = ParseArguments(true);
                expression = std::move(member);
                // Set only after the arguments are parsed, because each of them runs
                // ParseExpression, which overwrites the flag.
                lastMemberHadParens_ = parens;
            } else if (TakePunct(u'(')) {
                auto call = std::make_unique<Expression>();
                call->kind = Expression::Kind::kDefaultCall;
                call->target = std::move(expression);
                call->arguments = ParseArguments(true);
                expression = std::move(call);
                lastMemberHadParens_ = true;
            } else {
                break;
            }
        }
        --depth_;
        return expression;
    }

    // A literal leaves `kind` as a new Expression has it. The literal words are matched without
    // regard to case and win over global objects of the same name.
    std::unique_ptr<Expression> ParsePrimary() {
        auto expression = std::make_unique<Expression>();
        const Token token = Next();
        switch (token.kind) {
            case Token::Kind::kInteger:
                expression->literal = token.integer;
                return expression;
            case Token::Kind::kReal:
                expression->literal = token.real;
                return expression;
            case Token::Kind::kString:
                expression->literal = token.text;
                return expression;
            case Token::Kind::kVariable:
                expression->kind = Expression::Kind::kVariable;
                expression->name = token.text;
                return expression;
            case Token::Kind::kIdentifier:
                if (IsKeyword(token, u"true") || IsKeyword(token, u"false")) {
                    expression->literal = IsKeyword(token, u"true");
                } else if (IsKeyword(token, u"nothing")) {
                    expression->literal = NothingLiteral{};
                } else if (IsKeyword(token, u"empty")) {
                    expression->literal = EmptyLiteral{};
                } else {
                    expression->kind = Expression::Kind::kGlobal;
                    expression->name = token.text;
                }
                return expression;
            default:
                throw Failure{"expected a value"};
        }
    }

    std::vector<Token> tokens_;
    size_t position_ = 0;
    int depth_ = 0;
    bool lastMemberHadParens_ = false;
};

std::u16string_view Trimmed(std::u16string_view line) {
    while (!line.empty() && (line.back() == u'\r' || line.back() == u' ' || line.back() == u'\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == u' ' || line.front() == u'\t')) line.remove_prefix(1);
    return line;
}

// Pairs every for each with its next.
void MatchLoops(ParseResult& result) {
    // The statement indexes of the loops still open, innermost last. With a for each at 0, a call
    // at 1 and a next at 2, statement 0 gets partner 2 and statement 2 gets partner 0.
    std::vector<size_t> open;
    auto& statements = result.script.statements;
    for (size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].kind == Statement::Kind::kForEach) {
            // Testing for equality reports the loop that first passes the limit, not those inside
            // it. It is pushed all the same, so that its next still finds it.
            if (open.size() == kMaxDepth) result.errors.push_back({statements[i].line, "loops are nested too deeply"});
            open.push_back(i);
        } else if (statements[i].kind == Statement::Kind::kNext) {
            if (open.empty()) {
                // This also comes up when the for each line had a syntax error itself, since such
                // a line never reaches the list.
                result.errors.push_back({statements[i].line, "next without for each"});
                continue;
            }
            statements[i].partner = open.back();
            statements[open.back()].partner = i;
            open.pop_back();
        }
    }
    for (size_t at : open) result.errors.push_back({statements[at].line, "for each without next"});
}

}  // namespace

ParseResult ParseScript(std::u16string_view text) {
    ParseResult result;
    if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
    size_t lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t end = text.find(u'\n');
        const std::u16string_view raw = text.substr(0, end);
        // `text` moves on before either `continue` below, so a skipped line is not read again.
        // Without a further newline it becomes empty, which ends the loop.
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
        if (raw.size() > kMaxLineUnits) {
            result.errors.push_back(
                {lineNumber, "a line is longer than " + std::to_string(kMaxLineUnits) + " characters"});
            continue;
        }
        const std::u16string_view line = Trimmed(raw);
        try {
            LineParser parser(Tokenize(line));
            if (parser.IsBlank()) continue;
            Statement statement = parser.ParseStatement();
            statement.line = lineNumber;
            statement.source = std::u16string(line);
            result.script.statements.push_back(std::move(statement));
        } catch (const Failure& failure) {
            result.errors.push_back({lineNumber, failure.message});
        }
    }
    MatchLoops(result);
    // MatchLoops appended its errors after the others; sorting puts the earliest line first, the
    // one ParseScriptText shows. Stability keeps the order of two errors on one line, as when a
    // loop is both too deep and unclosed.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [](const SyntaxError& a, const SyntaxError& b) { return a.line < b.line; });
    return result;
}

}  // namespace khost::script
