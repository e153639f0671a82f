/*
 * Turns a stream of action records into the finished byte list of an action block. Records go into
 * one of two parts (the head, then the rest) in a kept form: every record of code 0x80 or above
 * carries a 32-bit length, and each pushed string is a reference to an id in an interned text
 * table. Labels store their part offset and the stack depth expected there, so bind, noteDepth and
 * begin can check depths while records are added. finish() runs three passes over both parts:
 * poolIndexes chooses the constant pool, a sizing pass places every label in bytes and in records,
 * and an emit pass writes 16-bit lengths, resolves string references, jump offsets and block-size
 * fixups. Every label that a jump or fixup names must be bound before finish().
 */
#include "platform/actionscript/ActionBuilder.h"

#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"
#include "platform/actionscript/NumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace aclib {
namespace {

// A pushed string before finish(): this type byte, then the 32-bit id of its text.
constexpr char kTextRef = char(0xFF);

// Little-endian 16-bit write over bytes that already exist; for example 0x1234 becomes 0x34 then
// 0x12.
void putU16(QByteArray& b, qsizetype offset, int v) {
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

void appendU16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Kept lengths are 32-bit because a kept Push payload (5 bytes per string reference) can grow past
// 0xFFFF even when its written size still fits in 16 bits.
void appendU32(std::vector<char>& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(char((v >> (8 * k)) & 0xFF));
}

void append(std::vector<char>& b, QByteArrayView bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
}

// Little-endian read: the loop starts at the highest byte, so the bytes 01 00 00 00 give 1.
std::uint32_t readU32(const char* p) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | std::uint8_t(p[k]);
    return v;
}

std::uint32_t readU32(const std::vector<char>& b, std::size_t offset) {
    return readU32(b.data() + offset);
}

void putU32(std::vector<char>& b, std::size_t offset, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[offset + k] = char((v >> (8 * k)) & 0xFF);
}

// The byte length of the value at `pos` of a Push payload as the builder keeps it.
qsizetype keptValueSize(const char* payload, qsizetype pos) {
    // The kept size is the type byte plus its data: a text reference or a Float or Integer has 4
    // bytes of data, a Double 8, a register or Boolean 1. Every loop over a Push payload steps
    // with this size, so any other type byte is taken to be a one-byte value.
    switch (std::uint8_t(payload[pos])) {
    case std::uint8_t(kTextRef):
    case op::push::Float:
    case op::push::Integer:
        return 5;
    case op::push::Double:
        return 9;
    case op::push::Register:
    case op::push::Boolean:
        return 2;
    default:
        return 1; // null, undefined
    }
}

} // namespace

ActionBuilder::ActionBuilder(std::function<QByteArray(QStringView)> encode)
    : encode_(std::move(encode)) {}

// The id is an index into labels_; a new label is unbound and its depth is -1 (unknown).
Label ActionBuilder::newLabel() {
    labels_.push_back({});
    return Label{int(labels_.size()) - 1};
}

// Binding closes the open Push, so the label falls on a record boundary and later pushes start a
// new record that jumps can land on.
void ActionBuilder::bind(Label label) {
    LabelInfo& info = labels_.at(label.id);
    if (info.bound)
        throw std::logic_error("label bound twice");
    Part& p = section();
    info.bound = true;
    p.labels.emplace_back(std::uint32_t(p.code.size()), label.id);
    p.openPush = -1;
    // Take the current depth when the label has none yet, or when its only depth came from dead
    // code and this point can run. Otherwise the label's depth wins: reachable code must match it,
    // and code after an unconditional jump takes the depth that the jumps bring.
    if (info.depth < 0 || (info.deadDepth && p.reachable)) {
        info.depth = p.depth;
    } else {
        if (p.reachable && info.depth != p.depth)
            throw std::logic_error("stack depth differs at a label");
        p.depth = info.depth;
    }
    info.deadDepth = false;
    p.reachable = true;
}

