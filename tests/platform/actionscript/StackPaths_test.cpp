// Every path the player can take through compiled code, walked over the action records with the
// stack's shape: a function (or the frame's script) must never pop what it did not push, and
// must return or end with nothing of its own left on the stack, which the player shares with
// the caller. A part of a try block runs as the player runs it: the finally part after the end
// of the try or catch part, after a return in them and after a throw no catch part takes, each
// with the stack that way left; a return or throw pending when the finally part ends goes on.
#include "core/vb/cp932.h"
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/ActionText.h"
#include "platform/actionscript/aclib.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

namespace op = aclib::op;

// A stack entry. A for-in's list (the names above a null) is one entry, as the compiler counts
// it; the tests made on it decide on each path whether a name was taken or the list ended.
enum class Kind { Value, List, ListTop, EndKeeps, EndDrops };
struct Slot {
    Kind kind = Kind::Value;
    std::optional<double> number; // a pushed constant, for the argument counts of calls
    bool negated = false;         // of an end test
    bool operator<(const Slot& o) const { return kind < o.kind; }
    bool operator==(const Slot& o) const { return kind == o.kind; }
};

Slot slotOf(Kind kind) {
    Slot slot;
    slot.kind = kind;
    return slot;
}
using Stack = std::vector<Slot>;

// What running a part can end with: its end (or a jump there), returns and throws, each with
// the stack left below the returned or thrown value.
struct Ends {
    std::set<Stack> normal, returns, throws;
};

class StackWalk {
public:
    explicit StackWalk(QByteArrayView code) : code_(code) {}

    QStringList faults;

    // A function body or the frame's script: entered with nothing of its own on the stack.
    void body(qsizetype from, qsizetype to) {
        const Ends ends = part(from, to, {});
        for (const Stack& s : ends.normal)
            if (!s.empty())
                fault(to, QStringLiteral("ends with %1 values left").arg(s.size()));
        for (const Stack& s : ends.returns)
            if (!s.empty())
                fault(to, QStringLiteral("returns with %1 values left").arg(s.size()));
    }

private:
    QByteArrayView code_;

    void fault(qsizetype at, const QString& what) {
        faults << QStringLiteral("at %1: %2").arg(at).arg(what);
    }
    int u8(qsizetype at) const { return at < code_.size() ? std::uint8_t(code_[at]) : 0; }
    int u16(qsizetype at) const { return u8(at) | u8(at + 1) << 8; }
    qsizetype skipString(qsizetype at) const {
        while (at < code_.size() && code_[at] != '\0')
            ++at;
        return at + 1;
    }

    void pushValues(qsizetype at, qsizetype end, Stack& s) const {
        while (at < end) {
            const int type = u8(at++);
            Slot slot;
            switch (type) {
            case op::push::String:
                at = skipString(at);
                break;
            case op::push::Float:
            case op::push::Integer: {
                std::int32_t v = 0;
                for (int k = 3; k >= 0; --k)
                    v = v << 8 | u8(at + k);
                if (type == op::push::Integer)
                    slot.number = v;
                at += 4;
                break;
            }
            case op::push::Double: {
                // high word first
                std::uint64_t bits = 0;
                for (int k = 3; k >= 0; --k)
                    bits = bits << 8 | std::uint64_t(u8(at + k));
                for (int k = 7; k >= 4; --k)
                    bits = bits << 8 | std::uint64_t(u8(at + k));
                double v;
                std::memcpy(&v, &bits, sizeof v);
                slot.number = v;
                at += 8;
                break;
            }
            case op::push::Register:
            case op::push::Boolean:
            case op::push::Constant8:
                at += 1;
                break;
            case op::push::Constant16:
                at += 2;
                break;
            default: // null, undefined
                break;
            }
            s.push_back(slot);
        }
    }

    // Pops n entries; false (with a fault) when the stack has fewer.
    bool pop(Stack& s, std::size_t n, qsizetype at) {
        if (s.size() < n) {
            fault(at, QStringLiteral("pops below the stack it was given"));
            return false;
        }
        s.resize(s.size() - n);
        return true;
    }
    std::optional<std::size_t> count(const Stack& s, std::size_t fromTop) const {
        if (s.size() <= fromTop || !s[s.size() - 1 - fromTop].number)
            return std::nullopt;
        const double n = *s[s.size() - 1 - fromTop].number;
        return n >= 0 && n < 1000 ? std::optional<std::size_t>(std::size_t(n)) : std::nullopt;
    }

