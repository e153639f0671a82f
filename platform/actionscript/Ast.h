#pragma once

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory_resource>
#include <span>

namespace aclib {

enum class NodeKind : std::uint8_t {
    // expressions
    Number, // num
    String, // str
    True,
    False,
    Null,
    Undefined,
    This,
    Name,        // str (a slash-syntax variable such as "/mc:v" too)
    Member,      // kids: object; str: member name (a.b)
    Index,       // kids: object, key (a[b])
    Call,        // kids: callee, arguments...
    New,         // kids: constructor, arguments...
    ArrayLit,    // kids: elements (null for an elision)
    ObjectLit,   // kids: key (String), value, key, value...
    Function,    // fn
    Unary,       // op: Neg Plus Not BitNot TypeOf Void Delete; kids: operand
    Binary,      // kids: two or more operands of one precedence; ops: the operators between
    Logical,     // kids: two or more operands; ops: all And or all Or
    Conditional, // kids: condition, then, else
    Assign,      // op: None for "=", else the operator of the compound ("+=": Add); kids: target,
                 // value
    Update,      // op: Inc or Dec; prefix; kids: target
    Comma,       // kids: two or more expressions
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

enum class Op : std::uint8_t {
    None,
    // binary
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    BitAnd,
    BitOr,
    BitXor,
    Shl,
    Shr,
    UShr,
    Eq,
    Ne,
    StrictEq,
    StrictNe,
    Lt,
    Gt,
    Le,
    Ge,
    InstanceOf,
    // the string operators of SWF 4 scripts: add eq ne lt gt le ge
    StrAdd,
    StrEq,
    StrNe,
    StrLt,
    StrGt,
    StrLe,
    StrGe,
    // logical
    And,
    Or,
    // unary
    Neg,
    Plus,
    Not,
    BitNot,
    TypeOf,
    Void,
    Delete,
    // update
    Inc,
    Dec,
};

// The operator as a script writes it ("+", "instanceof", "add").
QStringView opText(Op op);

struct Node;

// An operator of a Binary or Logical node, with the line it stands on.
struct Operator {
    Op op;
    int line;
};

struct FunctionInfo {
    QStringView name; // empty for an anonymous function expression
    std::span<const QStringView> params;
    std::span<Node* const> body;
    int line = 1;
};

// A node of the syntax tree. Nodes live in the Tree that made them; texts are views into the
// source or into the tree.
struct Node {
    NodeKind kind;
    Op op = Op::None;
    bool prefix = false;
    std::uint16_t depth = 1; // height of the tree below, bounded so that walking it cannot
                             // exhaust the stack
    int line = 1;
    std::uint32_t count = 0; // of kids
    Node** kidArray = nullptr;
    const Operator* ops = nullptr; // Binary and Logical: ops[i] joins kid(i) and kid(i + 1)
    QStringView str;
    double num = 0;
    const FunctionInfo* fn = nullptr;

    Node(NodeKind k, int l) : kind(k), line(l) {}
    std::span<Node* const> kids() const { return {kidArray, count}; }
    Node* kid(std::size_t i) const { return kidArray[i]; }
};

// The memory of a syntax tree: nodes and their arrays come from one arena, freed together.
class Tree {
public:
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    Node* node(NodeKind kind, int line) { return new (allocate<Node>(1)) Node(kind, line); }
    Node* node(NodeKind kind, int line, std::initializer_list<Node*> kids) {
        Node* n = node(kind, line);
        setKids(*n, std::span<Node* const>(kids.begin(), kids.size()));
        return n;
    }
    void setKids(Node& n, std::span<Node* const> kids) {
        n.kidArray = copy(kids).data();
        n.count = std::uint32_t(kids.size());
    }
    template <typename T>
    std::span<T> copy(std::span<const T> items) {
        T* out = allocate<T>(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            new (out + i) T(items[i]);
        return {out, items.size()};
    }
    template <typename T>
    std::span<T> copy(std::span<T> items) {
        return copy(std::span<const T>(items));
    }
    QStringView copy(QStringView text) {
        const auto chars = copy(std::span<const QChar>(text.data(), std::size_t(text.size())));
        return {chars.data(), qsizetype(chars.size())};
    }
    template <typename T>
    T* make(T value) {
        return new (allocate<T>(1)) T(std::move(value));
    }
    // Frees every node at once; what was made before is gone.
    void clear() { arena_.release(); }

private:
    template <typename T>
    T* allocate(std::size_t n) {
        static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructors");
        return static_cast<T*>(
            arena_.allocate(std::max<std::size_t>(n, 1) * sizeof(T), alignof(T)));
    }

    std::pmr::monotonic_buffer_resource arena_;
};

} // namespace aclib
