/*
 * Turns a script's tokens into a syntax tree by recursive descent, with one method per grammar
 * rule, reading tokens through a small ring of lookahead that is filled from the lexer only as far
 * as peeked. Nodes live in the tree, which also keeps copies of escaped strings, operator lists,
 * parameter names and function bodies. A rule that builds a node with many kids records the size
 * of the shared scratch stack, pushes the kids above it and hands the slice to fromScratch, which
 * copies it into the node and pops it, so nested rules leave the stack as they found it. Nest
 * bounds the recursion and seal bounds the tree height; syntax errors are thrown as CompileError
 * carrying the line and text of the token where parsing stands.
 */
#include "platform/actionscript/Parser.h"

#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"
#include "platform/actionscript/NumberText.h"

namespace aclib {
namespace {

// A binary operator and its precedence (higher binds tighter); 0 for a token that is none.
struct BinaryOperator {
    Op op = Op::None;
    int precedence = 0;
};

constexpr int kLogicalAnd = 2; // || is 1, && is 2: both make Logical nodes

struct OperatorText {
    QStringView text;
    BinaryOperator op;
};

// Precedences run from 1 (loosest) to 10 (tightest), and "<>" maps to Ne just like "!=". Because
// find compares whole texts, the order of entries does not matter: ">>" never matches ">>>".
constexpr OperatorText kBinaryOperators[] = {
    {u"||", {Op::Or, 1}},        {u"&&", {Op::And, kLogicalAnd}},
    {u"|", {Op::BitOr, 3}},      {u"^", {Op::BitXor, 4}},
    {u"&", {Op::BitAnd, 5}},     {u"==", {Op::Eq, 6}},
    {u"!=", {Op::Ne, 6}},        {u"===", {Op::StrictEq, 6}},
    {u"!==", {Op::StrictNe, 6}}, {u"<>", {Op::Ne, 6}},
    {u"<", {Op::Lt, 7}},         {u">", {Op::Gt, 7}},
    {u"<=", {Op::Le, 7}},        {u">=", {Op::Ge, 7}},
    {u"<<", {Op::Shl, 8}},       {u">>", {Op::Shr, 8}},
    {u">>>", {Op::UShr, 8}},     {u"+", {Op::Add, 9}},
    {u"-", {Op::Sub, 9}},        {u"*", {Op::Mul, 10}},
    {u"/", {Op::Div, 10}},       {u"%", {Op::Mod, 10}}};

// The word operators of SWF 4 scripts ("<>" above is theirs too).
constexpr OperatorText kWordOperators[] = {
    {u"or", {Op::Or, 1}},    {u"and", {Op::And, kLogicalAnd}}, {u"eq", {Op::StrEq, 6}},
    {u"ne", {Op::StrNe, 6}}, {u"lt", {Op::StrLt, 7}},          {u"gt", {Op::StrGt, 7}},
    {u"le", {Op::StrLe, 7}}, {u"ge", {Op::StrGe, 7}},          {u"add", {Op::StrAdd, 9}}};

// The first character is compared first as a cheap filter before the full comparison. A text found
// in no entry yields precedence 0, which the binary loop reads as "no operator here".
BinaryOperator find(std::span<const OperatorText> table, QStringView text) {
    for (const OperatorText& o : table)
        if (o.text.front() == text.front() && o.text == text)
            return o.op;
    return {};
}

// The keyword "in" gets no precedence, so an expression stops before it; parseFor relies on that
// to find the "in" of a for-in head.
BinaryOperator binaryOperator(const Token& t) {
    switch (t.kind) {
    case TokenKind::Punct:
        return find(kBinaryOperators, t.text);
    case TokenKind::Keyword:
        return t.text == u"instanceof" ? BinaryOperator{Op::InstanceOf, 7} : BinaryOperator{};
    case TokenKind::Name:
        // Names elsewhere: on a new line such a name begins the next statement.
        return t.newlineBefore ? BinaryOperator{} : find(kWordOperators, t.text);
    default:
        return {};
    }
}

// Whether the token can begin an operand: after "not" it makes "not" an operator, not a name.
bool startsOperand(const Token& t) {
    switch (t.kind) {
    case TokenKind::Name:
    case TokenKind::Number:
    case TokenKind::String:
        return true;
    case TokenKind::Keyword:
        return t.text == u"this" || t.text == u"true" || t.text == u"false" || t.text == u"null" ||
               t.text == u"function" || t.text == u"new" || t.text == u"typeof" ||
               t.text == u"void" || t.text == u"delete";
    case TokenKind::Punct:
        // "/" and "." are here because a slash-syntax variable such as "/:x" or "../:x" begins
        // with them.
        return t.text == u"(" || t.text == u"[" || t.text == u"{" || t.text == u"!" ||
               t.text == u"-" || t.text == u"+" || t.text == u"~" || t.text == u"++" ||
               t.text == u"--" || t.text == u"/" || t.text == u".";
    case TokenKind::End:
        break;
    }
    return false;
}

// "=" (None) and the compound assignments with their operators.
constexpr std::pair<QStringView, Op> kAssignments[] = {
    {u"=", Op::None},    {u"+=", Op::Add},  {u"-=", Op::Sub},    {u"*=", Op::Mul},
    {u"/=", Op::Div},    {u"%=", Op::Mod},  {u"&=", Op::BitAnd}, {u"|=", Op::BitOr},
    {u"^=", Op::BitXor}, {u"<<=", Op::Shl}, {u">>=", Op::Shr},   {u">>>=", Op::UShr}};

// The last-character test rejects most punctuation cheaply. "==", "<=", ">=" and "!=" also end in
// '=' but are not in the table, so `found` stays false for them.
Op assignmentOperator(const Token& t, bool& found) {
    found = false;
    if (t.kind != TokenKind::Punct || t.text.back() != u'=')
        return Op::None;
    for (const auto& [text, op] : kAssignments)
        if (text == t.text) {
            found = true;
            return op;
        }
    return Op::None;
}

} // namespace

// Counts one level of nesting for as long as a rule is being parsed.
struct Parser::Nest {
    Parser& p;
    explicit Nest(Parser& parser) : p(parser) {
        // The count rises before the check, so kMaxNesting levels are allowed and the next one
        // fails at the token about to be read.
        if (++p.nesting_ > kMaxNesting)
            p.failAt(p.peek(), TextOf(Msg::NestedTooDeeply));
    }
    ~Nest() { --p.nesting_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
};

void Parser::fill(std::size_t ahead) {
    // Slots are indexed modulo kAhead from first_, so the ring wraps instead of shifting; the loop
    // ends once position `ahead` is present.
    while (count_ <= ahead) {
        ahead_[(first_ + count_) % kAhead] = lex_.next();
        ++count_;
    }
}

// The returned reference points into the slot just released, and it stays valid only until fill
// writes that slot again. That is why callers copy a token they need after reading further.
const Token& Parser::take() {
    const Token& t = peek();
    // At End the ring does not advance, so End is returned again by every later peek and take.
    if (t.kind != TokenKind::End) {
        first_ = (first_ + 1) % kAhead;
        --count_;
    }
    return t;
}

bool Parser::acceptPunct(QStringView v) {
    if (!atPunct(v))
        return false;
    take();
    return true;
}

void Parser::expectPunct(QStringView v) {
    if (!acceptPunct(v))
        expected(QStringLiteral("'%1'").arg(v));
}

QStringView Parser::expectName() {
    if (peek().kind != TokenKind::Name)
        expected(TextOf(Msg::ExpectedName));
    return take().text;
}

void Parser::failAt(const Token& t, const QString& message) const {
    // At End there is no token text to show, so an empty string is passed instead.
    throw CompileError(t.line, message, t.kind == TokenKind::End ? QString() : t.text.toString());
}

void Parser::expected(const QString& what) {
    failAt(peek(), TextOf(Msg::Expected).arg(what));
}

// A statement ends at ";", before "}", at the end of the text or at a line break.
void Parser::endStatement() {
    if (acceptPunct(u";"))
        return;
    // A semicolon is optional before a line break, so "a = 1" and "b = 2" on separate lines parse
    // as two statements.
    if (atPunct(u"}") || peek().kind == TokenKind::End || peek().newlineBefore)
        return;
    expected(QStringLiteral("';'"));
}

// TypeAnnotation: ':' Name ('.' Name)*  -- types are accepted and not checked
void Parser::skipTypeAnnotation() {
    if (!acceptPunct(u":"))
        return;
    expectName();
    while (acceptPunct(u"."))
        expectName();
}

Node* Parser::node(NodeKind kind, int line, std::initializer_list<Node*> kids) {
    return seal(tree_.node(kind, line, kids));
}

// Records the height of the node; one too high is refused where the parser stands.
Node* Parser::seal(Node* n) {
    // Null kids are skipped, so a leaf has height 1. For example, kids of heights 3 and 5 give 6.
    int depth = 0;
    for (const Node* k : n->kids())
        if (k && k->depth > depth)
            depth = k->depth;
    // The check comes before the store, so a stored height never exceeds kMaxTreeDepth and always
    // fits the 16-bit field.
    if (depth + 1 > kMaxTreeDepth)
        failAt(peek(), TextOf(Msg::TooComplex));
    n->depth = std::uint16_t(depth + 1);
    return n;
}

// A node whose kids are those gathered on the scratch stack from `base`.
Node* Parser::fromScratch(NodeKind kind, int line, std::size_t base) {
    Node* n = tree_.node(kind, line);
    // The kids are copied from the scratch slice before the stack is cut back to `base`, which
    // hands the space back to the enclosing rule.
    tree_.setKids(*n, std::span<Node* const>(scratch_).subspan(base));
    scratch_.resize(base);
    return seal(n);
}

// A line that begins with a slash-syntax variable begins a statement: the slash or dot before
// it is no operator.
bool Parser::startsSlashPathLine() {
    const Token& t = peek();
    // For example, in "x = a" followed by a line "/:y = 2", the "/" would otherwise be read as a
    // division continuing the first statement.
    return t.newlineBefore && t.kind == TokenKind::Punct && (t.text == u"/" || t.text == u".") &&
           lex_.isSlashPath(t);
}

// The text of a name, or the value of a string, kept as long as the tree.
QStringView Parser::text(const Token& t) {
    return t.hasEscapes ? tree_.copy(QStringView(t.escaped)) : t.value();
}

// Program: Statement*
Node* Parser::nextStatement() {
    // Returning null at End ends the loop in parseProgram.
    if (peek().kind == TokenKind::End)
        return nullptr;
    return parseStatement();
}

std::vector<Node*> Parser::parseProgram() {
    std::vector<Node*> body;
    while (Node* s = nextStatement())
        body.push_back(s);
    return body;
}

// Statement: Block | Var | ';' | If | While | DoWhile | For | Continue | Break | Return | With
//          | Switch | Throw | Try | FunctionDeclaration | TellTarget | IfFrameLoaded | Expression
Node* Parser::parseStatement() {
    // Each statement counts one level, so deeply nested blocks and ifs fail with NestedTooDeeply
    // instead of exhausting the stack.
    Nest nest(*this);
    const Token& t = peek();
    const int line = t.line;
    if (t.kind == TokenKind::Punct) {
        if (t.text == u"{")
            return parseBlock();
        if (t.text == u";") {
            take();
            return node(NodeKind::Empty, line, {});
        }
    } else if (t.kind == TokenKind::Keyword) {
        const QStringView k = t.text;
        if (k == u"var") {
            Node* n = parseVarStatement();
            endStatement();
            return n;
        }
        if (k == u"if")
            return parseIf();
        if (k == u"while")
            return parseWhile();
        if (k == u"do")
            return parseDoWhile();
        if (k == u"for")
            return parseFor();
        if (k == u"break" || k == u"continue") {
            const NodeKind kind = k == u"break" ? NodeKind::Break : NodeKind::Continue;
            take();
            endStatement();
            return node(kind, line, {});
        }
        if (k == u"return")
            return parseReturn();
        if (k == u"with")
            return parseWith();
        if (k == u"switch")
            return parseSwitch();
        if (k == u"throw")
            return parseThrow();
        if (k == u"try")
            return parseTry();
        // Only "function" followed by a name is a declaration. "function (" falls through to
        // parseExpressionStatement as a function expression.
        if (k == u"function" && peek(1).kind == TokenKind::Name) {
            Node* n = tree_.node(NodeKind::FunctionDecl, line);
            n->fn = parseFunction(true);
            return n;
        }
        // Class and interface definitions are refused in a frame script with a message of their
        // own.
        if (k == u"class" || k == u"interface")
            failAt(t, TextOf(Msg::ClassInFrameScript).arg(k));
    } else if (t.kind == TokenKind::Name && peek(1).isPunct(u"(")) {
        // These words are recognised only before "(", so "tellTarget = 1" stays an ordinary
        // assignment.
        const Token& name = peek();
        if (name.text == u"tellTarget")
            return parseTellTarget();
        if (name.text == u"ifFrameLoaded")
            return parseIfFrameLoaded();
        if (name.text == u"on" || name.text == u"onClipEvent")
            failAt(name, TextOf(Msg::HandlerInFrameScript).arg(name.text));
    }
    // Anything else, unknown keywords included, is parsed as an expression; a keyword that cannot
    // start one fails in parsePrimary.
    return parseExpressionStatement();
}

// Block: '{' Statement* '}'
Node* Parser::parseBlock() {
    const int line = take().line;
    const std::size_t base = scratch_.size();
    while (!atPunct(u"}")) {
        // Without this check a missing "}" would reach parsePrimary and fail there with a less
        // precise message.
        if (peek().kind == TokenKind::End)
            expected(QStringLiteral("'}'"));
        Node* s = parseStatement();
        scratch_.push_back(s);
    }
    take();
    return fromScratch(NodeKind::Block, line, base);
}

// Var: 'var' VarDeclarations
Node* Parser::parseVarStatement() {
    const int line = take().line;
    return parseVarDeclarations(line);
}

// VarDeclarations: Name TypeAnnotation? ('=' Assignment)? (',' ...)*
Node* Parser::parseVarDeclarations(int line) {
    const std::size_t base = scratch_.size();
    do {
        // Each declaration keeps the line of its own name, which may differ from the line of
        // "var".
        const int declLine = peek().line;
        const QStringView name = expectName();
        skipTypeAnnotation();
        // Without "=" the VarDecl gets a null kid rather than an Undefined node.
        Node* value = acceptPunct(u"=") ? parseAssignment() : nullptr;
        Node* decl = node(NodeKind::VarDecl, declLine, {value});
        decl->str = name;
        scratch_.push_back(decl);
    } while (acceptPunct(u","));
    return fromScratch(NodeKind::Var, line, base);
}

// If: 'if' '(' Expression ')' Statement ('else' Statement)?
Node* Parser::parseIf() {
    const int line = take().line;
    expectPunct(u"(");
    Node* cond = parseExpression();
    expectPunct(u")");
    Node* then = parseStatement();
    Node* otherwise = nullptr;
    // The innermost if looks for "else" first, so a dangling else binds to the nearest if.
    if (atKeyword(u"else")) {
        take();
        otherwise = parseStatement();
    }
    return node(NodeKind::If, line, {cond, then, otherwise});
}

// While: 'while' '(' Expression ')' Statement
Node* Parser::parseWhile() {
    const int line = take().line;
    expectPunct(u"(");
    Node* cond = parseExpression();
    expectPunct(u")");
    Node* body = parseStatement();
    return node(NodeKind::While, line, {cond, body});
}

// DoWhile: 'do' Statement 'while' '(' Expression ')'
Node* Parser::parseDoWhile() {
    const int line = take().line;
    Node* body = parseStatement();
    if (!atKeyword(u"while"))
        expected(QStringLiteral("'while'"));
    take();
    expectPunct(u"(");
    Node* cond = parseExpression();
    expectPunct(u")");
    // Only an optional ";" follows, not endStatement, so another statement may follow on the same
    // line.
    acceptPunct(u";");
    return node(NodeKind::DoWhile, line, {body, cond});
}

// For: 'for' '(' (Var | Expression)? ';' Expression? ';' Expression? ')' Statement
//    | 'for' '(' ('var' Name TypeAnnotation? | LeftHandSide) 'in' Expression ')' Statement
Node* Parser::parseFor() {
    const int line = take().line;
    expectPunct(u"(");
    Node* init = nullptr;
    if (atKeyword(u"var")) {
        const int varLine = take().line;
        // The lookahead covers "var x in" and "var x : T in", where peek(3) is "in" after the
        // name, the colon and a one-name type.
        if (peek().kind == TokenKind::Name &&
            (peek(1).isKeyword(u"in") || (peek(1).isPunct(u":") && peek(3).isKeyword(u"in")))) {
            const QStringView name = take().text;
            skipTypeAnnotation();
            init = node(NodeKind::VarDecl, varLine, {nullptr});
            init->str = name;
        } else {
            // Otherwise this is the usual declaration list, e.g. "var i = 0, j = 1".
            init = parseVarDeclarations(varLine);
        }
    } else if (!atPunct(u";")) {
        // A copy is taken because the ring slot behind `peek()` may be overwritten while the
        // expression is read.
        const Token at = peek();
        Node* e = parseExpression();
        // Since "in" is no binary operator, parseExpression stops just before it. The left side
        // must then be assignable, e.g. "for (o.k in obj)".
        if (atKeyword(u"in"))
            checkTarget(*e, at);
        // For a for-in, init is the bare target; in a three-part for it is wrapped as a statement.
        init = atKeyword(u"in") ? e : node(NodeKind::ExprStmt, e->line, {e});
    }
    if (atKeyword(u"in")) {
        take();
        Node* object = parseExpression();
        expectPunct(u")");
        Node* body = parseStatement();
        return node(NodeKind::ForIn, line, {init, object, body});
    }
    expectPunct(u";");
    // A missing condition or update leaves a null kid.
    Node* cond = atPunct(u";") ? nullptr : parseExpression();
    expectPunct(u";");
    Node* update = atPunct(u")") ? nullptr : parseExpression();
    expectPunct(u")");
    Node* body = parseStatement();
    return node(NodeKind::For, line, {init, cond, update, body});
}

// Return: 'return' Expression?  -- the value must start on the same line
Node* Parser::parseReturn() {
    const int line = take().line;
    Node* value = nullptr;
    // The value must start on the "return" line, so a "return" followed by "x" on the next line
    // returns nothing and x becomes the next statement.
    if (!atPunct(u";") && !atPunct(u"}") && peek().kind != TokenKind::End && !peek().newlineBefore)
        value = parseExpression();
    endStatement();
    return node(NodeKind::Return, line, {value});
}

// With: 'with' '(' Expression ')' Statement
Node* Parser::parseWith() {
    const int line = take().line;
    expectPunct(u"(");
    Node* object = parseExpression();
    expectPunct(u")");
    Node* body = parseStatement();
    return node(NodeKind::With, line, {object, body});
}

// Switch: 'switch' '(' Expression ')' '{' (('case' Expression | 'default') ':' Statement*)* '}'
Node* Parser::parseSwitch() {
    const int line = take().line;
    expectPunct(u"(");
    const std::size_t base = scratch_.size();
    // Switch kids are the discriminant first, then one Case node per clause in source order.
    scratch_.push_back(parseExpression());
    expectPunct(u")");
    expectPunct(u"{");
    bool sawDefault = false;
    while (!acceptPunct(u"}")) {
        const Token& t = peek();
        const int caseLine = t.line;
        const std::size_t caseBase = scratch_.size();
        if (t.isKeyword(u"case")) {
            take();
            scratch_.push_back(parseExpression());
        } else if (t.isKeyword(u"default")) {
            // A second default fails at its own token.
            if (sawDefault)
                failAt(t, TextOf(Msg::DefaultTwice));
            sawDefault = true;
            take();
            // A null first kid marks the default clause.
            scratch_.push_back(nullptr);
        } else {
            expected(QStringLiteral("'case'"));
        }
        expectPunct(u":");
        // The statements of a clause run up to the next case, default or closing brace, so
        // fallthrough needs no marker.
        while (!atKeyword(u"case") && !atKeyword(u"default") && !atPunct(u"}")) {
            if (peek().kind == TokenKind::End)
                expected(QStringLiteral("'}'"));
            Node* s = parseStatement();
            scratch_.push_back(s);
        }
        // Case kids are the test (null for default) followed by the clause's statements.
        Node* c = fromScratch(NodeKind::Case, caseLine, caseBase);
        scratch_.push_back(c);
    }
    return fromScratch(NodeKind::Switch, line, base);
}

// Throw: 'throw' Expression
Node* Parser::parseThrow() {
    const int line = take().line;
    // Unlike return, throw demands a value on the same line and reports its absence.
    if (peek().newlineBefore || peek().kind == TokenKind::End)
        expected(TextOf(Msg::ExpectedExpression));
    Node* value = parseExpression();
    endStatement();
    return node(NodeKind::Throw, line, {value});
}

// Try: 'try' Block ('catch' '(' Name TypeAnnotation? ')' Block)? ('finally' Block)?
Node* Parser::parseTry() {
    const int line = take().line;
    if (!atPunct(u"{"))
        expected(QStringLiteral("'{'"));
    Node* body = parseBlock();
    Node* handler = nullptr;
    Node* finalizer = nullptr;
    // The name stays empty when there is no catch clause.
    QStringView name;
    if (atKeyword(u"catch")) {
        take();
        expectPunct(u"(");
        name = expectName();
        skipTypeAnnotation();
        expectPunct(u")");
        if (!atPunct(u"{"))
            expected(QStringLiteral("'{'"));
        handler = parseBlock();
    }
    if (atKeyword(u"finally")) {
        take();
        if (!atPunct(u"{"))
            expected(QStringLiteral("'{'"));
        finalizer = parseBlock();
    }
    // A bare "try { }" is refused: at least one of catch or finally must follow.
    if (!handler && !finalizer)
        expected(TextOf(Msg::ExpectedCatchOrFinally));
    Node* n = node(NodeKind::Try, line, {body, handler, finalizer});
    n->str = name;
    return n;
}

// TellTarget: 'tellTarget' '(' Expression ')' Statement
Node* Parser::parseTellTarget() {
    const int line = take().line;
    expectPunct(u"(");
    Node* target = parseExpression();
    expectPunct(u")");
    Node* body = parseStatement();
    return node(NodeKind::TellTarget, line, {target, body});
}

// IfFrameLoaded: 'ifFrameLoaded' '(' (Assignment ',')? Assignment ')' Statement
Node* Parser::parseIfFrameLoaded() {
    const int line = take().line;
    expectPunct(u"(");
    Node* scene = nullptr;
    Node* frame = parseAssignment();
    // With one argument it is the frame and the scene is null; with two, the first is the scene.
    // For example, "ifFrameLoaded(s, 5)" gives scene s and frame 5.
    if (acceptPunct(u",")) {
        scene = frame;
        frame = parseAssignment();
    }
    expectPunct(u")");
    Node* body = parseStatement();
    return node(NodeKind::IfFrameLoaded, line, {scene, frame, body});
}

// ExpressionStatement: Expression
Node* Parser::parseExpressionStatement() {
    const int line = peek().line;
    Node* e = parseExpression();
    endStatement();
    return node(NodeKind::ExprStmt, line, {e});
}

// Function: 'function' Name? '(' (Name TypeAnnotation? (',' ...)*)? ')' TypeAnnotation?
//           '{' Statement* '}'
const FunctionInfo* Parser::parseFunction(bool nameRequired) {
    FunctionInfo fn;
    fn.line = take().line;
    // The name is optional for a function expression and required, via `nameRequired`, for a
    // declaration.
    if (peek().kind == TokenKind::Name)
        fn.name = take().text;
    else if (nameRequired)
        expected(TextOf(Msg::ExpectedFunctionName));
    expectPunct(u"(");
    std::vector<QStringView> params;
    if (!atPunct(u")")) {
        do {
            params.push_back(expectName());
            skipTypeAnnotation();
        } while (acceptPunct(u","));
    }
    expectPunct(u")");
    skipTypeAnnotation();
    if (!atPunct(u"{"))
        expected(QStringLiteral("'{'"));
    take();
    const std::size_t base = scratch_.size();
    while (!atPunct(u"}")) {
        if (peek().kind == TokenKind::End)
            expected(QStringLiteral("'}'"));
        Node* s = parseStatement();
        scratch_.push_back(s);
    }
    take();
    // Parameters and body statements are copied into the tree. The scratch stack is cut back by
    // hand because FunctionInfo is no node that fromScratch could fill.
    fn.params = tree_.copy(std::span<const QStringView>(params));
    fn.body = tree_.copy(std::span<Node* const>(scratch_).subspan(base));
    scratch_.resize(base);
    return tree_.make(fn);
}

// Expression: Assignment (',' Assignment)*
Node* Parser::parseExpression() {
    Node* first = parseAssignment();
    if (!atPunct(u","))
        return first;
    // The Comma node takes the line of the first comma, not of the first operand.
    const int line = peek().line;
    const std::size_t base = scratch_.size();
    scratch_.push_back(first);
    while (acceptPunct(u",")) {
        Node* e = parseAssignment();
        scratch_.push_back(e);
    }
    return fromScratch(NodeKind::Comma, line, base);
}

// Names, members and indexes are assignable; anything else fails at `at`, the first token of the
// target.
void Parser::checkTarget(const Node& target, const Token& at) const {
    switch (target.kind) {
    case NodeKind::Name:
    case NodeKind::Member:
    case NodeKind::Index:
        return;
    case NodeKind::Call:
        // A Call's kids are the callee followed by the arguments, so count 2 means eval with
        // exactly one argument, e.g. "eval(n) = 1".
        if (target.kid(0)->kind == NodeKind::Name && target.kid(0)->str == u"eval" &&
            target.count == 2)
            return;
        break;
    default:
        break;
    }
    failAt(at, TextOf(Msg::NotAssignable));
}

// Assignment: Conditional | LeftHandSide AssignmentOperator Assignment
Node* Parser::parseAssignment() {
    Nest nest(*this);
    // A copy is taken so the target's first token survives while the ring moves on, and errors
    // point there.
    const Token start = peek();
    Node* left = parseConditional();
    bool found = false;
    const Op op = assignmentOperator(peek(), found);
    if (!found)
        return left;
    checkTarget(*left, start);
    const int line = take().line;
    // The recursion makes assignment right-associative: "a = b = c" gives Assign(a, Assign(b, c)).
    Node* value = parseAssignment();
    Node* n = node(NodeKind::Assign, line, {left, value});
    // Plain "=" stores Op::None; "x += 1" stores Op::Add.
    n->op = op;
    return n;
}

// Conditional: Binary ('?' Assignment ':' Assignment)?
Node* Parser::parseConditional() {
    // The condition is the whole binary chain, so in "a || b ? c : d" the condition is a || b.
    Node* cond = parseBinary(1);
    if (!atPunct(u"?"))
        return cond;
    const int line = take().line;
    // Both branches are full assignments, so "f ? x = 1 : y" is accepted.
    Node* then = parseAssignment();
    expectPunct(u":");
    Node* otherwise = parseAssignment();
    return node(NodeKind::Conditional, line, {cond, then, otherwise});
}

// Binary: Unary (BinaryOperator Unary)*, by precedence from loosest to tightest:
//   ('||' | 'or')  ('&&' | 'and')  '|'  '^'  '&'
//   ('==' | '!=' | '===' | '!==' | '<>' | 'eq' | 'ne')
//   ('<' | '>' | '<=' | '>=' | 'instanceof' | 'lt' | 'gt' | 'le' | 'ge')
//   ('<<' | '>>' | '>>>')  ('+' | '-' | 'add')  ('*' | '/' | '%')
// The operands of one precedence, left to right, make one node; an operand is read by a call for
// the next tighter precedence only, so the depth of the calls is bounded by the precedences.
Node* Parser::parseBinary(int minPrecedence) {
    Node* left = parseUnary();
    for (;;) {
        BinaryOperator b = binaryOperator(peek());
        // The loop stops at a non-operator, at an operator looser than this call may take, or at a
        // line starting a slash-syntax variable.
        if (b.precedence == 0 || b.precedence < minPrecedence || startsSlashPathLine())
            return left;
        const int precedence = b.precedence;
        const int line = peek().line;
        const std::size_t base = scratch_.size();
        const std::size_t opsBase = scratchOps_.size();
        scratch_.push_back(left);
        // Every operator of this same precedence joins one n-ary node instead of nesting.
        while (b.precedence == precedence) {
            // Each operator is stored with its own line next to its right operand.
            scratchOps_.push_back({b.op, take().line});
            // Tighter operators are consumed inside this call. For "a * b + c", the "*" node takes
            // a and b; then "+" (9, not 10) ends that node, and the outer loop builds "+" over it
            // and c.
            Node* right = parseBinary(precedence + 1);
            scratch_.push_back(right);
            b = binaryOperator(peek());
            if (startsSlashPathLine())
                b = {};
        }
        // The operators are copied into the tree before the scratch is cut back; the node has one
        // operator fewer than kids, e.g. "a - b + c" gives kids a, b, c and ops Sub, Add.
        const auto ops = std::span<const Operator>(scratchOps_).subspan(opsBase);
        const std::span<Operator> kept = tree_.copy(ops);
        scratchOps_.resize(opsBase);
        // Precedences 1 and 2, "||"/"or" and "&&"/"and", build Logical nodes; all others build
        // Binary nodes.
        left = fromScratch(precedence <= kLogicalAnd ? NodeKind::Logical : NodeKind::Binary, line,
                           base);
        left->ops = kept.data();
    }
}

// Unary: ('delete' | 'void' | 'typeof' | '+' | '-' | '~' | '!' | 'not') Unary
//      | ('++' | '--') Unary | Postfix
// "not" is the operator of SWF 4 scripts when an operand follows, else a name.
Node* Parser::parseUnary() {
    Nest nest(*this);
    const Token& t = peek();
    const bool punct = t.kind == TokenKind::Punct;
    // The prefix form recurses into parseUnary, so "++x" checks x, and "++-x" fails as not
    // assignable.
    if (punct && (t.text == u"++" || t.text == u"--")) {
        const Token opTok = take();
        // This copy is kept so the target's first token survives further reading and errors point
        // there.
        const Token at = peek();
        Node* target = parseUnary();
        checkTarget(*target, at);
        Node* n = node(NodeKind::Update, opTok.line, {target});
        n->op = opTok.text == u"++" ? Op::Inc : Op::Dec;
        n->prefix = true;
        return n;
    }
    Op op = Op::None;
    // Only one-character punctuation can be these operators, so "--" and "!=" never reach the
    // switch.
    if (punct && t.text.size() == 1) {
        switch (t.text[0].unicode()) {
        case '-':
            op = Op::Neg;
            break;
        case '+':
            op = Op::Plus;
            break;
        case '!':
            op = Op::Not;
            break;
        case '~':
            op = Op::BitNot;
            break;
        default:
            break;
        }
    } else if (t.kind == TokenKind::Keyword) {
        if (t.text == u"delete")
            op = Op::Delete;
        else if (t.text == u"void")
            op = Op::Void;
        else if (t.text == u"typeof")
            op = Op::TypeOf;
    } else if (t.kind == TokenKind::Name && t.text == u"not" && startsOperand(peek(1))) {
        // For example, "not (x)" is an operator, while in "not = 1" the next token cannot start an
        // operand, so "not" stays a name.
        op = Op::Not;
    }
    if (op == Op::None)
        return parsePostfix();
    const int line = take().line;
    Node* operand = parseUnary();
    // A sign on a number literal is folded into the literal: "-5" becomes the Number -5, "- -5"
    // becomes 5, and "+5" is just 5. A parenthesized literal folds too, because parentheses add no
    // node.
    if (operand->kind == NodeKind::Number && (op == Op::Neg || op == Op::Plus)) {
        if (op == Op::Neg)
            operand->num = -operand->num;
        return operand;
    }
    Node* n = node(NodeKind::Unary, line, {operand});
    n->op = op;
    return n;
}

// Postfix: LeftHandSide ('++' | '--')?  -- on the same line
Node* Parser::parsePostfix() {
    // A copy is taken so the target's first token is kept for errors once the update token is
    // read.
    const Token start = peek();
    Node* e = parseLeftHandSide();
    const Token& t = peek();
    // A "++" on the next line is not postfix: the statement ends there, and "++" prefixes the next
    // target.
    if (t.kind == TokenKind::Punct && (t.text == u"++" || t.text == u"--") && !t.newlineBefore) {
        checkTarget(*e, start);
        const Token opTok = take();
        Node* n = node(NodeKind::Update, opTok.line, {e});
        n->op = opTok.text == u"++" ? Op::Inc : Op::Dec;
        return n;
    }
    return e;
}

// LeftHandSide: (NewExpression | Primary) ('.' Name | '[' Expression ']' | Arguments)*
Node* Parser::parseLeftHandSide() {
    Node* e = atKeyword(u"new") ? parseNewExpression() : parsePrimary();
    for (;;) {
        const Token& t = peek();
        // Keywords are accepted after ".", so "o.delete" is a member. A "." starting a slash-path
        // line ends the chain.
        if (t.isPunct(u".") && !startsSlashPathLine()) {
            const int line = take().line;
            if (peek().kind != TokenKind::Name && peek().kind != TokenKind::Keyword)
                expected(TextOf(Msg::ExpectedName));
            const QStringView name = take().text;
            e = node(NodeKind::Member, line, {e});
            e->str = name;
        } else if (t.isPunct(u"[")) {
            const int line = take().line;
            Node* key = parseExpression();
            expectPunct(u"]");
            e = node(NodeKind::Index, line, {e, key});
        } else if (t.isPunct(u"(")) {
            // The call takes the line of its "(", and its kids are the callee then the arguments.
            const int line = t.line;
            const std::size_t base = scratch_.size();
            scratch_.push_back(e);
            parseArguments();
            e = fromScratch(NodeKind::Call, line, base);
        } else {
            return e;
        }
    }
}

// NewExpression: 'new' (NewExpression | Primary) ('.' Name | '[' Expression ']')* Arguments?
Node* Parser::parseNewExpression() {
    Nest nest(*this);
    const int line = take().line;
    // "new new A()()" nests: the inner new takes the first argument list, the outer one the
    // second.
    Node* ctor = atKeyword(u"new") ? parseNewExpression() : parsePrimary();
    for (;;) {
        if (atPunct(u".")) {
            const int l = take().line;
            if (peek().kind != TokenKind::Name && peek().kind != TokenKind::Keyword)
                expected(TextOf(Msg::ExpectedName));
            const QStringView name = take().text;
            ctor = node(NodeKind::Member, l, {ctor});
            ctor->str = name;
        } else if (atPunct(u"[")) {
            const int l = take().line;
            Node* key = parseExpression();
            expectPunct(u"]");
            ctor = node(NodeKind::Index, l, {ctor, key});
        } else {
            break;
        }
    }
    // New kids are the constructor and then any arguments; "new A" without parentheses has none.
    // Calls or members after the result are handled by the parseLeftHandSide loop, e.g. "new
    // A().b".
    const std::size_t base = scratch_.size();
    scratch_.push_back(ctor);
    if (atPunct(u"("))
        parseArguments();
    return fromScratch(NodeKind::New, line, base);
}

// Arguments: '(' (Assignment (',' Assignment)*)? ')'  -- onto the scratch stack
void Parser::parseArguments() {
    take();
    if (acceptPunct(u")"))
        return;
    do {
        Node* a = parseAssignment();
        scratch_.push_back(a);
    } while (acceptPunct(u","));
    expectPunct(u")");
}

// Primary: 'this' | Name | Number | String | 'true' | 'false' | 'null' | ArrayLiteral
//        | ObjectLiteral | Function | '(' Expression ')'
Node* Parser::parsePrimary() {
    const Token& t = peek();
    const int line = t.line;
    switch (t.kind) {
    case TokenKind::Number: {
        Node* n = tree_.node(NodeKind::Number, line);
        n->num = take().number;
        return n;
    }
    case TokenKind::String: {
        Node* n = tree_.node(NodeKind::String, line);
        // The string's text is taken before take(), while `t` still refers to a live ring slot.
        n->str = text(t);
        take();
        return n;
    }
    case TokenKind::Name: {
        // "undefined" is lexed as a name but gets a node kind of its own.
        if (t.text == u"undefined") {
            take();
            return tree_.node(NodeKind::Undefined, line);
        }
        Node* n = tree_.node(NodeKind::Name, line);
        n->str = take().text;
        return n;
    }
    case TokenKind::Keyword:
        if (t.text == u"this" || t.text == u"true" || t.text == u"false" || t.text == u"null") {
            const QStringView k = take().text;
            return tree_.node(k == u"this"    ? NodeKind::This
                              : k == u"true"  ? NodeKind::True
                              : k == u"false" ? NodeKind::False
                                              : NodeKind::Null,
                              line);
        }
        if (t.text == u"function") {
            Node* n = tree_.node(NodeKind::Function, line);
            n->fn = parseFunction(false);
            return n;
        }
        break;
    case TokenKind::Punct:
        if (t.text == u"(") {
            take();
            // Parentheses produce no node, so "(a) = 1" passes checkTarget as a plain Name.
            Node* e = parseExpression();
            expectPunct(u")");
            return e;
        }
        if (t.text == u"/" || t.text == u".") {
            // a variable in the slash syntax of SWF 4 scripts: "/:x", "/mc:v", "../:x"
            Token path;
            // The lexer reads the whole path from the offset of `t`, consuming text past the
            // tokens already in the ring.
            if (lex_.slashPath(t, path)) {
                // The ring is emptied so the next peek reads from where the path ended, not the
                // stale lookahead.
                first_ = 0;
                count_ = 0; // the tokens read ahead belong to the path
                Node* n = tree_.node(NodeKind::Name, line);
                n->str = path.text;
                return n;
            }
        }
        if (t.text == u"[")
            return parseArrayLiteral();
        if (t.text == u"{")
            return parseObjectLiteral();
        break;
    case TokenKind::End:
        break;
    }
    // An empty or keyword-only start falls through to here, reporting either the end of text or
    // the token itself.
    failAt(t, t.kind == TokenKind::End ? TextOf(Msg::UnexpectedEnd)
                                       : TextOf(Msg::UnexpectedToken).arg(t.text));
}

// ArrayLiteral: '[' (Assignment? (',' Assignment?)*)? ']'
Node* Parser::parseArrayLiteral() {
    const int line = take().line;
    const std::size_t base = scratch_.size();
    while (!acceptPunct(u"]")) {
        // A comma with no element before it is an elision. "[1,,2]" gives 1, null, 2, while in
        // "[1,]" the trailing comma adds nothing.
        if (atPunct(u",")) {
            take();
            scratch_.push_back(nullptr); // an elision
            continue;
        }
        Node* e = parseAssignment();
        scratch_.push_back(e);
        if (!atPunct(u"]"))
            expectPunct(u",");
    }
    return fromScratch(NodeKind::ArrayLit, line, base);
}

// ObjectLiteral: '{' ((Name | String | Number) ':' Assignment (',' ...)*)? ','? '}'
Node* Parser::parseObjectLiteral() {
    const int line = take().line;
    const std::size_t base = scratch_.size();
    while (!acceptPunct(u"}")) {
        const Token& k = peek();
        // Keys are always String nodes, whether written as a name, a keyword, a string or a
        // number.
        Node* key = tree_.node(NodeKind::String, k.line);
        if (k.kind == TokenKind::Name || k.kind == TokenKind::Keyword ||
            k.kind == TokenKind::String) {
            key->str = text(k);
            take();
        } else if (k.kind == TokenKind::Number) {
            // A number key is turned into text the way the player would, e.g. 1.50 becomes "1.5"
            // and 10 becomes "10".
            key->str = tree_.copy(QStringView(numberText(take().number)));
        } else {
            expected(TextOf(Msg::ExpectedPropertyName));
        }
        expectPunct(u":");
        // The kids alternate key, value, key, value, in source order.
        scratch_.push_back(key);
        Node* value = parseAssignment();
        scratch_.push_back(value);
        // A comma directly before "}" is accepted, since the loop then meets "}" at its top.
        if (!atPunct(u"}"))
            expectPunct(u",");
    }
    return fromScratch(NodeKind::ObjectLit, line, base);
}

} // namespace aclib
