// Expressions and assignments of the code generator.
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CodeGenerator.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"

#include <stdexcept>

namespace aclib {

// Leaves exactly one value on the stack.
void CodeGenerator::expr(const Node& e) {
    if (swf4()) {
        switch (e.kind) {
        case NodeKind::Null:
            needVersion(5, e, QStringLiteral("null"));
            break;
        case NodeKind::This:
            needSwf5(e, TextOf(Msg::ConstructThisAsValue), QStringLiteral("this"));
            break;
        case NodeKind::Member:
            member4(e);
            return;
        case NodeKind::Index:
            needSwf5(e, TextOf(Msg::ConstructBrackets), QStringLiteral("["));
            break;
        case NodeKind::New:
            needVersion(5, e, QStringLiteral("new"));
            break;
        case NodeKind::ArrayLit:
            needSwf5(e, TextOf(Msg::ConstructArray), QStringLiteral("["));
            break;
        case NodeKind::ObjectLit:
            needSwf5(e, TextOf(Msg::ConstructObject), QStringLiteral("{"));
            break;
        case NodeKind::Function:
            needVersion(5, e, QStringLiteral("function"));
            break;
        case NodeKind::Logical:
            logical4(e);
            return;
        default:
            break;
        }
    }
    switch (e.kind) {
    case NodeKind::Number:
        b_.pushNumber(e.num);
        return;
    case NodeKind::String:
        b_.pushString(e.str);
        return;
    case NodeKind::True:
        b_.pushBool(true);
        return;
    case NodeKind::False:
        b_.pushBool(false);
        return;
    case NodeKind::Null:
        b_.pushNull();
        return;
    case NodeKind::Undefined:
        b_.pushUndefined();
        return;
    case NodeKind::This:
        b_.pushString(QStringLiteral("this"));
        b_.op(op::GetVariable, 1, 1);
        return;
    case NodeKind::Name:
        readName(e);
        return;
    case NodeKind::Member:
        expr(*e.kid(0));
        b_.pushString(e.str);
        b_.op(op::GetMember, 2, 1);
        return;
    case NodeKind::Index:
        expr(*e.kid(0));
        expr(*e.kid(1));
        b_.op(op::GetMember, 2, 1);
        return;
    case NodeKind::Call:
        call(e, true);
        return;
    case NodeKind::New:
        newObject(e);
        return;
    case NodeKind::ArrayLit:
        arrayLiteral(e);
        return;
    case NodeKind::ObjectLit:
        objectLiteral(e);
        return;
    case NodeKind::Function:
        defineFunction(*e.fn, false);
        return;
    case NodeKind::Unary:
        unary(e);
        return;
    case NodeKind::Binary:
        binary(e);
        return;
    case NodeKind::Logical:
        logical(e);
        return;
    case NodeKind::Conditional:
        conditional(e);
        return;
    case NodeKind::Assign:
        assign(e, true);
        return;
    case NodeKind::Update:
        update(e, true);
        return;
    case NodeKind::Comma:
        for (std::size_t i = 0; i + 1 < e.count; ++i)
            effect(*e.kid(i));
        expr(*e.kid(e.count - 1));
        return;
    default:
        throw std::logic_error("not an expression");
    }
}

// Evaluates for the side effects only: leaves the stack as it was.
void CodeGenerator::effect(const Node& e) {
    switch (e.kind) {
    case NodeKind::Assign:
        assign(e, false);
        return;
    case NodeKind::Update:
        update(e, false);
        return;
    case NodeKind::Call:
        call(e, false);
        return;
    case NodeKind::Comma:
        for (const Node* k : e.kids())
            effect(*k);
        return;
    default:
        expr(e);
        b_.op(op::Pop, 1, 0);
        return;
    }
}

void CodeGenerator::branchIfFalse(const Node& cond, Label target) {
    if (cond.kind == NodeKind::Unary && cond.op == Op::Not) {
        expr(*cond.kid(0));
    } else {
        expr(cond);
        b_.op(op::Not, 1, 1);
    }
    b_.branchIf(target);
}

void CodeGenerator::branchIfTrue(const Node& cond, Label target) {
    if (cond.kind == NodeKind::Unary && cond.op == Op::Not) {
        expr(*cond.kid(0));
        b_.op(op::Not, 1, 1);
    } else {
        expr(cond);
    }
    b_.branchIf(target);
}

// SWF 4 reads "a.b.c" as the variable c of the timeline a/b, and "mc._x" as a property.
void CodeGenerator::member4(const Node& e) {
    QString path;
    if (!slashPath(*e.kid(0), path))
        needSwf5(e, TextOf(Msg::ConstructDotOnValue), e.str);
    if (const int p = propertyIndex(e.str); p >= 0) {
        b_.pushString(path);
        b_.pushNumber(p);
        b_.op(op::GetProperty, 2, 1);
        return;
    }
    if (path.isEmpty()) {
        b_.pushString(e.str);
    } else {
        path += u':';
        path += e.str;
        b_.pushString(path);
    }
    b_.op(op::GetVariable, 1, 1);
}

// Whether SWF 4 code knows the value to be a string when it is compiled: "+" then joins.
bool CodeGenerator::stringTyped(const Node& e) const {
    switch (e.kind) {
    case NodeKind::String:
        return true;
    case NodeKind::Binary:
        return stringTypedPrefix(e, e.count - 1);
    case NodeKind::Call: {
        const Node& callee = *e.kid(0);
        return callee.kind == NodeKind::Name &&
               (callee.str == u"substring" || callee.str == u"mbsubstring" ||
                callee.str == u"chr" || callee.str == u"mbchr");
    }
    case NodeKind::Conditional:
        return stringTyped(*e.kid(1)) && stringTyped(*e.kid(2));
    case NodeKind::Assign:
        return e.op == Op::None
                   ? stringTyped(*e.kid(1))
                   : e.op == Op::Add && (stringTyped(*e.kid(0)) || stringTyped(*e.kid(1)));
    case NodeKind::Comma:
        return stringTyped(*e.kid(e.count - 1));
    default:
        return false;
    }
}

// The same for the value of the operands of a Binary node up to `last`, left to right.
bool CodeGenerator::stringTypedPrefix(const Node& e, std::size_t last) const {
    bool typed = stringTyped(*e.kid(0));
    for (std::size_t i = 1; i <= last; ++i) {
        const Op o = e.ops[i - 1].op;
        typed = o == Op::StrAdd || (o == Op::Add && (typed || stringTyped(*e.kid(i))));
    }
    return typed;
}

void CodeGenerator::readName(const Node& e) {
    checkName(e);
    if (scope_.registers.contains(e.str)) {
        b_.pushRegister(scope_.registers.value(e.str));
        return;
    }
    const int property = propertyIndex(e.str);
    if (property >= 0) {
        b_.pushString(QString());
        b_.pushNumber(property);
        b_.op(op::GetProperty, 2, 1);
        return;
    }
    b_.pushString(e.str);
    b_.op(op::GetVariable, 1, 1);
}

std::uint8_t CodeGenerator::binaryOpcode(Op o) const {
    switch (o) {
    case Op::Add:
        return op::Add2;
    case Op::Sub:
        return op::Subtract;
    case Op::Mul:
        return op::Multiply;
    case Op::Div:
        return op::Divide;
    case Op::Mod:
        return op::Modulo;
    case Op::BitAnd:
        return op::BitAnd;
    case Op::BitOr:
        return op::BitOr;
    case Op::BitXor:
        return op::BitXor;
    case Op::Shl:
        return op::BitLShift;
    case Op::Shr:
        return op::BitRShift;
    case Op::UShr:
        return op::BitURShift;
    default:
        throw std::logic_error("no opcode for operator");
    }
}

namespace {

bool isWordOperator(Op o) {
    return o >= Op::StrAdd && o <= Op::StrGe;
}

// a > b is b < a (and a <= b is !(b < a)).
bool swapsOperands(Op o) {
    return o == Op::Gt || o == Op::Le || o == Op::StrGt || o == Op::StrLe;
}

// SWF 4 cannot keep a value for later: for these operators it evaluates the operands before
// them again.
bool evaluatesLeftAgain4(Op o) {
    return o == Op::Mod || swapsOperands(o);
}

// How many times SWF 4 code may evaluate an operand again within another: '%' doubles the code
// of its left operand each time.
constexpr int kMaxRepeated = 8;

} // namespace

// A chain of operators of one precedence, left to right.
void CodeGenerator::binary(const Node& e) {
    binaryPrefix(e, e.count - 1);
}

// The value of the operands up to `last`. Each operator takes the value of the operands before
// it from the stack, except where SWF 4 must evaluate them again.
void CodeGenerator::binaryPrefix(const Node& e, std::size_t last) {
    std::size_t next = 1;
    std::size_t again = 0;
    if (swf4())
        for (std::size_t i = last; i >= 1 && again == 0; --i)
            if (evaluatesLeftAgain4(e.ops[i - 1].op))
                again = i;
    if (again > 0) {
        binary4(e, again);
        next = again + 1;
    } else {
        expr(*e.kid(0));
    }
    // whether the value on the stack is known to be a string, carried along the chain
    bool strings = stringTypedPrefix(e, next - 1);
    for (std::size_t i = next; i <= last; ++i)
        strings = binaryStep(e, i, strings);
}

// Applies the operator before operand `i` to the value on the stack and that operand; `typed`
// tells whether that value is known to be a string. Returns the same for the result.
bool CodeGenerator::binaryStep(const Node& e, std::size_t i, bool typed) {
    const Operator& o = e.ops[i - 1];
    const Node& right = *e.kid(i);
    const bool result = o.op == Op::StrAdd || (o.op == Op::Add && (typed || stringTyped(right)));
    binaryStep(o, right, typed);
    return result;
}

void CodeGenerator::binaryStep(const Operator& o, const Node& right, bool typed) {
    const QString text = opText(o.op).toString();
    if (o.op == Op::StrictEq || o.op == Op::StrictNe || o.op == Op::InstanceOf)
        needVersion(6, o.line, text);
    const bool words = isWordOperator(o.op);
    if (swf4() || words) {
        const bool strings = words || typed || stringTyped(right);
        switch (o.op) {
        case Op::Add:
        case Op::StrAdd:
            expr(right);
            b_.op(strings ? op::StringAdd : swf4() ? op::Add : op::Add2, 2, 1);
            return;
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
            expr(right);
            b_.op(binaryOpcode(o.op), 2, 1);
            return;
        case Op::Eq:
        case Op::Ne:
        case Op::StrEq:
        case Op::StrNe:
            expr(right);
            b_.op(strings ? op::StringEquals : op::Equals, 2, 1);
            if (o.op == Op::Ne || o.op == Op::StrNe)
                b_.op(op::Not, 1, 1);
            return;
        case Op::Lt:
        case Op::Ge:
        case Op::StrLt:
        case Op::StrGe:
        case Op::Gt:
        case Op::Le:
        case Op::StrGt:
        case Op::StrLe:
            // SWF 4 reaches the swapping operators through binary4; later versions swap
            expr(right);
            if (swapsOperands(o.op))
                b_.op(op::StackSwap, 2, 2);
            b_.op(strings ? op::StringLess : swf4() ? op::Less : op::Less2, 2, 1);
            if (o.op == Op::Ge || o.op == Op::StrGe || o.op == Op::Le || o.op == Op::StrLe)
                b_.op(op::Not, 1, 1);
            return;
        default:
            fail(o.line, TextOf(Msg::NeedsVersion).arg(text).arg(5), text);
        }
    }
    expr(right);
    switch (o.op) {
    case Op::Eq:
    case Op::Ne:
        b_.op(op::Equals2, 2, 1);
        if (o.op == Op::Ne)
            b_.op(op::Not, 1, 1);
        return;
    case Op::StrictEq:
    case Op::StrictNe:
        b_.op(op::StrictEquals, 2, 1);
        if (o.op == Op::StrictNe)
            b_.op(op::Not, 1, 1);
        return;
    case Op::Lt:
        b_.op(op::Less2, 2, 1);
        return;
    case Op::Ge:
        b_.op(op::Less2, 2, 1);
        b_.op(op::Not, 1, 1);
        return;
    case Op::Gt:
    case Op::Le:
        // a > b is b < a; SWF 6 has Greater for it
        if (version_ >= 6) {
            b_.op(op::Greater, 2, 1);
        } else {
            b_.op(op::StackSwap, 2, 2);
            b_.op(op::Less2, 2, 1);
        }
        if (o.op == Op::Le)
            b_.op(op::Not, 1, 1);
        return;
    case Op::InstanceOf:
        b_.op(op::InstanceOf, 2, 1);
        return;
    default:
        b_.op(binaryOpcode(o.op), 2, 1);
        return;
    }
}

// SWF 4: the operands up to `i`, where the operator before operand `i` needs the value of the
// operands before it at a place a step cannot give it.
void CodeGenerator::binary4(const Node& e, std::size_t i) {
    const Operator& o = e.ops[i - 1];
    const Node& right = *e.kid(i);
    if (++repeated_ > kMaxRepeated)
        fail(o.line, TextOf(Msg::TooComplexForSwf4), opText(o.op).toString());
    if (o.op == Op::Mod) {
        // a - b * int(a / b): the remainder with the sign of a, as Modulo gives it
        bool same = pure(right);
        for (std::size_t k = 0; k < i; ++k)
            same = same && pure(*e.kid(k));
        if (!same)
            fail(o.line, TextOf(Msg::ModuloSideEffects), QStringLiteral("%"));
        binaryPrefix(e, i - 1);
        expr(right);
        binaryPrefix(e, i - 1);
        expr(right);
        b_.op(op::Divide, 2, 1);
        b_.op(op::ToInteger, 1, 1);
        b_.op(op::Multiply, 2, 1);
        b_.op(op::Subtract, 2, 1);
    } else {
        // a > b is b < a; SWF 4 cannot swap two values: it evaluates b first.
        const bool strings =
            isWordOperator(o.op) || stringTypedPrefix(e, i - 1) || stringTyped(right);
        expr(right);
        binaryPrefix(e, i - 1);
        b_.op(strings ? op::StringLess : op::Less, 2, 1);
        if (o.op == Op::Le || o.op == Op::StrLe)
            b_.op(op::Not, 1, 1);
    }
    --repeated_;
}

void CodeGenerator::unary(const Node& e) {
    const Op o = e.op;
    const Node& a = *e.kid(0);
    if (swf4()) {
        if (o == Op::Plus) { // a number: a - 0
            expr(a);
            b_.pushNumber(0);
            b_.op(op::Subtract, 2, 1);
            return;
        }
        if (o != Op::Neg && o != Op::Not)
            needSwf5(e, QStringLiteral("'%1'").arg(opText(o)), opText(o).toString());
    }
    switch (o) {
    case Op::Neg:
        b_.pushNumber(0);
        expr(a);
        b_.op(op::Subtract, 2, 1);
        return;
    case Op::Plus:
        expr(a);
        b_.op(op::ToNumber, 1, 1);
        return;
    case Op::Not:
        expr(a);
        b_.op(op::Not, 1, 1);
        return;
    case Op::BitNot:
        expr(a);
        b_.pushNumber(-1);
        b_.op(op::BitXor, 2, 1);
        return;
    case Op::TypeOf:
        expr(a);
        b_.op(op::TypeOf, 1, 1);
        return;
    case Op::Void:
        effect(a);
        b_.pushUndefined();
        return;
    case Op::Delete:
        if (a.kind == NodeKind::Member) {
            expr(*a.kid(0));
            b_.pushString(a.str);
            b_.op(op::Delete, 2, 1);
        } else if (a.kind == NodeKind::Index) {
            expr(*a.kid(0));
            expr(*a.kid(1));
            b_.op(op::Delete, 2, 1);
        } else if (a.kind == NodeKind::Name && !scope_.registers.contains(a.str)) {
            checkName(a);
            b_.pushString(a.str);
            b_.op(op::Delete2, 1, 1);
        } else {
            effect(a);
            b_.pushBool(a.kind != NodeKind::Name);
        }
        return;
    default:
        throw std::logic_error("unknown unary operator");
    }
}

// a && b: a when it is false, else b. a || b: a when it is true, else b. Along a chain, the
// first operand that decides is the value.
void CodeGenerator::logical(const Node& e) {
    const Label end = b_.newLabel();
    const bool isAnd = e.ops[0].op == Op::And;
    expr(*e.kid(0));
    for (std::size_t i = 1; i < e.count; ++i) {
        b_.op(op::PushDuplicate, 1, 2);
        if (isAnd)
            b_.op(op::Not, 1, 1);
        b_.branchIf(end);
        b_.op(op::Pop, 1, 0);
        expr(*e.kid(i));
    }
    b_.bind(end);
}

void CodeGenerator::conditional(const Node& e) {
    const Label otherwise = b_.newLabel();
    const Label end = b_.newLabel();
    branchIfFalse(*e.kid(0), otherwise);
    expr(*e.kid(1));
    b_.jump(end);
    b_.adjustDepth(-1); // the other branch pushes its own value
    b_.bind(otherwise);
    expr(*e.kid(2));
    b_.bind(end);
}

// SWF 4 has no boolean values and cannot keep a value for later: a && b and a || b give the
// truth (1 or 0), evaluating the next operand only while none has decided.
void CodeGenerator::logical4(const Node& e) {
    const bool isAnd = e.ops[0].op == Op::And;
    const Label decided = b_.newLabel();
    const Label end = b_.newLabel();
    for (std::size_t i = 0; i + 1 < e.count; ++i) {
        expr(*e.kid(i));
        if (isAnd)
            b_.op(op::Not, 1, 1);
        b_.branchIf(decided);
    }
    expr(*e.kid(e.count - 1));
    b_.op(op::Not, 1, 1);
    b_.op(op::Not, 1, 1);
    b_.jump(end);
    b_.bind(decided);
    b_.pushNumber(isAnd ? 0 : 1);
    b_.bind(end);
}

// Arguments go on the stack last first, then their count.
void CodeGenerator::pushArguments(const Node& call, std::size_t first) {
    for (std::size_t i = std::size_t(call.count); i-- > first;)
        expr(*call.kid(i));
    b_.pushNumber(double(std::size_t(call.count) - first));
}

void CodeGenerator::call(const Node& e, bool want) {
    if (builtin(e, want))
        return;
    needSwf5(e, TextOf(Msg::ConstructCall),
             e.kid(0)->kind == NodeKind::Name || e.kid(0)->kind == NodeKind::Member
                 ? e.kid(0)->str
                 : QStringView());
    invoke(e, op::CallFunction, op::CallMethod);
    if (!want)
        b_.op(op::Pop, 1, 0);
}

void CodeGenerator::newObject(const Node& e) {
    invoke(e, op::NewObject, op::NewMethod);
}

// A call or a construction: by name when the callee is a plain name, else as a method of the
// object before the last dot or bracket.
void CodeGenerator::invoke(const Node& e, std::uint8_t byName, std::uint8_t byMethod) {
    const Node& callee = *e.kid(0);
    const int args = int(std::size_t(e.count)) - 1;
    pushArguments(e, 1);
    if (callee.kind == NodeKind::Name && !scope_.registers.contains(callee.str)) {
        checkName(callee);
        b_.pushString(callee.str);
        b_.op(byName, args + 2, 1);
    } else if (callee.kind == NodeKind::Member) {
        expr(*callee.kid(0));
        b_.pushString(callee.str);
        b_.op(byMethod, args + 3, 1);
    } else if (callee.kind == NodeKind::Index) {
        expr(*callee.kid(0));
        expr(*callee.kid(1));
        b_.op(byMethod, args + 3, 1);
    } else {
        // A function value: a method without a name is the object itself.
        expr(callee);
        b_.pushUndefined();
        b_.op(byMethod, args + 3, 1);
    }
}

void CodeGenerator::arrayLiteral(const Node& e) {
    for (std::size_t i = std::size_t(e.count); i-- > 0;) {
        if (e.kid(i))
            expr(*e.kid(i));
        else
            b_.pushUndefined();
    }
    b_.pushNumber(double(std::size_t(e.count)));
    b_.op(op::InitArray, int(std::size_t(e.count)) + 1, 1);
}

// Pairs go on the stack last first, so that the player sets a repeated key to its last value.
void CodeGenerator::objectLiteral(const Node& e) {
    const std::size_t pairs = std::size_t(e.count) / 2;
    for (std::size_t i = pairs; i-- > 0;) {
        b_.pushString(e.kid(2 * i)->str);
        expr(*e.kid(2 * i + 1));
    }
    b_.pushNumber(double(pairs));
    b_.op(op::InitObject, int(2 * pairs) + 1, 1);
}

CodeGenerator::Ref CodeGenerator::refOf(const Node& t) const {
    switch (t.kind) {
    case NodeKind::Name:
        checkName(t);
        if (scope_.registers.contains(t.str))
            return Ref{Ref::Register, &t, t.str, scope_.registers.value(t.str)};
        if (const int p = propertyIndex(t.str); p >= 0)
            return Ref{Ref::Property, &t, t.str, 0, p};
        return Ref{Ref::Variable, &t, t.str};
    case NodeKind::Member:
        if (swf4()) {
            QString path;
            if (!slashPath(*t.kid(0), path))
                needSwf5(t, TextOf(Msg::ConstructDotOnValue), t.str);
            if (const int p = propertyIndex(t.str); p >= 0)
                return Ref{Ref::Property, &t, t.str, 0, p, path};
            if (path.isEmpty())
                return Ref{Ref::Variable, &t, t.str};
            // the variable of another timeline: "mc:v"
            Ref r{Ref::Variable, &t, {}};
            r.path = path + u':' + t.str.toString();
            r.name = r.path;
            return r;
        }
        return Ref{Ref::Member, &t, t.str};
    case NodeKind::Index:
        needSwf5(t, TextOf(Msg::ConstructBrackets), QStringLiteral("["));
        return Ref{Ref::Index, &t, {}};
    case NodeKind::Call:
        return Ref{Ref::Eval, &t, {}};
    default:
        throw std::logic_error("not an assignment target");
    }
}

// Pushes what the store needs below the value.
void CodeGenerator::storeBegin(const Ref& r) {
    switch (r.kind) {
    case Ref::Variable:
        b_.pushString(r.name);
        break;
    case Ref::Register:
        break;
    case Ref::Property:
        b_.pushString(r.target);
        b_.pushNumber(r.property);
        break;
    case Ref::Member:
        expr(*r.node->kid(0));
        b_.pushString(r.name);
        break;
    case Ref::Index:
        expr(*r.node->kid(0));
        expr(*r.node->kid(1));
        break;
    case Ref::Eval:
        expr(*r.node->kid(1));
        break;
    }
}

// Pushes what the store needs, then the current value, evaluating each part once.
void CodeGenerator::readModifyBegin(const Ref& r) {
    switch (r.kind) {
    case Ref::Variable:
        b_.pushString(r.name);
        b_.pushString(r.name);
        b_.op(op::GetVariable, 1, 1);
        break;
    case Ref::Register:
        b_.pushRegister(r.reg);
        break;
    case Ref::Property:
        b_.pushString(r.target);
        b_.pushNumber(r.property);
        b_.pushString(r.target);
        b_.pushNumber(r.property);
        b_.op(op::GetProperty, 2, 1);
        break;
    case Ref::Member:
        expr(*r.node->kid(0));
        b_.op(op::PushDuplicate, 1, 2);
        b_.pushString(r.name);
        b_.op(op::StackSwap, 2, 2);
        b_.pushString(r.name);
        b_.op(op::GetMember, 2, 1);
        break;
    case Ref::Index: {
        expr(*r.node->kid(0));
        b_.op(op::PushDuplicate, 1, 2);
        const Node& key = *r.node->kid(1);
        if (key.kind == NodeKind::String || key.kind == NodeKind::Number) {
            expr(key);
            b_.op(op::StackSwap, 2, 2);
            expr(key);
        } else {
            // the key is evaluated once; the register holds it only across the swap
            expr(key);
            b_.storeRegister(scope_.temp);
            b_.op(op::StackSwap, 2, 2);
            b_.pushRegister(scope_.temp);
        }
        b_.op(op::GetMember, 2, 1);
        break;
    }
    case Ref::Eval:
        expr(*r.node->kid(1));
        if (swf4()) {
            if (!pure(*r.node->kid(1)))
                fail(*r.node, TextOf(Msg::EvalReadWrite), QStringLiteral("eval"));
            expr(*r.node->kid(1));
        } else {
            b_.op(op::PushDuplicate, 1, 2);
        }
        b_.op(op::GetVariable, 1, 1);
        break;
    }
}

// SWF 4: after a store, the stored value is read back from where it went.
void CodeGenerator::readBack(const Ref& r) {
    switch (r.kind) {
    case Ref::Variable:
        b_.pushString(r.name);
        b_.op(op::GetVariable, 1, 1);
        return;
    case Ref::Property:
        b_.pushString(r.target);
        b_.pushNumber(r.property);
        b_.op(op::GetProperty, 2, 1);
        return;
    case Ref::Eval:
        if (!pure(*r.node->kid(1)))
            fail(*r.node, TextOf(Msg::EvalAssignmentValue), QStringLiteral("eval"));
        expr(*r.node->kid(1));
        b_.op(op::GetVariable, 1, 1);
        return;
    default:
        throw std::logic_error("no SWF 4 store of this kind");
    }
}

// Stores the value on top; with `want` the value stays on the stack.
void CodeGenerator::storeEnd(const Ref& r, bool want) {
    if (swf4() && want) {
        storeEnd(r, false);
        readBack(r);
        return;
    }
    if (r.kind == Ref::Register) {
        b_.storeRegister(r.reg);
        if (!want)
            b_.op(op::Pop, 1, 0);
        return;
    }
    if (want)
        b_.storeRegister(scope_.temp);
    switch (r.kind) {
    case Ref::Variable:
    case Ref::Eval:
        b_.op(op::SetVariable, 2, 0);
        break;
    case Ref::Property:
        b_.op(op::SetProperty, 3, 0);
        break;
    case Ref::Member:
    case Ref::Index:
        b_.op(op::SetMember, 3, 0);
        break;
    case Ref::Register:
        break;
    }
    if (want)
        b_.pushRegister(scope_.temp);
}

void CodeGenerator::assign(const Node& e, bool want) {
    const Ref r = refOf(*e.kid(0));
    if (e.op == Op::None) {
        storeBegin(r);
        expr(*e.kid(1));
    } else {
        const Op o = e.op;
        if (swf4() && o != Op::Add && o != Op::Sub && o != Op::Mul && o != Op::Div) {
            const QString text = opText(o).toString() + u'=';
            needSwf5(e, QStringLiteral("'%1'").arg(text), text);
        }
        readModifyBegin(r);
        expr(*e.kid(1));
        if (swf4() && o == Op::Add)
            b_.op(stringTyped(*e.kid(1)) ? op::StringAdd : op::Add, 2, 1);
        else
            b_.op(binaryOpcode(o), 2, 1);
    }
    storeEnd(r, want);
}

void CodeGenerator::update(const Node& e, bool want) {
    const Ref r = refOf(*e.kid(0));
    const std::uint8_t step = e.op == Op::Inc ? op::Increment : op::Decrement;
    if (swf4()) {
        // no Increment: add or take 1; the value before a postfix step is read back, less 1
        const std::uint8_t add = e.op == Op::Inc ? op::Add : op::Subtract;
        readModifyBegin(r);
        b_.pushNumber(1);
        b_.op(add, 2, 1);
        storeEnd(r, want);
        if (want && !e.prefix) {
            b_.pushNumber(1);
            b_.op(add == op::Add ? op::Subtract : op::Add, 2, 1);
        }
        return;
    }
    readModifyBegin(r);
    if (want && !e.prefix) {
        // the value before the step, as a number
        b_.op(op::ToNumber, 1, 1);
        if (r.kind == Ref::Register) {
            b_.op(op::PushDuplicate, 1, 2);
            b_.op(step, 1, 1);
            b_.storeRegister(r.reg);
            b_.op(op::Pop, 1, 0);
            return;
        }
        b_.storeRegister(scope_.temp);
        b_.op(step, 1, 1);
        storeEnd(r, false);
        b_.pushRegister(scope_.temp);
        return;
    }
    b_.op(step, 1, 1);
    storeEnd(r, want);
}

} // namespace aclib
