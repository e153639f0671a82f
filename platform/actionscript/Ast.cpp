/*
 * Gives each Op the spelling a script uses for it. Neg shares "-" with Sub, and Plus shares "+"
 * with Add, so the text alone does not tell unary from binary. None yields "=", the plain
 * assignment. A value outside the enumerators falls through the switch to "?".
 */
#include "platform/actionscript/Ast.h"

namespace aclib {

QStringView opText(Op op) {
    switch (op) {
    case Op::None:
        return u"=";
    case Op::Add:
        return u"+";
    case Op::Sub:
    case Op::Neg:
        return u"-";
    case Op::Mul:
        return u"*";
    case Op::Div:
        return u"/";
    case Op::Mod:
        return u"%";
    case Op::BitAnd:
        return u"&";
    case Op::BitOr:
        return u"|";
    case Op::BitXor:
        return u"^";
    case Op::Shl:
        return u"<<";
    case Op::Shr:
        return u">>";
    case Op::UShr:
        return u">>>";
    case Op::Eq:
        return u"==";
    case Op::Ne:
        return u"!=";
    case Op::StrictEq:
        return u"===";
    case Op::StrictNe:
        return u"!==";
    case Op::Lt:
        return u"<";
    case Op::Gt:
        return u">";
    case Op::Le:
        return u"<=";
    case Op::Ge:
        return u">=";
    case Op::InstanceOf:
        return u"instanceof";
    // The SWF 4 string operators are spelled as words rather than symbols.
    case Op::StrAdd:
        return u"add";
    case Op::StrEq:
        return u"eq";
    case Op::StrNe:
        return u"ne";
    case Op::StrLt:
        return u"lt";
    case Op::StrGt:
        return u"gt";
    case Op::StrLe:
        return u"le";
    case Op::StrGe:
        return u"ge";
    case Op::And:
        return u"&&";
    case Op::Or:
        return u"||";
    case Op::Plus:
        return u"+";
    case Op::Not:
        return u"!";
    case Op::BitNot:
        return u"~";
    case Op::TypeOf:
        return u"typeof";
    case Op::Void:
        return u"void";
    case Op::Delete:
        return u"delete";
    case Op::Inc:
        return u"++";
    case Op::Dec:
        return u"--";
    }
    return u"?";
}

} // namespace aclib