void ActionBuilder::noteDepth(Label target) {
    LabelInfo& info = labels_.at(target.id);
    const Part& p = section();
    if (!p.reachable) {
        // Code that cannot run still counts its stack: a label only it jumps to, bound where no
        // code runs either, starts from that depth, not from whatever came before.
        if (info.depth < 0) {
            info.depth = p.depth;
            info.deadDepth = true;
        }
        return;
    }
    // A jump from code that can run replaces a depth that only dead jumps gave.
    if (info.depth < 0 || info.deadDepth) {
        info.depth = p.depth;
        info.deadDepth = false;
    } else if (info.depth != p.depth) {
        throw std::logic_error("stack depth differs at a jump");
    }
}

// Starts a record; the caller appends the payload.
void ActionBuilder::begin(std::uint8_t code, qsizetype payloadSize, int pops, int pushes) {
    // Only records of 0x80 and above have a payload and a length, which finish() writes as 16
    // bits.
    if (code >= 0x80 && payloadSize > 0xFFFF)
        throw CompileError(line_, TextOf(Msg::ActionTooLarge), QString());
    Part& p = section();
    // Underflow is checked only in reachable code; in dead code the depth may go below zero
    // without an error.
    p.depth -= pops;
    if (p.reachable && p.depth < 0)
        throw std::logic_error("stack underflow");
    p.depth += pushes;
    // Any record closes the open Push. pushValue sets openPush again after calling this when it
    // starts a new Push.
    p.openPush = -1;
    p.code.push_back(char(code));
    if (code >= 0x80)
        appendU32(p.code, std::uint32_t(payloadSize));
}

void ActionBuilder::op(std::uint8_t code, int pops, int pushes) {
    begin(code, 0, pops, pushes);
}

void ActionBuilder::record(std::uint8_t code, QByteArrayView payload, int pops, int pushes) {
    begin(code, payload.size(), pops, pushes);
    append(section().code, payload);
}

// Appends a value to the open Push record, or starts one. `written` is the value's size in the
// finished list at the most (a pooled string is smaller).
void ActionBuilder::pushValue(QByteArrayView typed, qsizetype written) {
    Part& p = section();
    // A value joins the open Push only while the written size of that Push still fits in 16 bits;
    // otherwise a new Push starts. For example, an open Push of 7 written bytes that receives an
    // Integer (5 bytes) grows to 12.
    if (p.openPush >= 0 && p.openPushSize + written <= 0xFFFF) {
        // The 32-bit kept length sits right after the Push code byte; it grows by the kept size of
        // the value, not by its written size.
        const std::size_t length = std::size_t(p.openPush) + 1;
        putU32(p.code, length, readU32(p.code, length) + std::uint32_t(typed.size()));
        append(p.code, typed);
        p.openPushSize += written;
        p.depth += 1;
        return;
    }
    // One value that is larger than any record can hold cannot be split, so it is reported against
    // the current line.
    if (written > 0xFFFF)
        throw CompileError(line_, TextOf(Msg::ActionTooLarge), QString());
    // The offset is taken before begin(), which appends the code byte of the new Push.
    const auto at = std::ptrdiff_t(p.code.size());
    begin(op::Push, typed.size(), 0, 1);
    append(p.code, typed);
    p.openPush = at;
    p.openPushSize = written;
}

