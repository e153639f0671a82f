#include "platform/actionscript/Parser.h"

#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/NumberText.h"

namespace aclib {

// Counts one level of nesting for as long as a rule is being parsed.
struct Parser::Nest {
    Parser& p;
    explicit Nest(Parser& parser) : p(parser) {
        if (++p.nesting_ > kMaxNesting)
            p.failAt(p.peek(), QStringLiteral("script nested too deeply"));
    }
    ~Nest() { --p.nesting_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
};

const Token& Parser::peek(std::size_t ahead) const {
    const std::size_t i = pos_ + ahead;
    return i < toks_.size() ? toks_[i] : toks_.back();
}

Token Parser::take() {
    Token t = peek();
    if (pos_ + 1 < toks_.size())
        ++pos_;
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

QString Parser::expectName() {
    if (peek().kind != TokenKind::Name)
        expected(QStringLiteral("name"));
    return take().value;
}

void Parser::failAt(const Token& t, const QString& message) const {
    throw CompileError(t.line, message, t.kind == TokenKind::End ? QString() : t.text);
}

void Parser::expected(const QString& what) const {
    failAt(peek(), what + QStringLiteral(" expected"));
}

// A statement ends at ";", before "}", at the end of the text or at a line break.
void Parser::endStatement() {
    if (acceptPunct(u";"))
        return;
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

template <typename... Kids>
NodePtr Parser::node(NodeKind kind, int line, Kids&&... kids) {
    auto n = std::make_unique<Node>(kind, line);
    (n->kids.push_back(std::forward<Kids>(kids)), ...);
    return seal(std::move(n));
}

NodePtr Parser::seal(NodePtr n) {
    int depth = 0;
    for (const NodePtr& k : n->kids)
        if (k && k->depth > depth)
            depth = k->depth;
    n->depth = depth + 1;
    if (n->depth > kMaxTreeDepth)
        throw CompileError(n->line, QStringLiteral("expression too complex"), QString());
    return n;
}

// Program: Statement*
std::vector<NodePtr> Parser::parseProgram() {
    std::vector<NodePtr> body;
    while (peek().kind != TokenKind::End)
        body.push_back(parseStatement());
    return body;
}

// Statements: Statement* up to the closing '}' (which is left for the caller)
std::vector<NodePtr> Parser::parseStatementsUntilBrace() {
    std::vector<NodePtr> body;
    while (!atPunct(u"}")) {
        if (peek().kind == TokenKind::End)
            expected(QStringLiteral("'}'"));
        body.push_back(parseStatement());
    }
    return body;
}

// Statement: Block | Var | ';' | If | While | DoWhile | For | Continue | Break | Return | With
//          | Switch | Throw | Try | FunctionDeclaration | TellTarget | IfFrameLoaded | Expression
NodePtr Parser::parseStatement() {
    Nest nest(*this);
    const Token& t = peek();
    const int line = t.line;
    if (t.kind == TokenKind::Punct) {
        if (t.value == u"{")
            return parseBlock();
        if (t.value == u";") {
            take();
            return node(NodeKind::Empty, line);
        }
    } else if (t.kind == TokenKind::Keyword) {
        const QString& k = t.value;
        if (k == u"var") {
            NodePtr n = parseVarStatement();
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
            take();
            endStatement();
            return node(k == u"break" ? NodeKind::Break : NodeKind::Continue, line);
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
        if (k == u"function" && peek(1).kind == TokenKind::Name) {
            auto n = std::make_unique<Node>(NodeKind::FunctionDecl, line);
            n->fn = parseFunction(true);
            return n;
        }
        if (k == u"class" || k == u"interface")
            failAt(t, QStringLiteral("'%1' declarations belong in an external class file, not in "
                                     "a frame script")
                          .arg(k));
    } else if (t.kind == TokenKind::Name && peek(1).isPunct(u"(")) {
        if (t.value == u"tellTarget")
            return parseTellTarget();
        if (t.value == u"ifFrameLoaded")
            return parseIfFrameLoaded();
        if (t.value == u"on" || t.value == u"onClipEvent")
            failAt(t, QStringLiteral("'%1' handlers belong in a button or movie clip script, not "
                                     "in a frame script")
                          .arg(t.value));
    }
    return parseExpressionStatement();
}

// Block: '{' Statement* '}'
NodePtr Parser::parseBlock() {
    const int line = take().line;
    auto n = std::make_unique<Node>(NodeKind::Block, line);
    n->kids = parseStatementsUntilBrace();
    take();
    return n;
}

// Var: 'var' VarDeclarations
NodePtr Parser::parseVarStatement() {
    const int line = take().line;
    return parseVarDeclarations(line);
}

// VarDeclarations: Name TypeAnnotation? ('=' Assignment)? (',' ...)*
NodePtr Parser::parseVarDeclarations(int line) {
    auto n = std::make_unique<Node>(NodeKind::Var, line);
    do {
        const int declLine = peek().line;
        auto decl = std::make_unique<Node>(NodeKind::VarDecl, declLine);
        decl->str = expectName();
        skipTypeAnnotation();
        if (acceptPunct(u"="))
            decl->kids.push_back(parseAssignment());
        else
            decl->kids.push_back(nullptr);
        n->kids.push_back(seal(std::move(decl)));
    } while (acceptPunct(u","));
    return seal(std::move(n));
}

// If: 'if' '(' Expression ')' Statement ('else' Statement)?
NodePtr Parser::parseIf() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr cond = parseExpression();
    expectPunct(u")");
    NodePtr then = parseStatement();
    NodePtr otherwise;
    if (atKeyword(u"else")) {
        take();
        otherwise = parseStatement();
    }
    return node(NodeKind::If, line, std::move(cond), std::move(then), std::move(otherwise));
}

// While: 'while' '(' Expression ')' Statement
NodePtr Parser::parseWhile() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr cond = parseExpression();
    expectPunct(u")");
    NodePtr body = parseStatement();
    return node(NodeKind::While, line, std::move(cond), std::move(body));
}

// DoWhile: 'do' Statement 'while' '(' Expression ')'
NodePtr Parser::parseDoWhile() {
    const int line = take().line;
    NodePtr body = parseStatement();
    if (!atKeyword(u"while"))
        expected(QStringLiteral("'while'"));
    take();
    expectPunct(u"(");
    NodePtr cond = parseExpression();
    expectPunct(u")");
    acceptPunct(u";");
    return node(NodeKind::DoWhile, line, std::move(body), std::move(cond));
}

// For: 'for' '(' (Var | Expression)? ';' Expression? ';' Expression? ')' Statement
//    | 'for' '(' ('var' Name TypeAnnotation? | LeftHandSide) 'in' Expression ')' Statement
NodePtr Parser::parseFor() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr init;
    if (atKeyword(u"var")) {
        const int varLine = take().line;
        if (peek().kind == TokenKind::Name &&
            (peek(1).isKeyword(u"in") || (peek(1).isPunct(u":") && peek(3).isKeyword(u"in")))) {
            auto decl = std::make_unique<Node>(NodeKind::VarDecl, varLine);
            decl->str = take().value;
            skipTypeAnnotation();
            decl->kids.push_back(nullptr);
            init = seal(std::move(decl));
        } else {
            init = parseVarDeclarations(varLine);
        }
    } else if (!atPunct(u";")) {
        const Token at = peek();
        NodePtr e = parseExpression();
        if (atKeyword(u"in"))
            checkTarget(*e, at);
        init = atKeyword(u"in") ? std::move(e) : node(NodeKind::ExprStmt, e->line, std::move(e));
    }
    if (atKeyword(u"in")) {
        take();
        NodePtr object = parseExpression();
        expectPunct(u")");
        NodePtr body = parseStatement();
        return node(NodeKind::ForIn, line, std::move(init), std::move(object), std::move(body));
    }
    expectPunct(u";");
    NodePtr cond = atPunct(u";") ? nullptr : parseExpression();
    expectPunct(u";");
    NodePtr update = atPunct(u")") ? nullptr : parseExpression();
    expectPunct(u")");
    NodePtr body = parseStatement();
    return node(NodeKind::For, line, std::move(init), std::move(cond), std::move(update),
                std::move(body));
}

// Return: 'return' Expression?  -- the value must start on the same line
NodePtr Parser::parseReturn() {
    const int line = take().line;
    NodePtr value;
    if (!atPunct(u";") && !atPunct(u"}") && peek().kind != TokenKind::End && !peek().newlineBefore)
        value = parseExpression();
    endStatement();
    return node(NodeKind::Return, line, std::move(value));
}

// With: 'with' '(' Expression ')' Statement
NodePtr Parser::parseWith() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr object = parseExpression();
    expectPunct(u")");
    NodePtr body = parseStatement();
    return node(NodeKind::With, line, std::move(object), std::move(body));
}

// Switch: 'switch' '(' Expression ')' '{' (('case' Expression | 'default') ':' Statement*)* '}'
NodePtr Parser::parseSwitch() {
    const int line = take().line;
    expectPunct(u"(");
    auto n = std::make_unique<Node>(NodeKind::Switch, line);
    n->kids.push_back(parseExpression());
    expectPunct(u")");
    expectPunct(u"{");
    bool sawDefault = false;
    while (!acceptPunct(u"}")) {
        const Token& t = peek();
        auto c = std::make_unique<Node>(NodeKind::Case, t.line);
        if (t.isKeyword(u"case")) {
            take();
            c->kids.push_back(parseExpression());
        } else if (t.isKeyword(u"default")) {
            if (sawDefault)
                failAt(t, QStringLiteral("more than one 'default' in a switch"));
            sawDefault = true;
            take();
            c->kids.push_back(nullptr);
        } else {
            expected(QStringLiteral("'case'"));
        }
        expectPunct(u":");
        while (!atKeyword(u"case") && !atKeyword(u"default") && !atPunct(u"}")) {
            if (peek().kind == TokenKind::End)
                expected(QStringLiteral("'}'"));
            c->kids.push_back(parseStatement());
        }
        n->kids.push_back(seal(std::move(c)));
    }
    return seal(std::move(n));
}

// Throw: 'throw' Expression
NodePtr Parser::parseThrow() {
    const int line = take().line;
    if (peek().newlineBefore || peek().kind == TokenKind::End)
        expected(QStringLiteral("expression"));
    NodePtr value = parseExpression();
    endStatement();
    return node(NodeKind::Throw, line, std::move(value));
}

// Try: 'try' Block ('catch' '(' Name TypeAnnotation? ')' Block)? ('finally' Block)?
NodePtr Parser::parseTry() {
    const int line = take().line;
    if (!atPunct(u"{"))
        expected(QStringLiteral("'{'"));
    NodePtr body = parseBlock();
    NodePtr handler;
    NodePtr finalizer;
    QString name;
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
    if (!handler && !finalizer)
        expected(QStringLiteral("'catch' or 'finally'"));
    NodePtr n =
        node(NodeKind::Try, line, std::move(body), std::move(handler), std::move(finalizer));
    n->str = name;
    return n;
}

// TellTarget: 'tellTarget' '(' Expression ')' Statement
NodePtr Parser::parseTellTarget() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr target = parseExpression();
    expectPunct(u")");
    NodePtr body = parseStatement();
    return node(NodeKind::TellTarget, line, std::move(target), std::move(body));
}

