#pragma once

#include "platform/actionscript/Ast.h"
#include "platform/actionscript/Lexer.h"

#include <vector>

namespace aclib {

// Recursive-descent parser, one function per grammar rule, reading tokens from the lexer as it
// goes. Nesting is bounded: a script nested deeper than a person writes is refused with an
// error rather than allowed to exhaust the stack. Operators of one precedence are read in a
// loop into one node, so that a long flat chain (a + b + c ...) costs no depth.
class Parser {
public:
    // The source must outlive the parser and the trees it makes.
    explicit Parser(QStringView source) : lex_(source) {}

    // The next statement of the script, or null at its end. It lives until clear().
    Node* nextStatement();
    // The statements of the whole script.
    std::vector<Node*> parseProgram();
    // Frees the statements read so far.
    void clear() { tree_.clear(); }

    // Nested statements, parenthesised expressions and unary operators together.
    static constexpr int kMaxNesting = 200;
    // Height of a tree (member and call chains such as a.b.c ... grow it too).
    static constexpr int kMaxTreeDepth = 1000;

private:
    struct Nest;

    // The token `ahead` places on; the current one for 0.
    const Token& peek() {
        if (count_ == 0)
            fill(0);
        return ahead_[first_];
    }
    const Token& peek(std::size_t ahead) {
        if (count_ <= ahead)
            fill(ahead);
        return ahead_[(first_ + ahead) % kAhead];
    }
    void fill(std::size_t ahead);
    // Moves past the current token and returns it; it stays valid until the next but three is
    // read.
    const Token& take();
    bool atPunct(QStringView v) { return peek().isPunct(v); }
    bool atKeyword(QStringView v) { return peek().isKeyword(v); }
    bool acceptPunct(QStringView v);
    void expectPunct(QStringView v);
    QStringView expectName();
    [[noreturn]] void failAt(const Token& t, const QString& message) const;
    [[noreturn]] void expected(const QString& what);
    void endStatement();
    void skipTypeAnnotation();

    Node* node(NodeKind kind, int line, std::initializer_list<Node*> kids);
    Node* seal(Node* n);
    Node* fromScratch(NodeKind kind, int line, std::size_t base);
    QStringView text(const Token& t);
    bool startsSlashPathLine();

    Node* parseStatement();
    Node* parseBlock();
    Node* parseVarStatement();
    Node* parseVarDeclarations(int line);
    Node* parseIf();
    Node* parseWhile();
    Node* parseDoWhile();
    Node* parseFor();
    Node* parseReturn();
    Node* parseWith();
    Node* parseSwitch();
    Node* parseThrow();
    Node* parseTry();
    Node* parseTellTarget();
    Node* parseIfFrameLoaded();
    Node* parseExpressionStatement();
    const FunctionInfo* parseFunction(bool nameRequired);

    Node* parseExpression();
    Node* parseAssignment();
    Node* parseConditional();
    Node* parseBinary(int minPrecedence);
    Node* parseUnary();
    Node* parsePostfix();
    Node* parseLeftHandSide();
    Node* parseNewExpression();
    Node* parsePrimary();
    Node* parseArrayLiteral();
    Node* parseObjectLiteral();
    void parseArguments();
    void checkTarget(const Node& target, const Token& at) const;

    Lexer lex_;
    static constexpr std::size_t kAhead = 4;
    Token ahead_[kAhead]; // tokens read but not taken, a ring from `first_`
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    Tree tree_;
    std::vector<Node*> scratch_; // kids of nodes being read, innermost last
    std::vector<Operator> scratchOps_;
    int nesting_ = 0;
};

} // namespace aclib
