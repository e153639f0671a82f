#pragma once

#include "platform/actionscript/ActionBuilder.h"
#include "platform/actionscript/Ast.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <span>
#include <vector>

namespace aclib {

// Turns the parsed script into action records for one SWF version. SWF 4 has no typed values,
// objects, functions or registers: variables go by name (dotted paths become slash paths),
// "+" joins strings only where an operand is known to be a string, and what SWF 4 cannot
// express is refused. SWF 5 adds the typed operators and functions; SWF 6 adds strict equality,
// Greater, instanceof and Enumerate2; SWF 7 adds try/throw and DefineFunction2, which keeps the
// parameters and locals of a function in registers when nothing can reach them by name.
class CodeGenerator {
public:
    explicit CodeGenerator(int swfVersion);

    // Compiles one statement of the frame script, in order; function declarations go before all
    // other statements, so that code above a declaration can call it.
    void topLevel(const Node& statement);
    // The action records of the statements compiled.
    QByteArray finish();

private:
    // What a function body keeps on the stack below the values of the statement being compiled,
    // innermost last: a return drops them first.
    enum class Held { Enumeration, ExitCode };
    // A way out of a with or try block, carried out after the block's end: a jump to a loop
    // exit, a return of the value on top of the stack, or a throw of the value a finally part
    // held back.
    struct PendingExit {
        enum Kind { Jump, Return, Throw };
        Label target;
        std::size_t blocks; // with and try blocks around the target
        int tellTarget;     // tellTarget blocks around the target
        Kind kind = Jump;
    };
    // A with or try block. The player leaves such a block only at its end (it pops the with
    // scope, it runs the finally part), so break and continue inside it jump to the end of the
    // part they are in with a number on the stack: 0 to go on after the block, k for the k-th
    // pending exit, which the code after the block then takes. Where a return or a throw must
    // wait for the block's end too, a value lies below the number: the value returned or
    // thrown, undefined for the other ways.
    struct Block {
        Label exitTo;           // the end of the part now being compiled
        int width = 0;          // values every way to a part's end leaves: 0 (nothing leaves the
                                // block), 1 (the number) or 2 (a value and the number)
        bool inFinally = false; // compiling the finally part: what the way in left is there
        int tellTarget = 0;
        std::size_t held = 0; // Scope::held entries from outside the block
        std::vector<PendingExit> exits;
    };
    static constexpr std::size_t kNoGuard = std::size_t(-1);
    // Per function body (the frame script is one too).
    struct Scope {
        bool inFunction = false;
        QHash<QStringView, std::uint8_t> registers; // locals kept in registers (DefineFunction2)
        std::uint8_t temp = 0;                      // register for values held across a store
        std::vector<Held> held;                     // for-in enumerations and exit numbers
        int tellTarget = 0;                         // enclosing tellTarget blocks
        std::vector<Block> blocks;                  // enclosing with and try blocks
        // blocks outside the outermost try block whose finally part takes a way out of its own;
        // a return inside that block waits for the ends of the blocks it leaves
        std::size_t guardedFrom = kNoGuard;
    };
    // A loop or switch that break and continue may leave.
    struct Exit {
        Label breakTo;
        Label continueTo;
        bool isSwitch = false;
        bool breakUsed = false;
        int tellTarget = 0;
        std::size_t blocks = 0;
    };
    // The place an assignment writes to.
    struct Ref {
        enum Kind { Variable, Register, Property, Member, Index, Eval } kind;
        const Node* node;
        QStringView name;
        std::uint8_t reg = 0;
        int property = -1;
        QString target = QString(); // Property: the timeline's path, empty for the own one
        QString path = QString();   // a variable of another timeline ("mc:v"), which name views
    };

    bool swf4() const { return version_ <= 4; }
    static bool pure(const Node& n);
    void needSwf5(const Node& at, const QString& construct, QStringView token) const;
    bool slashPath(const Node& n, QString& out) const;
    static bool isSlashVariable(QStringView name);
    void checkName(const Node& n) const;
    bool stringTyped(const Node& e) const;
    void member4(const Node& e);
    void readBack(const Ref& r);
    void logical4(const Node& e);
    void switch4(const Node& s);
    void switchBodies(const Node& s, const std::vector<Label>& bodies, Label end);

    [[noreturn]] void fail(const Node& at, const QString& message, QStringView token) const;
    [[noreturn]] void fail(int line, const QString& message, QStringView token) const;
    void needVersion(int version, const Node& at, const QString& what) const;
    void needVersion(int version, int line, const QString& what) const;

    void statements(std::span<Node* const> list, bool hoist);
    void statement(const Node& s);
    bool slashTarget(const Node& e);
    void varStatement(const Node& s);
    void ifStatement(const Node& s);
    void whileStatement(const Node& s);
    void doWhileStatement(const Node& s);
    void forStatement(const Node& s);
    void forInStatement(const Node& s);
    void breakOrContinue(const Node& s);
    void returnStatement(const Node& s);
    void withStatement(const Node& s);
    void switchStatement(const Node& s);
    void tryStatement(const Node& s);
    void tellTargetStatement(const Node& s);
    void ifFrameLoadedStatement(const Node& s);
    void loopBody(const Node& body, Exit exit);
    void leaveTo(const PendingExit& exit);
    int blockWidth(bool exitsLeave, bool returnsLeave) const;
    std::size_t openBlock(int width);
    std::size_t exitNumber(Block& block, const PendingExit& exit);
    void endPart(std::size_t block);
    void closeBlock(std::size_t block);
    void dropHeld(std::size_t from, bool keepTop);
    void returnValue();
    void drainForIn();
    void defineFunction(const FunctionInfo& fn, bool declaration);

    void expr(const Node& e);
    void effect(const Node& e);
    void branchIfFalse(const Node& cond, Label target);
    void branchIfTrue(const Node& cond, Label target);
    void readName(const Node& e);
    void binary(const Node& e);
    void binaryPrefix(const Node& e, std::size_t last);
    bool binaryStep(const Node& e, std::size_t i, bool typed);
    void binaryStep(const Operator& o, const Node& right, bool typed);
    void binary4(const Node& e, std::size_t i);
    bool stringTypedPrefix(const Node& e, std::size_t last) const;
    void unary(const Node& e);
    void logical(const Node& e);
    void conditional(const Node& e);
    void call(const Node& e, bool want);
    void newObject(const Node& e);
    void invoke(const Node& e, std::uint8_t byName, std::uint8_t byMethod);
    void arrayLiteral(const Node& e);
    void objectLiteral(const Node& e);
    void pushArguments(const Node& call, std::size_t first);

    Ref refOf(const Node& target) const;
    void storeBegin(const Ref& r);
    void readModifyBegin(const Ref& r);
    void storeEnd(const Ref& r, bool want);
    void assign(const Node& e, bool want);
    void update(const Node& e, bool want);
    void storeTopInto(const Node& target);
    std::uint8_t binaryOpcode(Op op) const;

    bool builtin(const Node& call, bool want);
    int propertyIndex(QStringView name) const;
    int propertyArgument(const Node& arg) const;
    void pushLevel(const Node& level);
    void urlMethod(const Node& call, std::size_t index, int& flags) const;
    void goTo(const Node& call, bool play);

    int version_;
    ActionBuilder b_;
    Scope scope_;
    std::vector<Exit> exits_;
    int repeated_ = 0; // SWF 4 operands being evaluated again, nested
};

} // namespace aclib
