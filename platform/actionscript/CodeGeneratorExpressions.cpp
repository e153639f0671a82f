// Expressions and assignments of the code generator.
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CodeGenerator.h"
#include "platform/actionscript/CompileError.h"

#include <stdexcept>

namespace aclib {

// Leaves exactly one value on the stack.
void CodeGenerator::expr(const Node& e) {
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
        effect(*e.kid(0));
        expr(*e.kid(1));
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
        effect(*e.kid(0));
        effect(*e.kid(1));
        return;
    default:
        expr(e);
        b_.op(op::Pop, 1, 0);
        return;
    }
}

void CodeGenerator::branchIfFalse(const Node& cond, Label target) {
    if (cond.kind == NodeKind::Unary && cond.op == u"!") {
        expr(*cond.kid(0));
    } else {
        expr(cond);
        b_.op(op::Not, 1, 1);
    }
    b_.branchIf(target);
}

void CodeGenerator::branchIfTrue(const Node& cond, Label target) {
    if (cond.kind == NodeKind::Unary && cond.op == u"!") {
        expr(*cond.kid(0));
        b_.op(op::Not, 1, 1);
    } else {
        expr(cond);
    }
    b_.branchIf(target);
}

void CodeGenerator::readName(const Node& e) {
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

std::uint8_t CodeGenerator::binaryOpcode(QStringView o) const {
    if (o == u"+")
        return op::Add2;
    if (o == u"-")
        return op::Subtract;
    if (o == u"*")
        return op::Multiply;
    if (o == u"/")
        return op::Divide;
    if (o == u"%")
        return op::Modulo;
    if (o == u"&")
        return op::BitAnd;
    if (o == u"|")
        return op::BitOr;
    if (o == u"^")
        return op::BitXor;
    if (o == u"<<")
        return op::BitLShift;
    if (o == u">>")
        return op::BitRShift;
    if (o == u">>>")
        return op::BitURShift;
    throw std::logic_error("no opcode for operator");
}

void CodeGenerator::binary(const Node& e) {
    const QString& o = e.op;
    if (o == u"===" || o == u"!==" || o == u"instanceof")
        needVersion(6, e, o);
    expr(*e.kid(0));
    expr(*e.kid(1));
    if (o == u"==" || o == u"!=") {
        b_.op(op::Equals2, 2, 1);
        if (o == u"!=")
            b_.op(op::Not, 1, 1);
    } else if (o == u"===" || o == u"!==") {
        b_.op(op::StrictEquals, 2, 1);
        if (o == u"!==")
            b_.op(op::Not, 1, 1);
    } else if (o == u"<") {
        b_.op(op::Less2, 2, 1);
    } else if (o == u">=") {
        b_.op(op::Less2, 2, 1);
        b_.op(op::Not, 1, 1);
    } else if (o == u">" || o == u"<=") {
        // a > b is b < a; SWF 6 has Greater for it
        if (version_ >= 6) {
            b_.op(op::Greater, 2, 1);
        } else {
            b_.op(op::StackSwap, 2, 2);
            b_.op(op::Less2, 2, 1);
        }
        if (o == u"<=")
            b_.op(op::Not, 1, 1);
    } else if (o == u"instanceof") {
        b_.op(op::InstanceOf, 2, 1);
    } else {
        b_.op(binaryOpcode(o), 2, 1);
    }
}

void CodeGenerator::unary(const Node& e) {
    const QString& o = e.op;
    const Node& a = *e.kid(0);
    if (o == u"-") {
        b_.pushNumber(0);
        expr(a);
        b_.op(op::Subtract, 2, 1);
    } else if (o == u"+") {
        expr(a);
        b_.op(op::ToNumber, 1, 1);
    } else if (o == u"!") {
        expr(a);
        b_.op(op::Not, 1, 1);
    } else if (o == u"~") {
        expr(a);
        b_.pushNumber(-1);
        b_.op(op::BitXor, 2, 1);
    } else if (o == u"typeof") {
        expr(a);
        b_.op(op::TypeOf, 1, 1);
    } else if (o == u"void") {
        effect(a);
        b_.pushUndefined();
    } else if (o == u"delete") {
        if (a.kind == NodeKind::Member) {
            expr(*a.kid(0));
            b_.pushString(a.str);
            b_.op(op::Delete, 2, 1);
        } else if (a.kind == NodeKind::Index) {
            expr(*a.kid(0));
            expr(*a.kid(1));
            b_.op(op::Delete, 2, 1);
        } else if (a.kind == NodeKind::Name && !scope_.registers.contains(a.str)) {
            b_.pushString(a.str);
            b_.op(op::Delete2, 1, 1);
        } else {
            effect(a);
            b_.pushBool(a.kind != NodeKind::Name);
        }
    } else {
        throw std::logic_error("unknown unary operator");
    }
}

// a && b: a when it is false, else b. a || b: a when it is true, else b.
void CodeGenerator::logical(const Node& e) {
    const Label end = b_.newLabel();
    expr(*e.kid(0));
    b_.op(op::PushDuplicate, 1, 2);
    if (e.op == u"&&")
        b_.op(op::Not, 1, 1);
    b_.branchIf(end);
    b_.op(op::Pop, 1, 0);
    expr(*e.kid(1));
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

// Arguments go on the stack last first, then their count.
void CodeGenerator::pushArguments(const Node& call, std::size_t first) {
    for (std::size_t i = call.kids.size(); i-- > first;)
        expr(*call.kid(i));
    b_.pushNumber(double(call.kids.size() - first));
}

void CodeGenerator::call(const Node& e, bool want) {
    if (builtin(e, want))
        return;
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
    const int args = int(e.kids.size()) - 1;
    pushArguments(e, 1);
    if (callee.kind == NodeKind::Name && !scope_.registers.contains(callee.str)) {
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
    for (std::size_t i = e.kids.size(); i-- > 0;) {
        if (e.kid(i))
            expr(*e.kid(i));
        else
            b_.pushUndefined();
    }
    b_.pushNumber(double(e.kids.size()));
    b_.op(op::InitArray, int(e.kids.size()) + 1, 1);
}

// Pairs go on the stack last first, so that the player sets a repeated key to its last value.
void CodeGenerator::objectLiteral(const Node& e) {
    const std::size_t pairs = e.kids.size() / 2;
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
        if (scope_.registers.contains(t.str))
            return Ref{Ref::Register, &t, t.str, scope_.registers.value(t.str)};
        if (const int p = propertyIndex(t.str); p >= 0)
            return Ref{Ref::Property, &t, t.str, 0, p};
        return Ref{Ref::Variable, &t, t.str};
    case NodeKind::Member:
        return Ref{Ref::Member, &t, t.str};
    case NodeKind::Index:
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
        b_.pushString(QString());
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
        b_.pushString(QString());
        b_.pushNumber(r.property);
        b_.pushString(QString());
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
        b_.op(op::PushDuplicate, 1, 2);
        b_.op(op::GetVariable, 1, 1);
        break;
    }
}

// Stores the value on top; with `want` the value stays on the stack.
void CodeGenerator::storeEnd(const Ref& r, bool want) {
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
    if (e.op == u"=") {
        storeBegin(r);
        expr(*e.kid(1));
    } else {
        readModifyBegin(r);
        expr(*e.kid(1));
        b_.op(binaryOpcode(QStringView(e.op).chopped(1)), 2, 1);
    }
    storeEnd(r, want);
}

void CodeGenerator::update(const Node& e, bool want) {
    const Ref r = refOf(*e.kid(0));
    const std::uint8_t step = e.op == u"++" ? op::Increment : op::Decrement;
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