    // Runs the records of [from, to) from the stack `entry`.
    Ends part(qsizetype from, qsizetype to, const Stack& entry) {
        Ends ends;
        std::map<qsizetype, Stack> seen;
        std::vector<qsizetype> work;
        auto reach = [&](qsizetype at, const Stack& s, qsizetype by) {
            if (at == to) {
                ends.normal.insert(s);
                return;
            }
            if (at < from || at > to) {
                fault(by, QStringLiteral("jumps out of its part to %1").arg(at));
                return;
            }
            const auto [it, fresh] = seen.emplace(at, s);
            if (fresh)
                work.push_back(at);
            else if (!(it->second == s))
                fault(at, QStringLiteral("reached with %1 and with %2 values")
                              .arg(it->second.size())
                              .arg(s.size()));
        };
        reach(from, entry, from);
        while (!work.empty()) {
            const qsizetype at = work.back();
            work.pop_back();
            Stack s = seen[at];
            const int code = u8(at);
            const qsizetype payload = at + (code >= 0x80 ? 3 : 1);
            const qsizetype next = code >= 0x80 ? payload + u16(at + 1) : at + 1;
            auto unary = [&](std::size_t pops, std::size_t pushes) {
                if (!pop(s, pops, at))
                    return false;
                s.insert(s.end(), pushes, Slot{});
                return true;
            };
            bool goOn = true;
            switch (code) {
            case op::Push:
                pushValues(payload, next, s);
                break;
            case op::Pop:
                goOn = pop(s, 1, at);
                break;
            case op::PushDuplicate:
                if ((goOn = !s.empty()))
                    s.push_back(s.back().kind == Kind::List ? slotOf(Kind::ListTop) : s.back());
                else
                    fault(at, QStringLiteral("pops below the stack it was given"));
                break;
            case op::StackSwap:
                if ((goOn = s.size() >= 2))
                    std::swap(s[s.size() - 1], s[s.size() - 2]);
                else
                    fault(at, QStringLiteral("pops below the stack it was given"));
                break;
            case op::Equals2:
                // against the null that ends a for-in's list: the name on top of the list (the
                // list stays), or the list's next name taken off by the drain loop
                if (s.size() >= 2 && s[s.size() - 2].kind == Kind::ListTop) {
                    s.resize(s.size() - 2);
                    s.push_back(slotOf(Kind::EndKeeps));
                } else if (s.size() >= 2 && s[s.size() - 2].kind == Kind::List) {
                    s.resize(s.size() - 2);
                    s.push_back(slotOf(Kind::EndDrops));
                } else {
                    goOn = unary(2, 1);
                }
                break;
            case op::Not:
                if (!s.empty() &&
                    (s.back().kind == Kind::EndKeeps || s.back().kind == Kind::EndDrops))
                    s.back().negated = !s.back().negated;
                else
                    goOn = unary(1, 1);
                break;
            case op::StoreRegister:
            case op::ConstantPool:
            case op::SetTarget:
                break;
            case op::GetVariable:
            case op::Increment:
            case op::Decrement:
            case op::ToNumber:
            case op::ToString:
            case op::TypeOf:
            case op::ToInteger:
                goOn = unary(1, 1);
                break;
            case op::Enumerate:
            case op::Enumerate2:
                if ((goOn = pop(s, 1, at)))
                    s.push_back(slotOf(Kind::List));
                break;
            case op::Add:
            case op::Subtract:
            case op::Multiply:
            case op::Divide:
            case op::Equals:
            case op::Less:
            case op::Add2:
            case op::Less2:
            case op::Modulo:
            case op::StrictEquals:
            case op::Greater:
            case op::StringEquals:
            case op::StringAdd:
            case op::GetMember:
            case op::BitAnd:
            case op::BitOr:
            case op::BitXor:
            case op::BitLShift:
            case op::BitRShift:
            case op::BitURShift:
            case op::InstanceOf:
                goOn = unary(2, 1);
                break;
            case op::SetVariable:
            case op::DefineLocal:
                goOn = pop(s, 2, at);
                break;
            case op::Trace:
            case op::DefineLocal2:
            case op::SetTarget2:
                goOn = pop(s, 1, at);
                break;
            case op::SetMember:
                goOn = pop(s, 3, at);
                break;
            case op::CallFunction:
            case op::NewObject:
            case op::CallMethod:
            case op::NewMethod: {
                const bool method = code == op::CallMethod || code == op::NewMethod;
                const auto n = count(s, method ? 2 : 1);
                if (!n) {
                    fault(at, QStringLiteral("calls with an unknown number of arguments"));
                    goOn = false;
                } else {
                    goOn = unary(*n + (method ? 3 : 2), 1);
                }
                break;
            }
            case op::InitArray:
            case op::InitObject: {
                const auto n = count(s, 0);
                if (!n) {
                    fault(at, QStringLiteral("an unknown number of elements"));
                    goOn = false;
                } else {
                    goOn = unary(1 + *n * (code == op::InitObject ? 2 : 1), 1);
                }
                break;
            }
            case op::Jump:
                reach(next + std::int16_t(u16(payload)), s, at);
                goOn = false;
                break;
            case op::If: {
                const qsizetype target = next + std::int16_t(u16(payload));
                if (s.empty()) {
                    fault(at, QStringLiteral("pops below the stack it was given"));
                    goOn = false;
                    break;
                }
                const Slot test = s.back();
                s.pop_back();
                if (test.kind == Kind::EndKeeps || test.kind == Kind::EndDrops) {
                    // the list ended: the null is left (EndKeeps) or gone; else a name was taken
                    Stack ended = s, named = s;
                    if (test.kind == Kind::EndKeeps) {
                        ended.back() = Slot{};
                        named.push_back(Slot{});
                    } else {
                        named.push_back(slotOf(Kind::List));
                    }
                    reach(target, test.negated ? named : ended, at);
                    reach(next, test.negated ? ended : named, at);
                    goOn = false;
                } else {
                    reach(target, s, at);
                }
                break;
            }
            case op::Return:
            case op::Throw:
                if (pop(s, 1, at))
                    (code == op::Return ? ends.returns : ends.throws).insert(s);
                goOn = false;
                break;
            case op::DefineFunction:
            case op::DefineFunction2: {
                const qsizetype name = payload;
                qsizetype p = skipString(payload);
                const int params = u16(p);
                p += 2;
                if (code == op::DefineFunction2)
                    p += 3;
                for (int i = 0; i < params; ++i)
                    p = skipString(p + (code == op::DefineFunction2 ? 1 : 0));
                const qsizetype bodyEnd = next + u16(p);
                body(next, bodyEnd);
                if (u8(name) == 0)
                    s.push_back(Slot{});
                reach(bodyEnd, s, at);
                goOn = false;
                break;
            }
            case op::With: {
                if (!(goOn = pop(s, 1, at)))
                    break;
                const qsizetype end = next + u16(payload);
                const Ends inner = part(next, end, s);
                ends.returns.insert(inner.returns.begin(), inner.returns.end());
                ends.throws.insert(inner.throws.begin(), inner.throws.end());
                for (const Stack& after : inner.normal)
                    reach(end, after, at);
                goOn = false;
                break;
            }
            case op::Try: {
                tryBlock(at, payload, next, s, ends, reach);
                goOn = false;
                break;
            }
            default:
                fault(at,
                      QStringLiteral("an action the walk does not know: 0x%1").arg(code, 0, 16));
                goOn = false;
                break;
            }
            if (goOn)
                reach(next, s, at);
        }
        return ends;
    }

