#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace aclib {

// A place in the action list that jumps and block sizes refer to.
struct Label {
    int id = -1;
};

// Collects action records and resolves jumps and block sizes when the list is finished. It keeps
// the operand stack depth the records leave, so that the generator can check that every
// statement leaves the stack as it found it and that every jump arrives with the depth its label
// expects. Consecutive pushes share one Push record unless a label lies between them.
class ActionBuilder {
public:
    // `encode` turns texts (names, strings) into the bytes the target player reads.
    explicit ActionBuilder(std::function<QByteArray(const QString&)> encode);

    Label newLabel();
    void bind(Label label);

    // The line that records emitted from now on belong to (for size errors).
    void line(int line) { line_ = line; }

    // A one-byte action that pops `pops` values and pushes `pushes`.
    void op(std::uint8_t code, int pops, int pushes);
    // A record with a payload.
    void record(std::uint8_t code, const QByteArray& payload, int pops, int pushes);

    void pushString(const QString& s);
    void pushNumber(double v);
    void pushBool(bool v);
    void pushNull();
    void pushUndefined();
    void pushRegister(std::uint8_t r);
    void storeRegister(std::uint8_t r);

    void jump(Label target);
    void branchIf(Label target); // pops the condition, jumps when it is true
    // Return and Throw: pops one value; what follows is reached only through a label.
    void leave(std::uint8_t code);

    // A record whose 16-bit field at `offset` of `payload` receives the byte size of the code
    // from label `from` to label `to` (function bodies, with and try blocks).
    void sizedRecord(std::uint8_t code, const QByteArray& payload,
                     std::vector<std::pair<int, std::pair<Label, Label>>> sizes, int pops,
                     int pushes);
    // A record whose byte at `offset` receives the number of records from `from` to `to`
    // (the skip count of WaitForFrame).
    void countedRecord(std::uint8_t code, const QByteArray& payload, int offset, Label from,
                       Label to, int pops);

    int depth() const { return depth_; }
    void depth(int d) { depth_ = d; }
    void adjustDepth(int delta) { depth_ += delta; }
    bool reachable() const { return reachable_; }

    QByteArray encode(const QString& s) const { return encode_(s); }

    // Gather strings pushed more than once into one ConstantPool record at the start, and push
    // them by index (from SWF 6: a function keeps the pool of the list that defined it).
    void useConstantPool(bool on) { constantPool_ = on; }

    // SWF 4 pushes only strings and floats: numbers that a float holds exactly go as floats,
    // others as their text (the player converts it back exactly); true and false are 1 and 0,
    // undefined is the empty string.
    void useSwf4Values(bool on) { swf4Values_ = on; }

    // The finished action records, without an end-of-actions byte.
    QByteArray finish() const;

private:
    struct Fixup {
        int offset;
        Label from;
        Label to;
        bool count; // records instead of bytes, one byte wide
    };
    struct Record {
        Record(std::uint8_t c, QByteArray p, int l) : code(c), payload(std::move(p)), line(l) {}
        std::uint8_t code;
        QByteArray payload;
        int line;
        int jumpTo = -1; // label id for Jump and If
        std::vector<Fixup> fixups;
    };
    struct LabelInfo {
        int index = -1; // record the label stands before
        int depth = -1;
    };

    void add(Record r, int pops, int pushes);
    static QByteArray poolStrings(std::vector<Record>& records);
    void pushValue(const QByteArray& typed);
    void noteDepth(Label target);

    std::function<QByteArray(const QString&)> encode_;
    std::vector<Record> records_;
    std::vector<LabelInfo> labels_;
    int boundAt_ = -1; // records_.size() when a label was last bound
    int depth_ = 0;
    bool reachable_ = true;
    bool constantPool_ = false;
    bool swf4Values_ = false;
    int line_ = 1;
};

} // namespace aclib
