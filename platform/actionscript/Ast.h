#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace aclib {

struct Node;
using NodePtr = std::unique_ptr<Node>;

enum class NodeKind {
    // expressions
    Number, // num
    String, // str
    True,
    False,
    Null,
    Undefined,
    This,
    Name,        // str
    Member,      // kids: object; str: member name (a.b)
    Index,       // kids: object, key (a[b])
    Call,        // kids: callee, arguments...
    New,         // kids: constructor, arguments...
    ArrayLit,    // kids: elements (null for an elision)
    ObjectLit,   // kids: key (String), value, key, value...
    Function,    // fn
    Unary,       // op: "-" "+" "!" "~" "typeof" "void" "delete"; kids: operand
    Binary,      // op; kids: left, right
    Logical,     // op: "&&" "||"; kids: left, right
    Conditional, // kids: condition, then, else
    Assign,      // op: "=" or the compound operator ("+=" ...); kids: target, value
    Update,      // op: "++" or "--"; prefix; kids: target
    Comma,       // kids: left, right
    // statements
    Empty,
    ExprStmt, // kids: expression
    Var,      // kids: VarDecl...
    VarDecl,  // str: name; kids: initial value or null
    Block,    // kids: statements
    If,       // kids: condition, then, else or null
    While,    // kids: condition, body
    DoWhile,  // kids: body, condition
    For,      // kids: init (Var, ExprStmt or null), condition or null, update or null, body
    ForIn,    // kids: target (VarDecl or an expression), object, body
    Break,
    Continue,
    Return,        // kids: value or null
    With,          // kids: object, body
    Switch,        // kids: discriminant, Case...
    Case,          // kids: test or null for default, statements...
    Throw,         // kids: value
    Try,           // kids: try block, catch block or null, finally block or null; str: catch name
    FunctionDecl,  // fn
    TellTarget,    // kids: target, body
    IfFrameLoaded, // kids: scene or null, frame, body
};

struct FunctionInfo {
    QString name; // empty for an anonymous function expression
    std::vector<QString> params;
    std::vector<NodePtr> body;
    int line = 1;
};

struct Node {
    NodeKind kind;
    int line = 1;
    int depth = 1; // height of the tree below, bounded so that walking it cannot exhaust the stack
    QString str;
    QString op;
    bool prefix = false;
    double num = 0;
    std::vector<NodePtr> kids;
    std::shared_ptr<FunctionInfo> fn;

    Node(NodeKind k, int l) : kind(k), line(l) {}
    Node* kid(std::size_t i) const { return kids[i].get(); }
};

} // namespace aclib
