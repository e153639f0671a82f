#include "platform/actionscript/CodeGenerator.h"

#include "core/vb/cp932.h"
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace aclib {
namespace {

bool isFunctionNode(const Node& n) {
    return n.kind == NodeKind::Function || n.kind == NodeKind::FunctionDecl;
}

// True when no code in the body can reach a local by its name, so that locals may live in
// registers: no with, eval, set, delete of a plain name, and no nested function (a closure
// looks its variables up by name).
bool registersSafe(const Node& n) {
    switch (n.kind) {
    case NodeKind::With:
    case NodeKind::Function:
    case NodeKind::FunctionDecl:
        return false;
    case NodeKind::Name:
        if (n.str == u"eval" || n.str == u"set")
            return false;
        break;
    case NodeKind::Unary:
        if (n.op == Op::Delete && n.kid(0)->kind == NodeKind::Name)
            return false;
        break;
    default:
        break;
    }
    for (const Node* k : n.kids())
        if (k && !registersSafe(*k))
            return false;
    return true;
}

void collectVars(const Node& n, std::vector<QStringView>& names) {
    if (n.kind == NodeKind::VarDecl)
        names.push_back(n.str);
    for (const Node* k : n.kids())
        if (k)
            collectVars(*k, names);
}

// Whether a break or continue in the statement leaves it for a loop or switch around it. The
// bodies of functions are not among the kids: they are not searched.
bool leavesStatement(const Node& n, bool inLoop, bool inSwitch) {
    switch (n.kind) {
    case NodeKind::Break:
        return !inLoop && !inSwitch;
    case NodeKind::Continue:
        return !inLoop;
    case NodeKind::While:
    case NodeKind::DoWhile:
    case NodeKind::For:
    case NodeKind::ForIn:
        inLoop = true;
        break;
    case NodeKind::Switch:
        inSwitch = true;
        break;
    default:
        break;
    }
    for (const Node* k : n.kids())
        if (k && leavesStatement(*k, inLoop, inSwitch))
            return true;
    return false;
}

bool leavesStatement(const Node* n) {
    return n && leavesStatement(*n, false, false);
}

// Whether the statement holds a return (not one of a function inside it).
bool holdsReturn(const Node* n) {
    if (!n)
        return false;
    if (n->kind == NodeKind::Return)
        return true;
    for (const Node* k : n->kids())
        if (holdsReturn(k))
            return true;
    return false;
}

bool containsFunction(const Node& n) {
    if (isFunctionNode(n))
        return true;
    for (const Node* k : n.kids())
        if (k && containsFunction(*k))
            return true;
    return false;
}

void appendU16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// A member chain of plain names ("a.b.c") as the path text SWF 5 enumerates by.
bool pathText(const Node& n, QString& out) {
    if (n.kind == NodeKind::Name) {
        out = n.str.toString();
        return true;
    }
    if (n.kind == NodeKind::Member && pathText(*n.kid(0), out)) {
        out += u'.';
        out += n.str;
        return true;
    }
    return false;
}

} // namespace

CodeGenerator::CodeGenerator(int swfVersion)
    : version_(swfVersion), b_([swfVersion](QStringView s) {
          // Strings in action records end at a NUL: a "\0" in a literal ends the string there
          // rather than corrupting the record.
          const QStringView text = s.left(s.indexOf(QChar(0)));
          return swfVersion >= 6 ? text.toUtf8() : vb::cp932::Encode(text);
      }) {
    b_.useConstantPool(version_ >= 6);
    b_.useSwf4Values(swf4());
}

void CodeGenerator::topLevel(const Node& s) {
    const bool declaration = s.kind == NodeKind::FunctionDecl;
    b_.toHead(declaration);
    statement(s);
    b_.toHead(false);
}

QByteArray CodeGenerator::finish() {
    if (b_.reachable() && b_.depth() != 0)
        throw std::logic_error("script leaves values on the stack");
    return b_.finish();
}

void CodeGenerator::fail(const Node& at, const QString& message, QStringView token) const {
    fail(at.line, message, token);
}

void CodeGenerator::fail(int line, const QString& message, QStringView token) const {
    throw CompileError(line, message, token.toString());
}

void CodeGenerator::needVersion(int version, const Node& at, const QString& what) const {
    needVersion(version, at.line, what);
}

void CodeGenerator::needVersion(int version, int line, const QString& what) const {
    if (version_ < version)
        fail(line, TextOf(Msg::NeedsVersion).arg(what).arg(version), what);
}

// True when evaluating the expression changes nothing, so that SWF 4 code, which cannot keep a
// value on the stack for later, may evaluate it again.
bool CodeGenerator::pure(const Node& n) {
    switch (n.kind) {
    case NodeKind::Number:
    case NodeKind::String:
    case NodeKind::True:
    case NodeKind::False:
    case NodeKind::Undefined:
    case NodeKind::Name:
    case NodeKind::This:
    case NodeKind::Member:
    case NodeKind::Unary:
    case NodeKind::Binary:
    case NodeKind::Logical:
    case NodeKind::Conditional:
        break;
    default:
        return false;
    }
    for (const Node* k : n.kids())
        if (k && !pure(*k))
            return false;
    return true;
}

// A variable in slash syntax ("/:x", "/mc:v", "../:x"): players up to SWF 7 read such a name
// as the variable of the timeline the path names.
bool CodeGenerator::isSlashVariable(QStringView name) {
    return name.startsWith(u'/') || name.startsWith(u'.');
}

void CodeGenerator::checkName(const Node& n) const {
    if (version_ >= 8 && isSlashVariable(n.str))
        fail(n, TextOf(Msg::SlashSyntax), n.str);
}

void CodeGenerator::needSwf5(const Node& at, const QString& construct, QStringView token) const {
    if (swf4())
        fail(at, TextOf(Msg::NeedsSwf5).arg(construct), token);
}

// A timeline named by plain names ("_root.mc", "_parent", "this") as the slash path SWF 4 reads:
// "/mc", "..", "". A string is taken as the path it holds.
bool CodeGenerator::slashPath(const Node& n, QString& out) const {
    switch (n.kind) {
    case NodeKind::String:
        out = n.str.toString();
        return true;
    case NodeKind::This:
        out.clear();
        return true;
    case NodeKind::Name:
    case NodeKind::Member: {
        QString head;
        if (n.kind == NodeKind::Member && !slashPath(*n.kid(0), head))
            return false;
        if (n.kind == NodeKind::Member && n.kid(0)->kind == NodeKind::String)
            return false;
        if (n.kind == NodeKind::Name && isSlashVariable(n.str))
            return false; // a variable, not a timeline
        QString part = n.str.toString();
        if (part.compare(u"_root", Qt::CaseInsensitive) == 0) {
            if (n.kind == NodeKind::Member)
                return false;
            out = QStringLiteral("/");
            return true;
        }
        if (part.compare(u"_parent", Qt::CaseInsensitive) == 0)
            part = QStringLiteral("..");
        else if (propertyIndex(part) >= 0)
            return false;
        out = head.isEmpty() || head.endsWith(u'/') ? head + part : head + u'/' + part;
        return true;
    }
    default:
        return false;
    }
}

// Function declarations of a body come first, so that code above a declaration can call it.
void CodeGenerator::statements(std::span<Node* const> list, bool hoist) {
    if (hoist)
        for (const Node* s : list)
            if (s->kind == NodeKind::FunctionDecl)
                statement(*s);
    for (const Node* s : list)
        if (!hoist || s->kind != NodeKind::FunctionDecl)
            statement(*s);
}

void CodeGenerator::statement(const Node& s) {
    b_.line(s.line);
    const int depth = b_.depth();
    const bool reachable = b_.reachable();
    if (swf4()) {
        switch (s.kind) {
        case NodeKind::ForIn:
            needSwf5(s, QStringLiteral("'for-in'"), QStringLiteral("for"));
            break;
        case NodeKind::Return:
            needVersion(5, s, QStringLiteral("return"));
            break;
        case NodeKind::With:
            needVersion(5, s, QStringLiteral("with"));
            break;
        case NodeKind::FunctionDecl:
            needVersion(5, s, QStringLiteral("function"));
            break;
        default:
            break;
        }
    }
    switch (s.kind) {
    case NodeKind::Empty:
        break;
    case NodeKind::ExprStmt:
        if (!slashTarget(*s.kid(0)))
            effect(*s.kid(0));
        break;
    case NodeKind::Var:
        varStatement(s);
        break;
    case NodeKind::Block:
        statements(s.kids(), false);
        break;
    case NodeKind::If:
        ifStatement(s);
        break;
    case NodeKind::While:
        whileStatement(s);
        break;
    case NodeKind::DoWhile:
        doWhileStatement(s);
        break;
    case NodeKind::For:
        forStatement(s);
        break;
    case NodeKind::ForIn:
        forInStatement(s);
        break;
    case NodeKind::Break:
    case NodeKind::Continue:
        breakOrContinue(s);
        break;
    case NodeKind::Return:
        returnStatement(s);
        break;
    case NodeKind::With:
        withStatement(s);
        break;
    case NodeKind::Switch:
        switchStatement(s);
        break;
    case NodeKind::Throw:
        needVersion(7, s, QStringLiteral("throw"));
        expr(*s.kid(0));
        b_.leave(op::Throw);
        break;
    case NodeKind::Try:
        tryStatement(s);
        break;
    case NodeKind::FunctionDecl:
        defineFunction(*s.fn, true);
        break;
    case NodeKind::TellTarget:
        tellTargetStatement(s);
        break;
    case NodeKind::IfFrameLoaded:
        ifFrameLoadedStatement(s);
        break;
    default:
        throw std::logic_error("not a statement");
    }
    if (!b_.reachable()) {
        // No path goes on after the statement, but the code after it (which no path reaches
        // either) still counts its stack, from the depth of the block it stands in: a return
        // has dropped the enumerations it leaves, and a label bound further on, such as a
        // loop's continue, would otherwise take that lower depth.
        b_.depth(depth);
    } else if (reachable && b_.depth() != depth) {
        throw std::logic_error("statement leaves the stack unbalanced");
    }
}

// SWF 4 scripts address another timeline as "path/action()" ("_root/stop();"): up to SWF 4 a
// frame function behind a slash runs on the timeline before it, as tellTarget would.
bool CodeGenerator::slashTarget(const Node& e) {
    static const QStringList frameFunctions = {
        QStringLiteral("play"),      QStringLiteral("stop"),         QStringLiteral("nextFrame"),
        QStringLiteral("prevFrame"), QStringLiteral("gotoAndPlay"),  QStringLiteral("gotoAndStop"),
        QStringLiteral("getURL"),    QStringLiteral("stopAllSounds")};
    if (!swf4() || e.kind != NodeKind::Binary || e.count != 2 || e.ops[0].op != Op::Div)
        return false;
    const Node& action = *e.kid(1);
    if (action.kind != NodeKind::Call || action.kid(0)->kind != NodeKind::Name ||
        !frameFunctions.contains(action.kid(0)->str))
        return false;
    QString path;
    if (!slashPath(*e.kid(0), path))
        return false;
    if (path.isEmpty()) { // this: the own timeline
        call(action, false);
        return true;
    }
    b_.record(op::SetTarget, b_.encode(path) + '\0', 0, 0);
    call(action, false);
    b_.record(op::SetTarget, QByteArray(1, '\0'), 0, 0);
    return true;
}

void CodeGenerator::varStatement(const Node& s) {
    for (const Node* decl : s.kids()) {
        const Node* init = decl->kid(0);
        b_.line(decl->line);
        if (swf4()) {
            // no local variables: a var of a frame script is a variable of its timeline
            if (init) {
                b_.pushString(decl->str);
                expr(*init);
                b_.op(op::SetVariable, 2, 0);
            }
        } else if (scope_.registers.contains(decl->str)) {
            if (init) {
                expr(*init);
                b_.storeRegister(scope_.registers.value(decl->str));
                b_.op(op::Pop, 1, 0);
            }
        } else if (init) {
            b_.pushString(decl->str);
            expr(*init);
            b_.op(op::DefineLocal, 2, 0);
        } else {
            b_.pushString(decl->str);
            b_.op(op::DefineLocal2, 1, 0);
        }
    }
}

void CodeGenerator::ifStatement(const Node& s) {
    const Label otherwise = b_.newLabel();
    branchIfFalse(*s.kid(0), otherwise);
    statement(*s.kid(1));
    if (s.kid(2)) {
        const Label end = b_.newLabel();
        if (b_.reachable())
            b_.jump(end);
        b_.bind(otherwise);
        statement(*s.kid(2));
        b_.bind(end);
    } else {
        b_.bind(otherwise);
    }
}

void CodeGenerator::loopBody(const Node& body, Exit exit) {
    exit.tellTarget = scope_.tellTarget;
    exit.blocks = scope_.blocks.size();
    exits_.push_back(exit);
    statement(body);
    exits_.pop_back();
}

void CodeGenerator::whileStatement(const Node& s) {
    const Label top = b_.newLabel();
    const Label end = b_.newLabel();
    b_.bind(top);
    branchIfFalse(*s.kid(0), end);
    loopBody(*s.kid(1), Exit{end, top});
    if (b_.reachable())
        b_.jump(top);
    b_.bind(end);
}

void CodeGenerator::doWhileStatement(const Node& s) {
    const Label top = b_.newLabel();
    const Label next = b_.newLabel();
    const Label end = b_.newLabel();
    b_.bind(top);
    loopBody(*s.kid(0), Exit{end, next});
    b_.bind(next);
    b_.line(s.kid(1)->line);
    branchIfTrue(*s.kid(1), top);
    b_.bind(end);
}

void CodeGenerator::forStatement(const Node& s) {
    if (s.kid(0))
        statement(*s.kid(0));
    const Label top = b_.newLabel();
    const Label next = b_.newLabel();
    const Label end = b_.newLabel();
    b_.bind(top);
    if (s.kid(1))
        branchIfFalse(*s.kid(1), end);
    loopBody(*s.kid(3), Exit{end, next});
    b_.bind(next);
    if (s.kid(2)) {
        b_.line(s.kid(2)->line);
        effect(*s.kid(2));
    }
    b_.jump(top);
    b_.bind(end);
}

// The enumerated names lie on the stack above a null; the loop takes one per turn. The depth
// the builder keeps counts the whole list as one value.
void CodeGenerator::forInStatement(const Node& s) {
    const Node& target = *s.kid(0);
    const Node& object = *s.kid(1);
    if (version_ >= 6) {
        expr(object);
        b_.op(op::Enumerate2, 1, 1);
    } else {
        QString path;
        if (!pathText(object, path))
            fail(object, TextOf(Msg::ForInOverExpression), QString());
        b_.pushString(path);
        b_.op(op::Enumerate, 1, 1);
    }
    const Label top = b_.newLabel();
    const Label drain = b_.newLabel();
    const Label done = b_.newLabel();
    const Label end = b_.newLabel();
    b_.bind(top);
    b_.op(op::PushDuplicate, 1, 2);
    b_.pushNull();
    b_.op(op::Equals2, 2, 1);
    b_.branchIf(done);
    b_.adjustDepth(+1); // the name taken from the list
    storeTopInto(target);
    scope_.held.push_back(Held::Enumeration);
    Exit exit{drain, top};
    exit.tellTarget = scope_.tellTarget;
    exit.blocks = scope_.blocks.size();
    exits_.push_back(exit);
    statement(*s.kid(2));
    const bool breakUsed = exits_.back().breakUsed;
    exits_.pop_back();
    scope_.held.pop_back();
    if (b_.reachable())
        b_.jump(top);
    if (breakUsed) {
        // break: drop what is left of the list, up to and including the null
        b_.bind(drain);
        drainForIn();
        b_.jump(end);
    }
    b_.bind(done);
    b_.op(op::Pop, 1, 0);
    b_.bind(end);
}

// Stores the value on top of the stack into a for-in target.
void CodeGenerator::storeTopInto(const Node& target) {
    const Node* t = &target;
    if (t->kind == NodeKind::Var)
        t = t->kid(0);
    if (t->kind == NodeKind::VarDecl) {
        if (scope_.registers.contains(t->str)) {
            b_.storeRegister(scope_.registers.value(t->str));
            b_.op(op::Pop, 1, 0);
        } else {
            b_.pushString(t->str);
            b_.op(op::StackSwap, 2, 2);
            b_.op(op::DefineLocal, 2, 0);
        }
        return;
    }
    const Ref r = refOf(*t);
    switch (r.kind) {
    case Ref::Register:
        b_.storeRegister(r.reg);
        b_.op(op::Pop, 1, 0);
        return;
    case Ref::Variable:
        b_.pushString(r.name);
        b_.op(op::StackSwap, 2, 2);
        b_.op(op::SetVariable, 2, 0);
        return;
    default:
        b_.storeRegister(scope_.temp);
        b_.op(op::Pop, 1, 0);
        storeBegin(r);
        b_.pushRegister(scope_.temp);
        storeEnd(r, false);
        return;
    }
}

void CodeGenerator::breakOrContinue(const Node& s) {
    const bool isBreak = s.kind == NodeKind::Break;
    const QString word = isBreak ? QStringLiteral("break") : QStringLiteral("continue");
    Exit* exit = nullptr;
    for (auto it = exits_.rbegin(); it != exits_.rend(); ++it)
        if (isBreak || !it->isSwitch) {
            exit = &*it;
            break;
        }
    if (!exit)
        fail(s, TextOf(Msg::OutsideLoop).arg(word), word);
    if (isBreak)
        exit->breakUsed = true;
    leaveTo({isBreak ? exit->breakTo : exit->continueTo, exit->blocks, exit->tellTarget});
}

// Takes a way out of with and try blocks: straight there when no block lies between (a return
// returns), else to the end of the part of the innermost block with the exit's number on the
// stack, after what the part holds above the block's start: the finally part's own number
// (which the exit replaces), the enumerations a return leaves. Leaving a tellTarget block resets
// the target.
void CodeGenerator::leaveTo(const PendingExit& exit) {
    const bool returning = exit.kind == PendingExit::Return;
    if (scope_.blocks.size() == exit.blocks) {
        if (returning) {
            returnValue();
            return;
        }
        if (scope_.tellTarget != exit.tellTarget)
            b_.record(op::SetTarget, QByteArray(1, '\0'), 0, 0);
        b_.jump(exit.target);
        return;
    }
    Block& block = scope_.blocks.back();
    if (block.width < (returning ? 2 : 1))
        throw std::logic_error("an exit leaves a block not prepared for it");
    if (scope_.tellTarget != block.tellTarget)
        b_.record(op::SetTarget, QByteArray(1, '\0'), 0, 0);
    const std::size_t code = exitNumber(block, exit);
    dropHeld(block.held, returning);
    if (block.width == 2 && !returning)
        b_.pushUndefined();
    b_.pushNumber(double(code));
    b_.jump(block.exitTo);
}

// The number of a pending exit of the block (from 1), given on its first use.
std::size_t CodeGenerator::exitNumber(Block& block, const PendingExit& exit) {
    std::size_t code = 1;
    while (code <= block.exits.size() && (block.exits[code - 1].kind != exit.kind ||
                                          block.exits[code - 1].target.id != exit.target.id))
        ++code;
    if (code > block.exits.size())
        block.exits.push_back(exit);
    return code;
}

// The values each way to the end of a block's part leaves (see Block): the exit number when
// break or continue leave it; a value below the number too when a return inside it must wait
// for the finally part of a try block around it.
int CodeGenerator::blockWidth(bool exitsLeave, bool returnsLeave) const {
    if (returnsLeave && scope_.guardedFrom != kNoGuard)
        return 2;
    return exitsLeave ? 1 : 0;
}

// Opens a with or try block whose parts end with `width` values.
std::size_t CodeGenerator::openBlock(int width) {
    Block block;
    block.exitTo = b_.newLabel();
    block.width = width;
    block.tellTarget = scope_.tellTarget;
    block.held = scope_.held.size();
    scope_.blocks.push_back(std::move(block));
    return scope_.blocks.size() - 1;
}

// Ends the part of the block now compiled: the way through it leaves 0 on the stack (above an
// undefined value when the block's exits carry one).
void CodeGenerator::endPart(std::size_t index) {
    Block& block = scope_.blocks[index];
    if (block.width > 0 && b_.reachable() && !block.inFinally) {
        if (block.width == 2)
            b_.pushUndefined();
        b_.pushNumber(0);
    }
    b_.bind(block.exitTo);
}

// Closes the innermost block after its end, with its number on the stack when it has one:
// takes the pending exit it names, or goes on after the block for 0.
void CodeGenerator::closeBlock(std::size_t index) {
    const Block block = std::move(scope_.blocks[index]);
    scope_.blocks.pop_back();
    if (block.width == 0)
        return;
    const std::size_t n = block.exits.size();
    for (std::size_t code = 1; code <= n; ++code) {
        const Label next = b_.newLabel();
        if (code < n) {
            b_.op(op::PushDuplicate, 1, 2);
            b_.pushNumber(double(code));
            b_.op(op::Equals2, 2, 1);
            b_.op(op::Not, 1, 1);
            b_.branchIf(next);
            b_.op(op::Pop, 1, 0);
        } else {
            b_.op(op::Not, 1, 1);
            b_.branchIf(next);
        }
        const PendingExit& exit = block.exits[code - 1];
        if (exit.kind == PendingExit::Throw) {
            b_.leave(op::Throw);
        } else {
            if (exit.kind == PendingExit::Jump && block.width == 2)
                b_.op(op::Pop, 1, 0);
            leaveTo(exit);
        }
        b_.bind(next);
    }
    if (n == 0) // an exit only in code that cannot run
        b_.op(op::Pop, 1, 0);
    if (block.width == 2)
        b_.op(op::Pop, 1, 0);
}

// Drops what the function holds on the stack above its first `from` held entries: for-in
// lists and exit numbers, innermost first. `keepTop`: the value on top stays on top.
void CodeGenerator::dropHeld(std::size_t from, bool keepTop) {
    if (scope_.held.size() <= from)
        return;
    if (keepTop) {
        b_.storeRegister(scope_.temp);
        b_.op(op::Pop, 1, 0);
    }
    for (std::size_t i = scope_.held.size(); i-- > from;) {
        if (scope_.held[i] == Held::Enumeration)
            drainForIn();
        else
            b_.op(op::Pop, 1, 0);
    }
    if (keepTop)
        b_.pushRegister(scope_.temp);
}

void CodeGenerator::drainForIn() {
    const Label again = b_.newLabel();
    b_.bind(again);
    b_.pushNull();
    b_.op(op::Equals2, 2, 1);
    b_.op(op::Not, 1, 1);
    b_.adjustDepth(+1);
    b_.branchIf(again);
    b_.adjustDepth(-1);
}

void CodeGenerator::returnStatement(const Node& s) {
    if (s.kid(0))
        expr(*s.kid(0));
    else
        b_.pushUndefined();
    if (scope_.blocks.size() > scope_.guardedFrom) {
        // a finally part may yet take another way out: the return waits at the ends of the
        // blocks up to the outermost such try block
        leaveTo({Label{}, scope_.guardedFrom, 0, PendingExit::Return});
        return;
    }
    returnValue();
}

// Returns the value on top of the stack; the enumerations and exit numbers still on the stack
// must go first.
void CodeGenerator::returnValue() {
    dropHeld(0, true);
    if (scope_.tellTarget > 0)
        b_.record(op::SetTarget, QByteArray(1, '\0'), 0, 0);
    b_.leave(op::Return);
}

void CodeGenerator::withStatement(const Node& s) {
    expr(*s.kid(0));
    const Label start = b_.newLabel();
    const Label end = b_.newLabel();
    b_.sizedRecord(op::With, QByteArray(2, '\0'), {{0, {start, end}}}, 1, 0);
    b_.bind(start);
    const int depth = b_.depth();
    const std::size_t block =
        openBlock(blockWidth(leavesStatement(s.kid(1)), holdsReturn(s.kid(1))));
    statement(*s.kid(1));
    endPart(block);
    const int after = depth + scope_.blocks[block].width;
    b_.depth(after);
    b_.bind(end);
    b_.depth(after);
    closeBlock(block);
}

void CodeGenerator::switchStatement(const Node& s) {
    if (swf4()) {
        switch4(s);
        return;
    }
    const std::uint8_t equals = version_ >= 6 ? op::StrictEquals : op::Equals2;
    expr(*s.kid(0));
    const Label end = b_.newLabel();
    std::vector<Label> bodies;
    Label fallback = end;
    for (std::size_t i = 1; i < std::size_t(s.count); ++i) {
        const Node& c = *s.kid(i);
        bodies.push_back(b_.newLabel());
        if (!c.kid(0)) {
            fallback = bodies.back();
            continue;
        }
        b_.line(c.line);
        const Label next = b_.newLabel();
        b_.op(op::PushDuplicate, 1, 2);
        expr(*c.kid(0));
        b_.op(equals, 2, 1);
        b_.op(op::Not, 1, 1);
        b_.branchIf(next);
        b_.op(op::Pop, 1, 0);
        b_.jump(bodies.back());
        b_.bind(next);
    }
    b_.op(op::Pop, 1, 0);
    b_.jump(fallback);
    switchBodies(s, bodies, end);
}

// The case bodies, in order, after the tests that jump to them; break leaves at `end`.
void CodeGenerator::switchBodies(const Node& s, const std::vector<Label>& bodies, Label end) {
    Exit exit{end, Label{}};
    exit.isSwitch = true;
    exit.tellTarget = scope_.tellTarget;
    exit.blocks = scope_.blocks.size();
    exits_.push_back(exit);
    for (std::size_t i = 1; i < std::size_t(s.count); ++i) {
        const Node& c = *s.kid(i);
        b_.bind(bodies[i - 1]);
        for (std::size_t k = 1; k < std::size_t(c.count); ++k)
            statement(*c.kid(k));
    }
    exits_.pop_back();
    b_.bind(end);
}

// Without a way to keep the value on the stack, SWF 4 evaluates the value again for each case:
// it must change nothing, and the cases must be constants.
void CodeGenerator::switch4(const Node& s) {
    const Node& value = *s.kid(0);
    if (!pure(value))
        fail(value, TextOf(Msg::SwitchSideEffects), QStringLiteral("switch"));
    const Label end = b_.newLabel();
    std::vector<Label> bodies;
    Label fallback = end;
    for (std::size_t i = 1; i < std::size_t(s.count); ++i) {
        const Node& c = *s.kid(i);
        bodies.push_back(b_.newLabel());
        if (!c.kid(0)) {
            fallback = bodies.back();
            continue;
        }
        const Node& test = *c.kid(0);
        if (test.kind != NodeKind::Number && test.kind != NodeKind::String)
            fail(test, TextOf(Msg::SwitchNonConstant), QStringLiteral("case"));
        b_.line(c.line);
        expr(value);
        expr(test);
        b_.op(test.kind == NodeKind::String || stringTyped(value) ? op::StringEquals : op::Equals,
              2, 1);
        b_.branchIf(bodies.back());
    }
    b_.jump(fallback);
    switchBodies(s, bodies, end);
}

// The player runs each part to its end: the try part, then the catch part after a throw, then
// the finally part (which therefore starts with what the way in left on the stack), then it
// goes on with what was pending: after the block, a return, a throw. A finally part that takes
// a way out of its own (return, break, continue) must override that, so the player may leave
// nothing pending: the block's width is 2, a return waits at its end like a break, and a catch
// part of our own (around the record of the try and catch parts as written) holds back what is
// thrown, to throw it again after the finally part unless that part leaves otherwise.
void CodeGenerator::tryStatement(const Node& s) {
    needVersion(7, s, QStringLiteral("try"));
    const Node* handler = s.kid(1);
    const Node* finalizer = s.kid(2);
    const bool guarded = leavesStatement(finalizer) || holdsReturn(finalizer);
    const std::size_t outerGuard = scope_.guardedFrom;
    if (guarded && outerGuard == kNoGuard)
        scope_.guardedFrom = scope_.blocks.size();
    const int depth = b_.depth();
    const Label finallyStart = b_.newLabel();
    const Label end = b_.newLabel();
    const Label holdStart = guarded ? b_.newLabel() : Label{};
    if (guarded) {
        const Label start = b_.newLabel();
        QByteArray payload(1, char(1 | 2 | 4)); // catch into a register, finally
        payload.append(QByteArray(6, '\0'));
        payload.append(char(scope_.temp));
        b_.sizedRecord(
            op::Try, payload,
            {{1, {start, holdStart}}, {3, {holdStart, finallyStart}}, {5, {finallyStart, end}}}, 0,
            0);
        b_.bind(start);
    }
    const std::size_t block =
        openBlock(guarded ? 2
                          : blockWidth(leavesStatement(s.kid(0)) || leavesStatement(handler),
                                       holdsReturn(s.kid(0)) || holdsReturn(handler)));
    const int width = scope_.blocks[block].width;
    // the try and catch parts as written; a guarded block without a catch part needs no record
    const bool written = !guarded || handler;
    const Label catchStart = written ? b_.newLabel() : Label{};
    if (written) {
        std::uint8_t flags = 0;
        if (handler)
            flags |= 1;
        if (finalizer && !guarded)
            flags |= 2;
        const bool inRegister = handler && scope_.registers.contains(s.str);
        if (inRegister)
            flags |= 4;
        QByteArray payload(1, char(flags));
        payload.append(QByteArray(6, '\0'));
        if (inRegister)
            payload.append(char(scope_.registers.value(s.str)));
        else
            payload.append(b_.encode(s.str) + '\0');
        const Label tryStart = b_.newLabel();
        const Label partsEnd = guarded ? holdStart : finallyStart;
        b_.sizedRecord(op::Try, payload,
                       {{1, {tryStart, catchStart}},
                        {3, {catchStart, partsEnd}},
                        {5, {partsEnd, guarded ? holdStart : end}}},
                       0, 0);
        b_.bind(tryStart);
    }
    statement(*s.kid(0));
    endPart(block);
    b_.depth(depth);
    if (written)
        b_.bind(catchStart);
    if (handler) {
        scope_.blocks[block].exitTo = b_.newLabel();
        statement(*handler);
        endPart(block);
    }
    const int after = depth + width;
    if (guarded) {
        // what the try and catch parts throw, below the number that throws it again
        b_.depth(depth);
        b_.bind(holdStart);
        b_.pushRegister(scope_.temp);
        b_.pushNumber(
            double(exitNumber(scope_.blocks[block], {Label{}, 0, 0, PendingExit::Throw})));
    }
    b_.depth(after);
    b_.bind(finallyStart);
    scope_.blocks[block].exitTo = end;
    scope_.blocks[block].inFinally = true;
    scope_.held.insert(scope_.held.end(), std::size_t(width), Held::ExitCode);
    if (finalizer)
        statement(*finalizer);
    scope_.held.resize(scope_.held.size() - std::size_t(width));
    b_.depth(after);
    b_.bind(end);
    b_.depth(after);
    closeBlock(block);
    scope_.guardedFrom = outerGuard;
}

void CodeGenerator::tellTargetStatement(const Node& s) {
    const Node& target = *s.kid(0);
    QString path;
    if (target.kind == NodeKind::String) {
        b_.record(op::SetTarget, b_.encode(target.str) + '\0', 0, 0);
    } else if (swf4() && slashPath(target, path)) {
        b_.record(op::SetTarget, b_.encode(path) + '\0', 0, 0);
    } else {
        expr(target);
        b_.op(op::SetTarget2, 1, 0);
    }
    ++scope_.tellTarget;
    statement(*s.kid(1));
    --scope_.tellTarget;
    b_.line(s.line);
    b_.record(op::SetTarget, QByteArray(1, '\0'), 0, 0);
}

// The player skips a count of records when the frame has not loaded; a function body would be
// counted differently by different players, so the block may not define one.
void CodeGenerator::ifFrameLoadedStatement(const Node& s) {
    const Node* scene = s.kid(0);
    const Node& frame = *s.kid(1);
    if (scene && scene->kind != NodeKind::String)
        fail(*scene, TextOf(Msg::IfFrameLoadedScene), QString());
    if (containsFunction(*s.kid(2)))
        fail(s, TextOf(Msg::IfFrameLoadedFunction), QStringLiteral("ifFrameLoaded"));
    const Label start = b_.newLabel();
    const Label end = b_.newLabel();
    if (frame.kind == NodeKind::Number && frame.num >= 1 && frame.num <= 65536 &&
        frame.num == std::trunc(frame.num)) {
        QByteArray payload;
        appendU16(payload, int(frame.num) - 1);
        payload.append('\0');
        b_.countedRecord(op::WaitForFrame, payload, 2, start, end, 0);
    } else {
        expr(frame);
        b_.countedRecord(op::WaitForFrame2, QByteArray(1, '\0'), 0, start, end, 1);
    }
    b_.bind(start);
    statement(*s.kid(2));
    b_.bind(end);
}

void CodeGenerator::defineFunction(const FunctionInfo& fn, bool declaration) {
    Scope inner;
    inner.inFunction = true;
    bool useRegisters = false;
    std::vector<QStringView> locals;
    if (version_ >= 7) {
        useRegisters = true;
        for (const Node* st : fn.body)
            if (!registersSafe(*st))
                useRegisters = false;
        if (useRegisters) {
            for (const Node* st : fn.body)
                collectVars(*st, locals);
            // register 1 is the scratch register; 0 is left alone
            inner.temp = 1;
            int next = 2;
            for (const QStringView p : fn.params)
                if (!inner.registers.contains(p))
                    inner.registers.insert(p, std::uint8_t(std::min(next++, 255)));
            for (const QStringView v : locals)
                if (!inner.registers.contains(v))
                    inner.registers.insert(v, std::uint8_t(std::min(next++, 255)));
            if (next > 255) // the register count is one byte
                useRegisters = false;
        }
        if (!useRegisters)
            inner.registers.clear();
    }

    const QStringView name = declaration ? fn.name : QStringView();
    QByteArray payload = b_.encode(name) + '\0';
    appendU16(payload, int(fn.params.size()));
    if (useRegisters) {
        payload.append(char(2 + inner.registers.size()));
        appendU16(payload, 0); // nothing preloaded, nothing suppressed
        // a parameter named twice shares one register: the later argument wins, as by name
        for (const QStringView p : fn.params) {
            payload.append(char(inner.registers.value(p)));
            payload.append(b_.encode(p) + '\0');
        }
    } else {
        if (version_ >= 7)
            inner.temp = 0;
        for (const QStringView p : fn.params)
            payload.append(b_.encode(p) + '\0');
    }
    const int sizeOffset = int(payload.size());
    appendU16(payload, 0);
    const Label start = b_.newLabel();
    const Label end = b_.newLabel();
    const int outerDepth = b_.depth();
    b_.sizedRecord(useRegisters ? op::DefineFunction2 : op::DefineFunction, payload,
                   {{sizeOffset, {start, end}}}, 0, declaration ? 0 : 1);
    const int afterDepth = b_.depth();

    Scope outer = std::move(scope_);
    std::vector<Exit> outerExits = std::move(exits_);
    scope_ = std::move(inner);
    exits_.clear();
    b_.depth(0);
    b_.bind(start);
    statements(fn.body, true);
    if (b_.reachable() && b_.depth() != 0)
        throw std::logic_error("function body leaves values on the stack");
    b_.depth(0);
    b_.bind(end);
    scope_ = std::move(outer);
    exits_ = std::move(outerExits);
    b_.depth(afterDepth);
    (void)outerDepth;
}

} // namespace aclib