// Open addressing with linear probing over a power-of-two table (at least 64 slots), so the mask
// replaces a modulo. The table doubles and rehashes every id once it is half full, which keeps
// free slots for probes to stop at. A repeated text only increments its use count; the third
// intern of the same text leaves uses at 3.
int ActionBuilder::intern(QStringView s) {
    if (strings_.size() * 2 >= slots_.size()) {
        std::vector<std::int32_t> grown(std::max<std::size_t>(64, slots_.size() * 2), -1);
        const std::size_t mask = grown.size() - 1;
        for (std::size_t id = 0; id < strings_.size(); ++id) {
            std::size_t slot = qHash(textOf(strings_[id])) & mask;
            while (grown[slot] >= 0)
                slot = (slot + 1) & mask;
            grown[slot] = std::int32_t(id);
        }
        slots_ = std::move(grown);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = qHash(s) & mask;
    while (slots_[slot] >= 0) {
        Text& t = strings_[std::size_t(slots_[slot])];
        if (textOf(t) == s) {
            ++t.uses;
            return slots_[slot];
        }
        slot = (slot + 1) & mask;
    }
    const int id = int(strings_.size());
    // Each text is encoded once at its first intern and appended to texts_; the entry keeps its
    // offset and size in texts_.
    strings_.push_back({texts_.size(), s.size(), encode_(s), 1});
    texts_.append(s);
    slots_[slot] = id;
    return id;
}

void ActionBuilder::pushString(QStringView s) {
    const int id = intern(s);
    char typed[5] = {kTextRef};
    for (int k = 0; k < 4; ++k)
        typed[1 + k] = char((std::uint32_t(id) >> (8 * k)) & 0xFF);
    // The written size passed on is that of an inline string: the type byte, the encoded bytes and
    // a terminating zero.
    pushValue(QByteArrayView(typed, 5), strings_[std::size_t(id)].bytes.size() + 2);
}

void ActionBuilder::pushNumber(double v) {
    char typed[9];
    if (swf4Values_) {
        const auto f = static_cast<float>(v);
        // NaN never equals itself, and a value that does not survive the float round trip (such as
        // 0.1) is pushed as text; 0.5 stays a Float.
        if (std::isnan(v) || double(f) != v) {
            pushString(numberText(v));
            return;
        }
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        typed[0] = char(op::push::Float);
        for (int k = 0; k < 4; ++k)
            typed[1 + k] = char((bits >> (8 * k)) & 0xFF);
        pushValue(QByteArrayView(typed, 5), 5);
        return;
    }
    // Negative zero is excluded because an Integer would lose its sign. For example 3.0 becomes
    // Integer 3, while 3.5 and 2147483648 become Doubles.
    const bool whole = v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
                       v <= std::numeric_limits<std::int32_t>::max() &&
                       !(v == 0 && std::signbit(v));
    if (whole) {
        const auto i = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        typed[0] = char(op::push::Integer);
        for (int k = 0; k < 4; ++k)
            typed[1 + k] = char((i >> (8 * k)) & 0xFF);
        pushValue(QByteArrayView(typed, 5), 5);
        return;
    }
    // The high 32 bits come first, each half little-endian.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    typed[0] = char(op::push::Double);
    for (int k = 4; k < 8; ++k)
        typed[k - 3] = char((bits >> (8 * k)) & 0xFF);
    for (int k = 0; k < 4; ++k)
        typed[5 + k] = char((bits >> (8 * k)) & 0xFF);
    pushValue(QByteArrayView(typed, 9), 9);
}

void ActionBuilder::pushBool(bool v) {
    if (swf4Values_) {
        pushNumber(v ? 1 : 0);
        return;
    }
    const char typed[2] = {char(op::push::Boolean), char(v ? 1 : 0)};
    pushValue(QByteArrayView(typed, 2), 2);
}

void ActionBuilder::pushNull() {
    // A null or a register in SWF 4 mode is a logic_error, not a CompileError: the caller must
    // never ask for it.
    if (swf4Values_)
        throw std::logic_error("null in SWF 4");
    const char typed[1] = {char(op::push::Null)};
    pushValue(QByteArrayView(typed, 1), 1);
}

void ActionBuilder::pushUndefined() {
    if (swf4Values_) {
        pushString(QStringView());
        return;
    }
    const char typed[1] = {char(op::push::Undefined)};
    pushValue(QByteArrayView(typed, 1), 1);
}

void ActionBuilder::pushRegister(std::uint8_t r) {
    if (swf4Values_)
        throw std::logic_error("register in SWF 4");
    const char typed[2] = {char(op::push::Register), char(r)};
    pushValue(QByteArrayView(typed, 2), 2);
}

void ActionBuilder::storeRegister(std::uint8_t r) {
    if (swf4Values_)
        throw std::logic_error("register in SWF 4");
    const char payload[1] = {char(r)};
    // It pops the value and pushes it back, so the value stays on the stack after it is stored.
    record(op::StoreRegister, QByteArrayView(payload, 1), 1, 1);
}

void ActionBuilder::jump(Label target) {
    // The depth is checked before the record, and the jump entry is added in the same order as the
    // Jump records, because finish() takes the entries one by one as it meets Jump and If records.
    noteDepth(target);
    section().jumps.push_back({target.id, line_});
    record(op::Jump, QByteArrayView("\0\0", 2), 0, 0);
    section().reachable = false;
}

void ActionBuilder::branchIf(Label target) {
    Part& p = section();
    // The target sees the stack after the condition is popped, so the depth is lowered only for
    // the check. It is then restored so that record() performs the pop together with its underflow
    // check.
    p.depth -= 1;
    noteDepth(target);
    p.depth += 1;
    p.jumps.push_back({target.id, line_});
    record(op::If, QByteArrayView("\0\0", 2), 1, 0);
}

void ActionBuilder::leave(std::uint8_t code) {
    op(code, 1, 0);
    section().reachable = false;
}

void ActionBuilder::sizedRecord(std::uint8_t code, QByteArrayView payload,
                                std::vector<std::pair<int, std::pair<Label, Label>>> sizes,
                                int pops, int pushes) {
    Part& p = section();
    // Each fixup holds the part offset of its record, taken before record() appends it; one record
    // can take several sizes.
    for (const auto& [offset, range] : sizes)
        p.fixups.push_back({p.code.size(), offset, range.first, range.second, false, line_});
    record(code, payload, pops, pushes);
}

void ActionBuilder::countedRecord(std::uint8_t code, QByteArrayView payload, int offset, Label from,
                                  Label to, int pops) {
    Part& p = section();
    // The count flag makes finish() write a one-byte record count instead of a 16-bit byte size.
    p.fixups.push_back({p.code.size(), offset, from, to, true, line_});
    record(code, payload, pops, 0);
}

// Chooses the strings of the constant pool: those pushed more than once (texts that encode
// alike count as one), the most used first so that they get one-byte indexes, then in order of
// first use; as many as the record holds. Returns the pool index of each string, or -1.
std::vector<int> ActionBuilder::poolIndexes(QByteArray& pool) const {
    std::vector<int> index(strings_.size(), -1);
    if (!constantPool_ || strings_.empty())
        return index;
    // first use in the finished order: the head part, then the rest
    std::vector<std::int64_t> firstUse(strings_.size(), -1);
    std::int64_t seen = 0;
    // The head part comes first in parts_, so the numbering of first uses follows the finished
    // order.
    for (const Part& p : parts_) {
        const char* code = p.code.data();
        for (qsizetype i = 0; i < qsizetype(p.code.size());) {
            const auto c = std::uint8_t(code[i]);
            if (c < 0x80) {
                ++i;
                continue;
            }
            const qsizetype length = readU32(p.code, i + 1);
            const qsizetype payload = i + 5;
            if (c == op::Push) {
                for (qsizetype v = payload; v < payload + length; v += keptValueSize(code, v))
                    if (code[v] == kTextRef) {
                        const std::uint32_t id = readU32(p.code, v + 1);
                        if (firstUse[id] < 0)
                            firstUse[id] = seen++;
                    }
            }
            i = payload + length;
        }
    }
    struct Group {
        QByteArray bytes;
        int uses = 0;
        std::int64_t first = 0;
        int index = -1;
    };
    std::vector<Group> groups;
    std::vector<int> groupOf(strings_.size(), -1);
    QHash<QByteArray, int> byBytes;
    // Ids are grouped by their encoded bytes, so two texts that encode alike share one pool entry
    // and add their uses together.
    for (std::size_t id = 0; id < strings_.size(); ++id) {
        if (firstUse[id] < 0)
            continue;
        auto found = byBytes.constFind(strings_[id].bytes);
        int g = found == byBytes.constEnd() ? -1 : *found;
        if (g < 0) {
            g = int(groups.size());
            byBytes.insert(strings_[id].bytes, g);
            groups.push_back({strings_[id].bytes, 0, firstUse[id]});
        }
        groups[std::size_t(g)].uses += strings_[id].uses;
        groups[std::size_t(g)].first = std::min(groups[std::size_t(g)].first, firstUse[id]);
        groupOf[id] = g;
    }
    // Only groups used more than once are worth an entry; a single use is pushed inline.
    std::vector<int> order;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].uses > 1)
            order.push_back(int(g));
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Group& x = groups[std::size_t(a)];
        const Group& y = groups[std::size_t(b)];
        return x.uses != y.uses ? x.uses > y.uses : x.first < y.first;
    });
    // The first two bytes are reserved for the entry count, which is written after the loop.
    QByteArray payload(2, '\0');
    int count = 0;
    for (const int g : order) {
        Group& group = groups[std::size_t(g)];
        // Entries stop at 0xFFFF or when the payload length would overflow 16 bits. Because of the
        // sort, the strings left out are the least used ones, and they are pushed inline.
        if (count == 0xFFFF || payload.size() + group.bytes.size() + 1 > 0xFFFF)
            break;
        group.index = count++;
        payload += group.bytes;
        payload += '\0';
    }
    // When no string is chosen, no pool record is made and `pool` stays as it was passed in.
    if (count == 0)
        return index;
    putU16(payload, 0, count);
    for (std::size_t id = 0; id < strings_.size(); ++id)
        if (groupOf[id] >= 0)
            index[id] = groups[std::size_t(groupOf[id])].index;
    // The pool record holds the code, a 16-bit length, the count and the zero-terminated strings.
    pool = QByteArray(1, char(op::ConstantPool));
    appendU16(pool, int(payload.size()));
    pool += payload;
    return index;
}

