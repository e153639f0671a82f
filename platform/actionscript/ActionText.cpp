/*
 * Turns a buffer of SWF action records into text, one line per record, by decoding each record's
 * payload field by field. Disassembler::walk runs twice over the same bytes. The first pass only
 * gathers Jump and If targets; actionText then numbers them by offset, and the second pass prints,
 * putting a label line before each record that starts at a target. With and DefineFunction blocks
 * open with "{" and are closed from a stack of end offsets, which also sets the indentation. Every
 * payload is read through a Cursor whose bad flag stops the walk with a malformed line.
 */
#include "platform/actionscript/ActionText.h"

#include "core/vb/cp932.h"
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/NumberText.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace aclib {
namespace {

// Maps an action code to its mnemonic, or to nullptr for an unlisted code, which walk prints as
// Unknown with two hex digits. Codes that lack a constant in ActionCodes.h, such as 0x10 or 0x68,
// are matched by number.
const char* opName(std::uint8_t code) {
    switch (code) {
    case op::NextFrame:
        return "NextFrame";
    case op::PreviousFrame:
        return "PreviousFrame";
    case op::Play:
        return "Play";
    case op::Stop:
        return "Stop";
    case op::ToggleQuality:
        return "ToggleQuality";
    case op::StopSounds:
        return "StopSounds";
    case 0x0A:
        return "Add";
    case op::Subtract:
        return "Subtract";
    case op::Multiply:
        return "Multiply";
    case op::Divide:
        return "Divide";
    case 0x0E:
        return "Equals";
    case 0x0F:
        return "Less";
    case 0x10:
        return "And";
    case 0x11:
        return "Or";
    case op::Not:
        return "Not";
    case 0x13:
        return "StringEquals";
    case op::StringLength:
        return "StringLength";
    case op::StringExtract:
        return "StringExtract";
    case op::Pop:
        return "Pop";
    case op::ToInteger:
        return "ToInteger";
    case op::GetVariable:
        return "GetVariable";
    case op::SetVariable:
        return "SetVariable";
    case op::SetTarget2:
        return "SetTarget2";
    case op::StringAdd:
        return "StringAdd";
    case op::GetProperty:
        return "GetProperty";
    case op::SetProperty:
        return "SetProperty";
    case op::CloneSprite:
        return "CloneSprite";
    case op::RemoveSprite:
        return "RemoveSprite";
    case op::Trace:
        return "Trace";
    case op::StartDrag:
        return "StartDrag";
    case op::EndDrag:
        return "EndDrag";
    case 0x29:
        return "StringLess";
    case op::Throw:
        return "Throw";
    case 0x2B:
        return "CastOp";
    case 0x2C:
        return "ImplementsOp";
    case op::RandomNumber:
        return "RandomNumber";
    case op::MBStringLength:
        return "MBStringLength";
    case op::CharToAscii:
        return "CharToAscii";
    case op::AsciiToChar:
        return "AsciiToChar";
    case op::GetTime:
        return "GetTime";
    case op::MBStringExtract:
        return "MBStringExtract";
    case op::MBCharToAscii:
        return "MBCharToAscii";
    case op::MBAsciiToChar:
        return "MBAsciiToChar";
    case op::Delete:
        return "Delete";
    case op::Delete2:
        return "Delete2";
    case op::DefineLocal:
        return "DefineLocal";
    case op::CallFunction:
        return "CallFunction";
    case op::Return:
        return "Return";
    case op::Modulo:
        return "Modulo";
    case op::NewObject:
        return "NewObject";
    case op::DefineLocal2:
        return "DefineLocal2";
    case op::InitArray:
        return "InitArray";
    case op::InitObject:
        return "InitObject";
    case op::TypeOf:
        return "TypeOf";
    case op::TargetPath:
        return "TargetPath";
    case op::Enumerate:
        return "Enumerate";
    case op::Add2:
        return "Add2";
    case op::Less2:
        return "Less2";
    case op::Equals2:
        return "Equals2";
    case op::ToNumber:
        return "ToNumber";
    case op::ToString:
        return "ToString";
    case op::PushDuplicate:
        return "PushDuplicate";
    case op::StackSwap:
        return "StackSwap";
    case op::GetMember:
        return "GetMember";
    case op::SetMember:
        return "SetMember";
    case op::Increment:
        return "Increment";
    case op::Decrement:
        return "Decrement";
    case op::CallMethod:
        return "CallMethod";
    case op::NewMethod:
        return "NewMethod";
    case op::InstanceOf:
        return "InstanceOf";
    case op::Enumerate2:
        return "Enumerate2";
    case op::BitAnd:
        return "BitAnd";
    case op::BitOr:
        return "BitOr";
    case op::BitXor:
        return "BitXor";
    case op::BitLShift:
        return "BitLShift";
    case op::BitRShift:
        return "BitRShift";
    case op::BitURShift:
        return "BitURShift";
    case op::StrictEquals:
        return "StrictEquals";
    case op::Greater:
        return "Greater";
    case 0x68:
        return "StringGreater";
    case 0x69:
        return "Extends";
    case op::GotoFrame:
        return "GotoFrame";
    case op::GetURL:
        return "GetURL";
    case op::StoreRegister:
        return "StoreRegister";
    case op::ConstantPool:
        return "ConstantPool";
    case op::WaitForFrame:
        return "WaitForFrame";
    case op::SetTarget:
        return "SetTarget";
    case op::GoToLabel:
        return "GoToLabel";
    case op::WaitForFrame2:
        return "WaitForFrame2";
    case op::DefineFunction2:
        return "DefineFunction2";
    case op::Try:
        return "Try";
    case op::With:
        return "With";
    case op::Push:
        return "Push";
    case op::Jump:
        return "Jump";
    case op::GetURL2:
        return "GetURL2";
    case op::DefineFunction:
        return "DefineFunction";
    case op::If:
        return "If";
    case op::Call:
        return "Call";
    case op::GotoFrame2:
        return "GotoFrame2";
    default:
        return nullptr;
    }
}

// Reads the fields of one record's payload; any read past the end marks it bad.
struct Cursor {
    // Only the payload, without the code byte or the length, so reads cannot run into the next
    // record.
    QByteArrayView b;
    qsizetype pos = 0;
    // Once set, bad stays set; a read past the end returns 0 and does not advance pos.
    bool bad = false;
    // Chooses how str() decodes strings.
    int swfVersion;

    int u8() {
        if (pos + 1 > b.size()) {
            bad = true;
            return 0;
        }
        return std::uint8_t(b[pos++]);
    }
    int u16() {
        // The low byte is read into its own variable first because the two operands of | may be
        // evaluated in either order.
        const int lo = u8();
        return lo | (u8() << 8);
    }
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= std::uint32_t(u8()) << (8 * k);
        return v;
    }
    QString str() {
        // A string runs to the next zero byte. Without one, the cursor is marked bad and moved to
        // the end, so no later read succeeds.
        const qsizetype end = b.indexOf('\0', pos);
        if (end < 0) {
            bad = true;
            pos = b.size();
            return {};
        }
        const QByteArrayView s = b.sliced(pos, end - pos);
        pos = end + 1;
        // From SWF 6 on, strings are UTF-8; earlier versions go through vb::cp932::Decode.
        return swfVersion >= 6 ? QString::fromUtf8(s) : vb::cp932::Decode(s);
    }
};

// Wraps s in double quotes. A backslash goes before each quote and backslash, and newline,
// carriage return and tab are written as \n, \r and \t; a"b becomes "a\"b".
QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + u'"';
}