// IfFrameLoaded: 'ifFrameLoaded' '(' (Assignment ',')? Assignment ')' Statement
NodePtr Parser::parseIfFrameLoaded() {
    const int line = take().line;
    expectPunct(u"(");
    NodePtr scene;
    NodePtr frame = parseAssignment();
    if (acceptPunct(u",")) {
        scene = std::move(frame);
        frame = parseAssignment();
    }
    expectPunct(u")");
    NodePtr body = parseStatement();
    return node(NodeKind::IfFrameLoaded, line, std::move(scene), std::move(frame), std::move(body));
}

// ExpressionStatement: Expression
NodePtr Parser::parseExpressionStatement() {
    const int line = peek().line;
    NodePtr e = parseExpression();
    endStatement();
    return node(NodeKind::ExprStmt, line, std::move(e));
}

// Function: 'function' Name? '(' (Name TypeAnnotation? (',' ...)*)? ')' TypeAnnotation?
//           '{' Statement* '}'
std::shared_ptr<FunctionInfo> Parser::parseFunction(bool nameRequired) {
    auto fn = std::make_shared<FunctionInfo>();
    fn->line = take().line;
    if (peek().kind == TokenKind::Name)
        fn->name = take().value;
    else if (nameRequired)
        expected(QStringLiteral("function name"));
    expectPunct(u"(");
    if (!atPunct(u")")) {
        do {
            fn->params.push_back(expectName());
            skipTypeAnnotation();
        } while (acceptPunct(u","));
    }
    expectPunct(u")");
    skipTypeAnnotation();
    if (!atPunct(u"{"))
        expected(QStringLiteral("'{'"));
    take();
    fn->body = parseStatementsUntilBrace();
    take();
    return fn;
}

