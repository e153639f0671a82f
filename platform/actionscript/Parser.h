#pragma once

#include "platform/actionscript/Ast.h"
#include "platform/actionscript/Token.h"

#include <vector>

namespace aclib {

// Recursive-descent parser, one function per grammar rule. Nesting is bounded: a script nested
// deeper than a person writes is refused with an error rather than allowed to exhaust the stack.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : toks_(std::move(tokens)) {}

    // The statements of the whole script.
    std::vector<NodePtr> parseProgram();

    // Nested statements, parenthesised expressions and unary operators together.
    static constexpr int kMaxNesting = 200;
    // Height of an expression tree (long chains such as a + b + c + ... grow it too).
    static constexpr int kMaxTreeDepth = 1000;

private:
    struct Nest;

    const Token& peek(std::size_t ahead = 0) const;
    Token take();
    bool atPunct(QStringView v) const { return peek().isPunct(v); }
    bool atKeyword(QStringView v) const { return peek().isKeyword(v); }
    bool acceptPunct(QStringView v);
    void expectPunct(QStringView v);
    QString expectName();
    [[noreturn]] void failAt(const Token& t, const QString& message) const;
    [[noreturn]] void expected(const QString& what) const;
    void endStatement();
    void skipTypeAnnotation();

    template <typename... Kids>
    NodePtr node(NodeKind kind, int line, Kids&&... kids);
    NodePtr seal(NodePtr n);

    std::vector<NodePtr> parseStatementsUntilBrace();
    NodePtr parseStatement();
    NodePtr parseBlock();
    NodePtr parseVarStatement();
    NodePtr parseVarDeclarations(int line);
    NodePtr parseIf();
    NodePtr parseWhile();
    NodePtr parseDoWhile();
    NodePtr parseFor();
    NodePtr parseReturn();
    NodePtr parseWith();
    NodePtr parseSwitch();
    NodePtr parseThrow();
    NodePtr parseTry();
    NodePtr parseTellTarget();
    NodePtr parseIfFrameLoaded();
    NodePtr parseExpressionStatement();
    std::shared_ptr<FunctionInfo> parseFunction(bool nameRequired);

    NodePtr parseExpression();
    NodePtr parseAssignment();
    NodePtr parseConditional();
    NodePtr parseLogicalOr();
    NodePtr parseLogicalAnd();
    NodePtr parseBitOr();
    NodePtr parseBitXor();
    NodePtr parseBitAnd();
    NodePtr parseEquality();
    NodePtr parseRelational();
    NodePtr parseShift();
    NodePtr parseAdditive();
    NodePtr parseMultiplicative();
    NodePtr parseUnary();
    NodePtr parsePostfix();
    NodePtr parseLeftHandSide();
    NodePtr parseNewExpression();
    NodePtr parsePrimary();
    NodePtr parseArrayLiteral();
    NodePtr parseObjectLiteral();
    void parseArguments(Node& call);

    template <typename Next>
    NodePtr parseBinaryLevel(Next next, std::initializer_list<const char16_t*> ops, NodeKind kind);
    void checkTarget(const Node& target, const Token& at) const;

    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
};

} // namespace aclib
