#include "platform/actionscript/ActionBuilder.h"

#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/NumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace aclib {
namespace {

void putU16(QByteArray& b, int offset, int v) {
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

int recordSize(std::uint8_t code, const QByteArray& payload) {
    return code >= 0x80 ? 3 + int(payload.size()) : 1;
}

} // namespace

ActionBuilder::ActionBuilder(std::function<QByteArray(const QString&)> encode)
    : encode_(std::move(encode)) {}

Label ActionBuilder::newLabel() {
    labels_.push_back({});
    return Label{int(labels_.size()) - 1};
}

void ActionBuilder::bind(Label label) {
    LabelInfo& info = labels_.at(label.id);
    if (info.index >= 0)
        throw std::logic_error("label bound twice");
    info.index = int(records_.size());
    boundAt_ = info.index;
    if (info.depth < 0) {
        info.depth = depth_;
    } else {
        if (reachable_ && info.depth != depth_)
            throw std::logic_error("stack depth differs at a label");
        depth_ = info.depth;
    }
    reachable_ = true;
}

void ActionBuilder::noteDepth(Label target) {
    LabelInfo& info = labels_.at(target.id);
    if (!reachable_)
        return;
    if (info.depth < 0)
        info.depth = depth_;
    else if (info.depth != depth_)
        throw std::logic_error("stack depth differs at a jump");
}

void ActionBuilder::add(Record r, int pops, int pushes) {
    if (r.code >= 0x80 && r.payload.size() > 0xFFFF)
        throw CompileError(line_, QStringLiteral("action too large (a string over 64 KB?)"),
                           QString());
    depth_ -= pops;
    if (reachable_ && depth_ < 0)
        throw std::logic_error("stack underflow");
    depth_ += pushes;
    records_.push_back(std::move(r));
}

void ActionBuilder::op(std::uint8_t code, int pops, int pushes) {
    add(Record{code, {}, line_}, pops, pushes);
}

void ActionBuilder::record(std::uint8_t code, const QByteArray& payload, int pops, int pushes) {
    add(Record{code, payload, line_}, pops, pushes);
}

void ActionBuilder::pushValue(const QByteArray& typed) {
    // Join the previous Push unless a label stands between them.
    if (!records_.empty() && records_.back().code == op::Push && boundAt_ != int(records_.size()) &&
        records_.back().payload.size() + typed.size() <= 0xFFFF) {
        records_.back().payload += typed;
        depth_ += 1;
        return;
    }
    record(op::Push, typed, 0, 1);
}

void ActionBuilder::pushString(const QString& s) {
    QByteArray typed(1, char(op::push::String));
    typed += encode_(s);
    typed += '\0';
    pushValue(typed);
}

void ActionBuilder::pushNumber(double v) {
    QByteArray typed;
    if (swf4Values_) {
        const auto f = static_cast<float>(v);
        if (std::isnan(v) || double(f) != v) {
            pushString(numberText(v));
            return;
        }
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        typed.append(char(op::push::Float));
        for (int k = 0; k < 4; ++k)
            typed.append(char((bits >> (8 * k)) & 0xFF));
        pushValue(typed);
        return;
    }
    const bool whole = v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
                       v <= std::numeric_limits<std::int32_t>::max() &&
                       !(v == 0 && std::signbit(v));
    if (whole) {
        const auto i = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        typed.append(char(op::push::Integer));
        for (int k = 0; k < 4; ++k)
            typed.append(char((i >> (8 * k)) & 0xFF));
    } else {
        // The high 32 bits come first, each half little-endian.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        typed.append(char(op::push::Double));
        for (int k = 4; k < 8; ++k)
            typed.append(char((bits >> (8 * k)) & 0xFF));
        for (int k = 0; k < 4; ++k)
            typed.append(char((bits >> (8 * k)) & 0xFF));
    }
    pushValue(typed);
}

void ActionBuilder::pushBool(bool v) {
    if (swf4Values_) {
        pushNumber(v ? 1 : 0);
        return;
    }
    QByteArray typed(1, char(op::push::Boolean));
    typed.append(char(v ? 1 : 0));
    pushValue(typed);
}

void ActionBuilder::pushNull() {
    if (swf4Values_)
        throw std::logic_error("null in SWF 4");
    pushValue(QByteArray(1, char(op::push::Null)));
}

void ActionBuilder::pushUndefined() {
    if (swf4Values_) {
        pushString(QString());
        return;
    }
    pushValue(QByteArray(1, char(op::push::Undefined)));
}

void ActionBuilder::pushRegister(std::uint8_t r) {
    if (swf4Values_)
        throw std::logic_error("register in SWF 4");
    QByteArray typed(1, char(op::push::Register));
    typed.append(char(r));
    pushValue(typed);
}

void ActionBuilder::storeRegister(std::uint8_t r) {
    if (swf4Values_)
        throw std::logic_error("register in SWF 4");
    record(op::StoreRegister, QByteArray(1, char(r)), 1, 1);
}

void ActionBuilder::jump(Label target) {
    noteDepth(target);
    Record r{op::Jump, QByteArray(2, '\0'), line_};
    r.jumpTo = target.id;
    add(std::move(r), 0, 0);
    reachable_ = false;
}

void ActionBuilder::branchIf(Label target) {
    depth_ -= 1;
    noteDepth(target);
    depth_ += 1;
    Record r{op::If, QByteArray(2, '\0'), line_};
    r.jumpTo = target.id;
    add(std::move(r), 1, 0);
}

void ActionBuilder::leave(std::uint8_t code) {
    op(code, 1, 0);
    reachable_ = false;
}

void ActionBuilder::sizedRecord(std::uint8_t code, const QByteArray& payload,
                                std::vector<std::pair<int, std::pair<Label, Label>>> sizes,
                                int pops, int pushes) {
    Record r{code, payload, line_};
    for (const auto& [offset, range] : sizes)
        r.fixups.push_back({offset, range.first, range.second, false});
    add(std::move(r), pops, pushes);
}

void ActionBuilder::countedRecord(std::uint8_t code, const QByteArray& payload, int offset,
                                  Label from, Label to, int pops) {
    Record r{code, payload, line_};
    r.fixups.push_back({offset, from, to, true});
    add(std::move(r), pops, 0);
}

namespace {

// The byte length of the value at `pos` of a Push payload (its type byte included).
qsizetype pushedValueSize(const QByteArray& payload, qsizetype pos) {
    switch (std::uint8_t(payload[pos])) {
    case op::push::String:
        return payload.indexOf('\0', pos + 1) + 1 - pos;
    case op::push::Float:
    case op::push::Integer:
        return 5;
    case op::push::Double:
        return 9;
    case op::push::Register:
    case op::push::Boolean:
    case op::push::Constant8:
        return 2;
    case op::push::Constant16:
        return 3;
    default:
        return 1; // null, undefined
    }
}

} // namespace

QByteArray ActionBuilder::poolStrings(std::vector<Record>& records) {
    // Count the pushed strings, in order of first use.
    QHash<QByteArray, int> uses;
    std::vector<QByteArray> order;
    for (const Record& r : records) {
        if (r.code != op::Push)
            continue;
        for (qsizetype pos = 0; pos < r.payload.size(); pos += pushedValueSize(r.payload, pos)) {
            if (r.payload[pos] != char(op::push::String))
                continue;
            const QByteArray text = r.payload.mid(pos + 1, pushedValueSize(r.payload, pos) - 2);
            if (uses[text]++ == 0)
                order.push_back(text);
        }
    }
    // Strings used more than once, the most used first so that they get one-byte indexes.
    std::vector<QByteArray> pool;
    for (const QByteArray& text : order)
        if (uses.value(text) > 1)
            pool.push_back(text);
    std::stable_sort(pool.begin(), pool.end(), [&](const QByteArray& a, const QByteArray& b) {
        return uses.value(a) > uses.value(b);
    });
    QByteArray payload(2, '\0');
    QHash<QByteArray, int> index;
    for (const QByteArray& text : pool) {
        if (index.size() == 0xFFFF || payload.size() + text.size() + 1 > 0xFFFF)
            break;
        index.insert(text, int(index.size()));
        payload += text + '\0';
    }
    if (index.isEmpty())
        return {};
    putU16(payload, 0, int(index.size()));
    for (Record& r : records) {
        if (r.code != op::Push)
            continue;
        QByteArray rewritten;
        for (qsizetype pos = 0; pos < r.payload.size();) {
            const qsizetype size = pushedValueSize(r.payload, pos);
            const auto found = r.payload[pos] == char(op::push::String)
                                   ? index.constFind(r.payload.mid(pos + 1, size - 2))
                                   : index.constEnd();
            if (found == index.constEnd()) {
                rewritten += r.payload.mid(pos, size);
            } else if (*found < 256) {
                rewritten += char(op::push::Constant8);
                rewritten += char(*found);
            } else {
                rewritten += char(op::push::Constant16);
                rewritten += char(*found & 0xFF);
                rewritten += char(*found >> 8);
            }
            pos += size;
        }
        r.payload = rewritten;
    }
    QByteArray out(1, char(op::ConstantPool));
    out.append(char(payload.size() & 0xFF));
    out.append(char(payload.size() >> 8));
    return out + payload;
}

QByteArray ActionBuilder::finish() const {
    std::vector<Record> records = records_;
    QByteArray out = constantPool_ ? poolStrings(records) : QByteArray();
    std::vector<int> start(records.size() + 1, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        start[i + 1] = start[i] + recordSize(records[i].code, records[i].payload);
    auto labelIndex = [&](int id) {
        const int index = labels_.at(id).index;
        if (index < 0)
            throw std::logic_error("label never bound");
        return index;
    };
    out.reserve(out.size() + start.back());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        const int next = start[i + 1];
        if (r.jumpTo >= 0) {
            const int offset = start[labelIndex(r.jumpTo)] - next;
            if (offset < -32768 || offset > 32767)
                throw CompileError(r.line, QStringLiteral("jump too far: code block over 32 KB"),
                                   QString());
            putU16(r.payload, 0, offset & 0xFFFF);
        }
        for (const Fixup& f : r.fixups) {
            const int from = labelIndex(f.from.id);
            const int to = labelIndex(f.to.id);
            if (f.count) {
                if (to - from > 255)
                    throw CompileError(
                        r.line, QStringLiteral("block too long: more than 255 actions"), QString());
                r.payload[f.offset] = char(to - from);
            } else {
                const int size = start[to] - start[from];
                if (size > 0xFFFF)
                    throw CompileError(r.line, QStringLiteral("block too large: over 64 KB"),
                                       QString());
                putU16(r.payload, f.offset, size);
            }
        }
        out.append(char(r.code));
        if (r.code >= 0x80) {
            out.append(char(r.payload.size() & 0xFF));
            out.append(char((r.payload.size() >> 8) & 0xFF));
            out.append(r.payload);
        }
    }
    return out;
}

} // namespace aclib