// Expression: Assignment (',' Assignment)*
NodePtr Parser::parseExpression() {
    NodePtr e = parseAssignment();
    while (atPunct(u",")) {
        const int line = take().line;
        e = node(NodeKind::Comma, line, std::move(e), parseAssignment());
    }
    return e;
}

void Parser::checkTarget(const Node& target, const Token& at) const {
    switch (target.kind) {
    case NodeKind::Name:
    case NodeKind::Member:
    case NodeKind::Index:
        return;
    case NodeKind::Call:
        if (target.kid(0)->kind == NodeKind::Name && target.kid(0)->str == u"eval" &&
            target.kids.size() == 2)
            return;
        break;
    default:
        break;
    }
    failAt(at, QStringLiteral("cannot assign to this expression"));
}

// Assignment: Conditional | LeftHandSide AssignmentOperator Assignment
NodePtr Parser::parseAssignment() {
    Nest nest(*this);
    const Token start = peek();
    NodePtr left = parseConditional();
    static const char16_t* const ops[] = {u"=",  u"+=", u"-=", u"*=",  u"/=",  u"%=",
                                          u"&=", u"|=", u"^=", u"<<=", u">>=", u">>>="};
    for (const char16_t* op : ops) {
        if (atPunct(op)) {
            checkTarget(*left, start);
            const Token t = take();
            NodePtr n = node(NodeKind::Assign, t.line, std::move(left), parseAssignment());
            n->op = t.value;
            return n;
        }
    }
    return left;
}