// Keeps Push doubles apart from Push integers. Negative zero compares equal to 0, so it is caught
// by its sign bit and printed as -0.0. A numberText result with no '.', 'e', 'N' or 'I' gets ".0"
// appended, so a text such as 3 becomes 3.0.
QString doubleText(double v) {
    if (v == 0 && std::signbit(v))
        return QStringLiteral("-0.0");
    QString t = numberText(v);
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'N') && !t.contains(u'I'))
        t += QStringLiteral(".0");
    return t;
}

struct Disassembler {
    QByteArrayView a;
    int swfVersion;
    // Before actionText numbers them, all entries hold 0.
    std::map<qsizetype, int> labels; // target offset -> label number
    // The constant strings read so far in the current walk, indexed by Constant8 and Constant16
    // values.
    QStringList pool;
    // Filled only by the printing pass.
    QStringList lines;

    // Reads tagged values until the payload is used up or a read fails, and joins them with
    // commas: strings quoted, floats prefixed f:, registers r:N, pooled constants c: plus their
    // quoted string. An unknown tag sets bad, which makes walk report the whole record as
    // malformed.
    QString pushText(Cursor& c) {
        QStringList values;
        while (c.pos < c.b.size() && !c.bad) {
            const int type = c.u8();
            switch (type) {
            case op::push::String:
                values << quoted(c.str());
                break;
            case op::push::Float: {
                const std::uint32_t bits = c.u32();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                values << QStringLiteral("f:") + numberText(f);
                break;
            }
            case op::push::Null:
                values << QStringLiteral("null");
                break;
            case op::push::Undefined:
                values << QStringLiteral("undefined");
                break;
            case op::push::Register:
                values << QStringLiteral("r:%1").arg(c.u8());
                break;
            case op::push::Boolean:
                values << (c.u8() ? QStringLiteral("true") : QStringLiteral("false"));
                break;
            case op::push::Double: {
                // SWF stores the high 32-bit word first, so the two reads are combined as hi then
                // lo.
                const std::uint64_t hi = c.u32();
                const std::uint64_t lo = c.u32();
                const std::uint64_t bits = (hi << 32) | lo;
                double d;
                std::memcpy(&d, &bits, sizeof d);
                values << doubleText(d);
                break;
            }
            case op::push::Integer:
                // The 32 bits are reinterpreted as signed, so bytes FF FF FF FF print -1.
                values << QString::number(std::int32_t(c.u32()));
                break;
            case op::push::Constant8:
            case op::push::Constant16: {
                const int i = type == op::push::Constant8 ? c.u8() : c.u16();
                // An index at or past the pool's current size prints as c:N? rather than failing
                // the record.
                values << (i < pool.size() ? QStringLiteral("c:") + quoted(pool[i])
                                           : QStringLiteral("c:%1?").arg(i));
                break;
            }
            default:
                c.bad = true;
                break;
            }
        }
        return values.join(QStringLiteral(", "));
    }