    template <typename Reach>
    void tryBlock(qsizetype at, qsizetype payload, qsizetype next, const Stack& s, Ends& ends,
                  Reach& reach) {
        const int flags = u8(payload);
        const qsizetype tryEnd = next + u16(payload + 1);
        const qsizetype catchEnd = tryEnd + u16(payload + 3);
        const qsizetype finallyEnd = catchEnd + u16(payload + 5);
        Ends pending = part(next, tryEnd, s);
        // whatever the try part calls may throw, with the stack as the statement found it
        pending.throws.insert(s);
        if (flags & 1) {
            const std::set<Stack> caught = std::move(pending.throws);
            pending.throws.clear();
            for (const Stack& c : caught) {
                const Ends handler = part(tryEnd, catchEnd, c);
                pending.normal.insert(handler.normal.begin(), handler.normal.end());
                pending.returns.insert(handler.returns.begin(), handler.returns.end());
                pending.throws.insert(handler.throws.begin(), handler.throws.end());
            }
        }
        Ends after = pending;
        if (flags & 2) {
            // each way in, with the stack it left; what was pending goes on from the end
            after = Ends{};
            auto through = [&](const std::set<Stack>& ways, std::set<Stack>& goOn) {
                for (const Stack& way : ways) {
                    const Ends f = part(catchEnd, finallyEnd, way);
                    goOn.insert(f.normal.begin(), f.normal.end());
                    after.returns.insert(f.returns.begin(), f.returns.end());
                    after.throws.insert(f.throws.begin(), f.throws.end());
                }
            };
            through(pending.normal, after.normal);
            through(pending.returns, after.returns);
            through(pending.throws, after.throws);
        }
        ends.returns.insert(after.returns.begin(), after.returns.end());
        ends.throws.insert(after.throws.begin(), after.throws.end());
        for (const Stack& n : after.normal)
            reach(finallyEnd, n, at);
    }
};

QStringList walk(const QByteArray& actions) {
    StackWalk w(actions);
    w.body(0, actions.size());
    return w.faults;
}

} // namespace