// Conditional: LogicalOr ('?' Assignment ':' Assignment)?
NodePtr Parser::parseConditional() {
    NodePtr cond = parseLogicalOr();
    if (!atPunct(u"?"))
        return cond;
    const int line = take().line;
    NodePtr then = parseAssignment();
    expectPunct(u":");
    NodePtr otherwise = parseAssignment();
    return node(NodeKind::Conditional, line, std::move(cond), std::move(then),
                std::move(otherwise));
}

template <typename Next>
NodePtr Parser::parseBinaryLevel(Next next, std::initializer_list<const char16_t*> ops,
                                 NodeKind kind) {
    NodePtr left = (this->*next)();
    for (;;) {
        const Token& t = peek();
        const char16_t* found = nullptr;
        // The word operators of SWF 4 scripts ("add", "eq" ...) are names elsewhere; on a new
        // line such a name begins the next statement.
        const bool word = t.kind == TokenKind::Name && !t.newlineBefore;
        for (const char16_t* op : ops)
            if ((t.kind == TokenKind::Punct || t.kind == TokenKind::Keyword || word) &&
                t.value == op)
                found = op;
        if (!found)
            return left;
        const Token opTok = take();
        NodePtr right = (this->*next)();
        left = node(kind, opTok.line, std::move(left), std::move(right));
        left->op = opTok.value;
    }
}

// LogicalOr: LogicalAnd ('||' LogicalAnd)*
NodePtr Parser::parseLogicalOr() {
    return parseBinaryLevel(&Parser::parseLogicalAnd, {u"||"}, NodeKind::Logical);
}

// LogicalAnd: BitOr ('&&' BitOr)*
NodePtr Parser::parseLogicalAnd() {
    return parseBinaryLevel(&Parser::parseBitOr, {u"&&"}, NodeKind::Logical);
}

// BitOr: BitXor ('|' BitXor)*
NodePtr Parser::parseBitOr() {
    return parseBinaryLevel(&Parser::parseBitXor, {u"|"}, NodeKind::Binary);
}

// BitXor: BitAnd ('^' BitAnd)*
NodePtr Parser::parseBitXor() {
    return parseBinaryLevel(&Parser::parseBitAnd, {u"^"}, NodeKind::Binary);
}

// BitAnd: Equality ('&' Equality)*
NodePtr Parser::parseBitAnd() {
    return parseBinaryLevel(&Parser::parseEquality, {u"&"}, NodeKind::Binary);
}

// Equality: Relational (('==' | '!=' | '===' | '!==' | 'eq' | 'ne') Relational)*
NodePtr Parser::parseEquality() {
    return parseBinaryLevel(&Parser::parseRelational, {u"==", u"!=", u"===", u"!==", u"eq", u"ne"},
                            NodeKind::Binary);
}