    // Walks the records; with `print` false it only collects the jump targets.
    bool walk(bool print) {
        // Stack of open blocks, innermost last; each holds the offset where its block ends and the
        // text that closes it. Its size is the indentation depth.
        std::vector<std::pair<qsizetype, QString>> closers; // block end offset, closing text
        qsizetype pos = 0;
        // Cleared so that the printing pass starts with an empty pool instead of the one the first
        // pass built.
        pool.clear();
        auto indent = [&] { return QString(2 * closers.size(), u' '); };
        // Pops each block whose end offset has been reached and prints its closer at the depth
        // left after the pop.
        auto closeBlocks = [&] {
            while (!closers.empty() && closers.back().first <= pos) {
                const QString text = closers.back().second;
                closers.pop_back();
                if (print)
                    lines << indent() + text;
            }
        };
        while (pos < a.size()) {
            closeBlocks();
            if (print && labels.count(pos))
                lines << QStringLiteral("L%1:").arg(labels[pos]);
            const std::uint8_t code = std::uint8_t(a[pos]);
            qsizetype length = 0;
            // A long record needs its three header bytes and its whole payload inside the buffer;
            // otherwise the walk stops as malformed.
            if (code >= 0x80) {
                if (pos + 3 > a.size())
                    return fail(print, pos);
                length = std::uint8_t(a[pos + 1]) | (std::uint8_t(a[pos + 2]) << 8);
                if (pos + 3 + length > a.size())
                    return fail(print, pos);
            }
            // Example: a Jump at offset 20 with length 2 gives next = 25.
            const qsizetype next = pos + (code >= 0x80 ? 3 + length : 1);
            // One-byte codes get an empty payload, so any read by them would mark the cursor bad.
            Cursor c{a.sliced(code >= 0x80 ? pos + 3 : pos + 1, length), 0, false, swfVersion};
            const char* name = opName(code);
            QString text = name ? QString::fromLatin1(name)
                                : QStringLiteral("Unknown 0x%1").arg(code, 2, 16, QChar(u'0'));
            QString open;
            switch (code) {
            case op::Push:
                text += u' ' + pushText(c);
                break;
            case op::Jump:
            case op::If: {
                // The signed offset counts from the next record: for next = 25 and bytes F6 FF the
                // offset is -10 and the target is 15. Only the first pass records targets; by the
                // printing pass each target already has its number.
                const qsizetype target = next + std::int16_t(c.u16());
                if (!print)
                    labels.emplace(target, 0);
                else
                    text += QStringLiteral(" L%1").arg(labels[target]);
                break;
            }
            case op::GotoFrame:
                text += u' ' + QString::number(c.u16());
                break;
            case op::GetURL: {
                // The URL is read into a variable so it is read before the target string, because
                // the operands of + have no fixed evaluation order.
                const QString url = c.str();
                text += u' ' + quoted(url) + QStringLiteral(", ") + quoted(c.str());
                break;
            }
            case op::StoreRegister:
                text += u' ' + QString::number(c.u8());
                break;
            case op::ConstantPool: {
                const int n = c.u16();
                QStringList items;
                // Stops early on an unterminated string, whose bad flag then fails the record.
                // Strings are appended to pool as they are read, so Push values after this record
                // can index them.
                for (int i = 0; i < n && !c.bad; ++i) {
                    pool << c.str();
                    items << quoted(pool.back());
                }
                text += u' ' + items.join(QStringLiteral(", "));
                break;
            }
            case op::WaitForFrame: {
                // Read first, for the same ordering reason as in GetURL.
                const int frame = c.u16();
                text += QStringLiteral(" %1 skip %2").arg(frame).arg(c.u8());
                break;
            }
            case op::WaitForFrame2:
                text += QStringLiteral(" skip %1").arg(c.u8());
                break;
            case op::SetTarget:
            case op::GoToLabel:
                text += u' ' + quoted(c.str());
                break;
            case op::GetURL2:
            case op::GotoFrame2: {
                const int flags = c.u8();
                text += QStringLiteral(" 0x%1").arg(flags, 2, 16, QChar(u'0'));
                // When bit 2 of GotoFrame2's flags is set, a 16-bit frame bias follows the flags
                // byte.
                if (code == op::GotoFrame2 && (flags & 2))
                    text += QStringLiteral(" bias %1").arg(c.u16());
                break;
            }
            case op::With: {
                const int size = c.u16();
                open = QStringLiteral("}");
                // The block starts at next, so its "}" prints before the record at next + size. A
                // With at 10 with length 2 has next = 15; a size of 6 closes the block before
                // offset 21.
                closers.emplace_back(next + size, open);
                text += u" {";
                break;
            }
            case op::Try: {
                const int flags = c.u8();
                const int trySize = c.u16();
                const int catchSize = c.u16();
                const int finallySize = c.u16();
                // Flag bit 4 selects a register number for the catch variable; otherwise the
                // variable is a string name.
                const QString var =
                    (flags & 4) ? QStringLiteral("r:%1").arg(c.u8()) : quoted(c.str());
                // Without flag bit 1, "-" is printed in place of the variable.
                text += QStringLiteral(" catch %1 (try %2, catch %3, finally %4)")
                            .arg(flags & 1 ? var : QStringLiteral("-"))
                            .arg(trySize)
                            .arg(catchSize)
                            .arg(finallySize);
                break;
            }
            case op::DefineFunction:
            case op::DefineFunction2: {
                const QString fname = c.str();
                const int n = c.u16();
                QStringList params;
                int registers = 0;
                int flags = 0;
                // DefineFunction2 adds a register count and 16-bit flags before its parameters,
                // and a register byte before each parameter name.
                if (code == op::DefineFunction2) {
                    registers = c.u8();
                    flags = c.u16();
                }
                for (int i = 0; i < n && !c.bad; ++i) {
                    if (code == op::DefineFunction2) {
                        const int r = c.u8();
                        const QString p = c.str();
                        // A register of 0 leaves the bare name; otherwise the parameter prints as
                        // r:N=name.
                        params << (r ? QStringLiteral("r:%1=%2").arg(r).arg(p) : p);
                    } else {
                        params << c.str();
                    }
                }
                const int size = c.u16();
                text += u' ' + quoted(fname) + QStringLiteral(" (") +
                        params.join(QStringLiteral(", ")) + u')';
                if (code == op::DefineFunction2)
                    text += QStringLiteral(" registers %1 flags 0x%2")
                                .arg(registers)
                                .arg(flags, 4, 16, QChar(u'0'));
                text += u" {";
                // The body follows this record, so the block ends size bytes after next.
                closers.emplace_back(next + size, QStringLiteral("}"));
                break;
            }
            default:
                break;
            }
            if (c.bad)
                return fail(print, pos);
            if (print) {
                // A line ending in "{" opens a block whose closer was just pushed, so it is
                // indented one level less than its body.
                const int depth = int(closers.size()) - (text.endsWith(u'{') ? 1 : 0);
                lines << QString(2 * depth, u' ') + text;
            }
            pos = next;
        }
        // After the last record, blocks that end at or before the buffer's end close normally. Any
        // that claim to reach past it are still closed, one "}" each.
        closeBlocks();
        while (!closers.empty()) {
            closers.pop_back();
            if (print)
                lines << indent() + QStringLiteral("}");
        }
        // A jump to the offset just past the last record gets its label at the very end.
        if (print && labels.count(pos))
            lines << QStringLiteral("L%1:").arg(labels[pos]);
        return true;
    }

    // Records the offset of the record that failed, in the printing pass only, and returns false
    // so walk stops there.
    bool fail(bool print, qsizetype pos) {
        if (print)
            lines << QStringLiteral("<malformed at %1>").arg(pos);
        return false;
    }
};

} // namespace

QString actionText(QByteArrayView actions, int swfVersion) {
    Disassembler d{actions, swfVersion, {}, {}, {}};
    // The return value is ignored: a malformed buffer still yields the labels found before the bad
    // record, and the printing pass reports that record itself.
    d.walk(false);
    int n = 0;
    // std::map iterates in key order, so labels are numbered by ascending offset: targets at 40
    // and 12 become L2 and L1.
    for (auto& [offset, number] : d.labels)
        number = ++n;
    d.walk(true);
    return d.lines.join(u'\n');
}

} // namespace aclib