// The ways into a finally part (the end of the try part, break, continue, return, a throw from
// the try part, a throw caught, a throw from the catch part) with each way out of it (return,
// break, continue, its end), inside loops, enumerations, with blocks and other try blocks.
TEST(StackPaths, FinallyPartsLeaveTheStackAsEveryWayInFoundIt) {
    struct Way {
        const char* name;
        const char* code;
        const char* handler;
    };
    const Way ins[] = {
        {"end", "n += 2;", ""},
        {"break", "break;", ""},
        {"continue", "continue;", ""},
        {"return", "return 10 + n;", ""},
        {"throw", "throw 30 + n;", ""},
        {"caught", "throw 7;", " catch (e) { n += e; }"},
        {"rethrow", "throw 7;", " catch (e) { throw 40 + e; }"},
    };
    const Way outs[] = {
        {"return", "return 50 + n;", ""},
        {"break", "break;", ""},
        {"continue", "continue;", ""},
        {"end", "n += 4;", ""},
    };
    QStringList sources;
    for (const Way& in : ins)
        for (const Way& out : outs) {
            const QString block =
                QStringLiteral("try { n += 1; if (i == 1) %1 }%2 finally { if (i >= 1) %3 }")
                    .arg(QString::fromUtf8(in.code), QString::fromUtf8(in.handler),
                         QString::fromUtf8(out.code));
            // in a loop of a function, of a function that enumerates, of the frame's script
            sources << QStringLiteral("function f() { var n = 0; for (var i = 0; i < 3; i++) { %1 "
                                      "n += 100; } return n; }")
                           .arg(block);
            sources
                << QStringLiteral(
                       "function f(o) { var n = 0, i = 0; for (var k in o) { %1 i++; } return n; }")
                       .arg(block);
            sources << QStringLiteral("for (var k in o) { for (var i = 0; i < 3; i++) { %1 } }")
                           .arg(block);
        }
    sources
        << QStringLiteral(
               "function g() { for (var i = 0; i < 3; i++) { try { if (i == 7) break; return 1; } "
               "finally { return 2; } } }")
        << QStringLiteral(
               "function h() { for (var k in one) { try { if (k == \"zz\") continue; return "
               "\"try\"; } finally { return \"fin\"; } } }")
        << QStringLiteral(
               "function viaFor() { for (var i = 0; i < 3; i++) { try { if (i == 7) break; throw "
               "\"x\"; } finally { return 10; } } return -1; }")
        << QStringLiteral(
               "function b(){for(var i=0;i<3;i++){try{return 1;}finally{break;}}return 5;}")
        // a return through a with block, out of an enumeration, through nested finally parts
        << QStringLiteral("function w(o) { for (var i = 0; i < 3; i++) { try { with (o) { if "
                          "(i < 2) return v; } } finally { if (i == 0) continue; } } }")
        << QStringLiteral("function e(o) { for (var i = 0; i < 3; i++) { try { for (var k in "
                          "o) { if (k == 2) return k; } } finally { if (i < 2) continue; } } }")
        << QStringLiteral("function n() { for (var i = 0; i < 3; i++) { try { try { return 1; "
                          "} finally { if (i == 1) break; } } finally { if (i == 0) continue; "
                          "} } }")
        << QStringLiteral("function t() { for (var k in o) { try { try { throw 1; } finally { "
                          "trace(1); } } catch (e) { } finally { if (k) continue; } } }")
        << QStringLiteral("function r() { for (var k in o) { try { return 1; } finally { try { "
                          "return 2; } finally { if (k) return 3; } } } }")
        // finally parts without a way out of their own
        << QStringLiteral("function p(o) { for (var k in o) { try { if (k) break; return 1; } "
                          "finally { trace(k); } } }")
        << QStringLiteral("for (;;) { try { if (a) continue; break; } finally { trace(1); } }");
    for (const QString& source : sources) {
        for (const int version : {7, 8}) {
            const auto r = aclib::compileSWFActionCode(source.toUtf8(), version);
            ASSERT_TRUE(r.ok) << source.toStdString() << " SWF " << version << ": "
                              << vb::cp932::Decode(r.message).toStdString();
            const QStringList faults = walk(r.actions);
            EXPECT_TRUE(faults.isEmpty()) << source.toStdString() << " SWF " << version << ":\n"
                                          << faults.join(u'\n').toStdString() << "\n"
                                          << aclib::actionText(r.actions, version).toStdString();
        }
    }
}

// The walk itself: faults it must see.
TEST(StackPaths, SeesCodeThatPopsWhatItDidNotPush) {
    struct Case {
        const char* name;
        QByteArray actions;
    };
    const Case cases[] = {
        {"a pop of nothing", QByteArray::fromHex("17")},
        {"a value left", QByteArray::fromHex("96010003")},
        // Push 1; Try finally { Pop }: the throw from the try part enters without the 1
        {"a finally part that pops what only one way in pushed",
         QByteArray::fromHex("8f08000208000000010000960500070100000017")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(walk(c.actions).isEmpty()) << c.name;
}