// Relational: Shift (('<' | '>' | '<=' | '>=' | 'instanceof' | 'lt' | 'gt' | 'le' | 'ge')
//             Shift)*
NodePtr Parser::parseRelational() {
    return parseBinaryLevel(&Parser::parseShift,
                            {u"<", u">", u"<=", u">=", u"instanceof", u"lt", u"gt", u"le", u"ge"},
                            NodeKind::Binary);
}

// Shift: Additive (('<<' | '>>' | '>>>') Additive)*
NodePtr Parser::parseShift() {
    return parseBinaryLevel(&Parser::parseAdditive, {u"<<", u">>", u">>>"}, NodeKind::Binary);
}

// Additive: Multiplicative (('+' | '-' | 'add') Multiplicative)*
NodePtr Parser::parseAdditive() {
    return parseBinaryLevel(&Parser::parseMultiplicative, {u"+", u"-", u"add"}, NodeKind::Binary);
}

// Multiplicative: Unary (('*' | '/' | '%') Unary)*
NodePtr Parser::parseMultiplicative() {
    return parseBinaryLevel(&Parser::parseUnary, {u"*", u"/", u"%"}, NodeKind::Binary);
}

// Unary: ('delete' | 'void' | 'typeof' | '+' | '-' | '~' | '!') Unary | ('++' | '--') Unary
//      | Postfix
NodePtr Parser::parseUnary() {
    Nest nest(*this);
    const Token t = peek();
    const bool punct = t.kind == TokenKind::Punct;
    if ((punct && (t.value == u"++" || t.value == u"--"))) {
        take();
        const Token at = peek();
        NodePtr target = parseUnary();
        checkTarget(*target, at);
        NodePtr n = node(NodeKind::Update, t.line, std::move(target));
        n->op = t.value;
        n->prefix = true;
        return n;
    }
    if ((punct && (t.value == u"-" || t.value == u"+" || t.value == u"!" || t.value == u"~")) ||
        t.isKeyword(u"delete") || t.isKeyword(u"void") || t.isKeyword(u"typeof")) {
        take();
        NodePtr operand = parseUnary();
        if (operand->kind == NodeKind::Number && (t.value == u"-" || t.value == u"+")) {
            if (t.value == u"-")
                operand->num = -operand->num;
            return operand;
        }
        NodePtr n = node(NodeKind::Unary, t.line, std::move(operand));
        n->op = t.value;
        return n;
    }
    return parsePostfix();
}

// Postfix: LeftHandSide ('++' | '--')?  -- on the same line
NodePtr Parser::parsePostfix() {
    const Token start = peek();
    NodePtr e = parseLeftHandSide();
    const Token& t = peek();
    if (t.kind == TokenKind::Punct && (t.value == u"++" || t.value == u"--") && !t.newlineBefore) {
        checkTarget(*e, start);
        const Token opTok = take();
        NodePtr n = node(NodeKind::Update, opTok.line, std::move(e));
        n->op = opTok.value;
        return n;
    }
    return e;
}

// LeftHandSide: (NewExpression | Primary) ('.' Name | '[' Expression ']' | Arguments)*
NodePtr Parser::parseLeftHandSide() {
    NodePtr e = atKeyword(u"new") ? parseNewExpression() : parsePrimary();
    for (;;) {
        const Token& t = peek();
        if (t.isPunct(u".")) {
            const int line = take().line;
            if (peek().kind != TokenKind::Name && peek().kind != TokenKind::Keyword)
                expected(QStringLiteral("name"));
            NodePtr n = node(NodeKind::Member, line, std::move(e));
            n->str = take().value;
            e = std::move(n);
        } else if (t.isPunct(u"[")) {
            const int line = take().line;
            NodePtr key = parseExpression();
            expectPunct(u"]");
            e = node(NodeKind::Index, line, std::move(e), std::move(key));
        } else if (t.isPunct(u"(")) {
            NodePtr n = node(NodeKind::Call, t.line, std::move(e));
            parseArguments(*n);
            e = seal(std::move(n));
        } else {
            return e;
        }
    }
}