QByteArray ActionBuilder::finish() {
    QByteArray pool;
    const std::vector<int> poolIndex = poolIndexes(pool);
    // The written size of a pushed value: an inline string takes bytes + 2, a pool index under 256
    // takes 2 (Constant8), and a larger index takes 3 (Constant16).
    auto valueSize = [&](const char* code, qsizetype v) -> qsizetype {
        if (code[v] != kTextRef)
            return keptValueSize(code, v);
        const std::uint32_t id = readU32(code + v + 1);
        const int index = poolIndex[id];
        return index < 0 ? strings_[id].bytes.size() + 2 : index < 256 ? 2 : 3;
    };

    // Where each label stands, in bytes and in records, in the finished list.
    int position = 0;
    int records = 0;
    for (const Part& p : parts_) {
        const char* code = p.code.data();
        std::size_t next = 0;
        // Labels at or before a record's offset get the position and record index of that record.
        // The call after the loop places labels bound at the very end of a part.
        auto place = [&](qsizetype offset) {
            for (; next < p.labels.size() && qsizetype(p.labels[next].first) <= offset; ++next) {
                labels_[std::size_t(p.labels[next].second)].position = position;
                labels_[std::size_t(p.labels[next].second)].index = records;
            }
        };
        for (qsizetype i = 0; i < qsizetype(p.code.size());) {
            place(i);
            const auto c = std::uint8_t(code[i]);
            ++records;
            if (c < 0x80) {
                ++position;
                ++i;
                continue;
            }
            const qsizetype length = readU32(p.code, i + 1);
            const qsizetype payload = i + 5;
            qsizetype size = length;
            if (c == op::Push) {
                size = 0;
                for (qsizetype v = payload; v < payload + length; v += keptValueSize(code, v))
                    size += valueSize(code, v);
            }
            // A long record is written as the code byte, a 16-bit length and its written payload.
            position += 3 + int(size);
            i = payload + length;
        }
        place(qsizetype(p.code.size()));
    }
    // A jump or fixup to a label that was never bound is a logic_error, raised here while writing.
    auto placed = [&](int label) -> const LabelInfo& {
        const LabelInfo& info = labels_.at(std::size_t(label));
        if (!info.bound)
            throw std::logic_error("label never bound");
        return info;
    };

    QByteArray out;
    out.reserve(pool.size() + position);
    out += pool;
    // Label positions were counted without the pool, so jump offsets are measured from the end of
    // the pool.
    const qsizetype origin = out.size();
    for (const Part& p : parts_) {
        const char* code = p.code.data();
        std::size_t jump = 0;
        std::size_t fixup = 0;
        for (qsizetype i = 0; i < qsizetype(p.code.size());) {
            const auto c = std::uint8_t(code[i]);
            out.append(char(c));
            if (c < 0x80) {
                ++i;
                continue;
            }
            const qsizetype length = readU32(p.code, i + 1);
            const qsizetype payload = i + 5;
            // Placeholder for the 16-bit length, filled in once the payload is written, since
            // pushed strings change size.
            const qsizetype sizeAt = out.size();
            out.append("\0\0", 2);
            if (c == op::Push) {
                for (qsizetype v = payload; v < payload + length; v += keptValueSize(code, v)) {
                    if (code[v] != kTextRef) {
                        out.append(code + v, keptValueSize(code, v));
                        continue;
                    }
                    const std::uint32_t id = readU32(p.code, v + 1);
                    const int index = poolIndex[id];
                    if (index < 0) {
                        out.append(char(op::push::String));
                        out.append(strings_[id].bytes);
                        out.append('\0');
                    } else if (index < 256) {
                        out.append(char(op::push::Constant8));
                        out.append(char(index));
                    } else {
                        out.append(char(op::push::Constant16));
                        appendU16(out, index);
                    }
                }
            } else if (c == op::Jump || c == op::If) {
                const Jump& j = p.jumps[jump++];
                // The offset is relative to the end of this record. For example, a Jump at
                // position 10 takes bytes 10 to 14, so `from` is 15, and a label at 5 gives -10.
                const int from = int(out.size() - origin) + 2;
                const int offset = placed(j.label).position - from;
                if (offset < -32768 || offset > 32767)
                    throw CompileError(j.line, TextOf(Msg::JumpTooFar), QString());
                // A negative offset is written as its 16-bit two's complement.
                appendU16(out, offset & 0xFFFF);
            } else {
                const qsizetype start = out.size();
                out.append(code + payload, length);
                // Fixups are kept in record order, so those that belong to this record (same part
                // offset) come next.
                for (; fixup < p.fixups.size() && qsizetype(p.fixups[fixup].record) == i; ++fixup) {
                    const Fixup& f = p.fixups[fixup];
                    const LabelInfo& from = placed(f.from.id);
                    const LabelInfo& to = placed(f.to.id);
                    if (f.count) {
                        // The count is the difference of record indexes and must fit in one byte.
                        if (to.index - from.index > 255)
                            throw CompileError(f.line, TextOf(Msg::BlockTooLong), QString());
                        out[start + f.offset] = char(to.index - from.index);
                    } else {
                        const int size = to.position - from.position;
                        if (size > 0xFFFF)
                            throw CompileError(f.line, TextOf(Msg::BlockTooLarge), QString());
                        putU16(out, start + f.offset, size);
                    }
                }
            }
            // The length written is that of the finished payload, not the kept one.
            putU16(out, sizeAt, int(out.size() - sizeAt - 2));
            i = payload + length;
        }
    }
    return out;
}

} // namespace aclib