// NewExpression: 'new' (NewExpression | Primary) ('.' Name | '[' Expression ']')* Arguments?
NodePtr Parser::parseNewExpression() {
    Nest nest(*this);
    const int line = take().line;
    NodePtr ctor = atKeyword(u"new") ? parseNewExpression() : parsePrimary();
    for (;;) {
        if (atPunct(u".")) {
            const int l = take().line;
            if (peek().kind != TokenKind::Name && peek().kind != TokenKind::Keyword)
                expected(QStringLiteral("name"));
            NodePtr n = node(NodeKind::Member, l, std::move(ctor));
            n->str = take().value;
            ctor = std::move(n);
        } else if (atPunct(u"[")) {
            const int l = take().line;
            NodePtr key = parseExpression();
            expectPunct(u"]");
            ctor = node(NodeKind::Index, l, std::move(ctor), std::move(key));
        } else {
            break;
        }
    }
    NodePtr n = node(NodeKind::New, line, std::move(ctor));
    if (atPunct(u"("))
        parseArguments(*n);
    return seal(std::move(n));
}

// Arguments: '(' (Assignment (',' Assignment)*)? ')'
void Parser::parseArguments(Node& call) {
    take();
    if (acceptPunct(u")"))
        return;
    do
        call.kids.push_back(parseAssignment());
    while (acceptPunct(u","));
    expectPunct(u")");
}

// Primary: 'this' | Name | Number | String | 'true' | 'false' | 'null' | ArrayLiteral
//        | ObjectLiteral | Function | '(' Expression ')'
NodePtr Parser::parsePrimary() {
    const Token& t = peek();
    const int line = t.line;
    switch (t.kind) {
    case TokenKind::Number: {
        auto n = std::make_unique<Node>(NodeKind::Number, line);
        n->num = take().number;
        return n;
    }
    case TokenKind::String: {
        auto n = std::make_unique<Node>(NodeKind::String, line);
        n->str = take().value;
        return n;
    }
    case TokenKind::Name: {
        if (t.value == u"undefined") {
            take();
            return node(NodeKind::Undefined, line);
        }
        auto n = std::make_unique<Node>(NodeKind::Name, line);
        n->str = take().value;
        return n;
    }
    case TokenKind::Keyword:
        if (t.value == u"this" || t.value == u"true" || t.value == u"false" || t.value == u"null") {
            const QString k = take().value;
            return node(k == u"this"    ? NodeKind::This
                        : k == u"true"  ? NodeKind::True
                        : k == u"false" ? NodeKind::False
                                        : NodeKind::Null,
                        line);
        }
        if (t.value == u"function") {
            auto n = std::make_unique<Node>(NodeKind::Function, line);
            n->fn = parseFunction(false);
            return n;
        }
        break;
    case TokenKind::Punct:
        if (t.value == u"(") {
            take();
            NodePtr e = parseExpression();
            expectPunct(u")");
            return e;
        }
        if (t.value == u"[")
            return parseArrayLiteral();
        if (t.value == u"{")
            return parseObjectLiteral();
        break;
    case TokenKind::End:
        break;
    }
    failAt(t, t.kind == TokenKind::End ? QStringLiteral("unexpected end of script")
                                       : QStringLiteral("unexpected '%1'").arg(t.text));
}

// ArrayLiteral: '[' (Assignment? (',' Assignment?)*)? ']'
NodePtr Parser::parseArrayLiteral() {
    auto n = std::make_unique<Node>(NodeKind::ArrayLit, take().line);
    while (!acceptPunct(u"]")) {
        if (atPunct(u",")) {
            take();
            n->kids.push_back(nullptr); // an elision
            continue;
        }
        n->kids.push_back(parseAssignment());
        if (!atPunct(u"]"))
            expectPunct(u",");
    }
    return seal(std::move(n));
}

// ObjectLiteral: '{' ((Name | String | Number) ':' Assignment (',' ...)*)? ','? '}'
NodePtr Parser::parseObjectLiteral() {
    auto n = std::make_unique<Node>(NodeKind::ObjectLit, take().line);
    while (!acceptPunct(u"}")) {
        const Token& k = peek();
        auto key = std::make_unique<Node>(NodeKind::String, k.line);
        if (k.kind == TokenKind::Name || k.kind == TokenKind::Keyword ||
            k.kind == TokenKind::String)
            key->str = take().value;
        else if (k.kind == TokenKind::Number)
            key->str = numberText(take().number);
        else
            expected(QStringLiteral("property name"));
        expectPunct(u":");
        n->kids.push_back(std::move(key));
        n->kids.push_back(parseAssignment());
        if (!atPunct(u"}"))
            expectPunct(u",");
    }
    return seal(std::move(n));
}

} // namespace aclib
