#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace aclib {

// A place in the action list that jumps and block sizes refer to.
struct Label {
    int id = -1;
};

// Collects action records and resolves jumps, block sizes and the constant pool when the list is
// finished. It keeps the operand stack depth the records leave, so that the generator can check
// that every statement leaves the stack as it found it and that every jump arrives with the depth
// its label expects. Consecutive pushes share one Push record unless a label lies between them.
//
// Records are kept as they will be written, with two differences resolved by finish(): a pushed
// string is a reference into a table of the texts pushed (so that the constant pool can replace
// it by an index), and jumps wait for the places of their labels.
class ActionBuilder {
public:
    // `encode` turns texts (names, strings) into the bytes the target player reads.
    explicit ActionBuilder(std::function<QByteArray(QStringView)> encode);

    Label newLabel();
    void bind(Label label);

    // The line that records emitted from now on belong to (for size errors).
    void line(int line) { line_ = line; }

    // A one-byte action that pops `pops` values and pushes `pushes`.
    void op(std::uint8_t code, int pops, int pushes);
    // A record with a payload.
    void record(std::uint8_t code, QByteArrayView payload, int pops, int pushes);

    void pushString(QStringView s);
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
    void sizedRecord(std::uint8_t code, QByteArrayView payload,
                     std::vector<std::pair<int, std::pair<Label, Label>>> sizes, int pops,
                     int pushes);
    // A record whose byte at `offset` receives the number of records from `from` to `to`
    // (the skip count of WaitForFrame).
    void countedRecord(std::uint8_t code, QByteArrayView payload, int offset, Label from, Label to,
                       int pops);

    int depth() const { return section().depth; }
    void depth(int d) { section().depth = d; }
    void adjustDepth(int delta) { section().depth += delta; }
    bool reachable() const { return section().reachable; }

    QByteArray encode(QStringView s) const { return encode_(s); }

    // Gather strings pushed more than once into one ConstantPool record at the start, and push
    // them by index (from SWF 6: a function keeps the pool of the list that defined it).
    void useConstantPool(bool on) { constantPool_ = on; }

    // SWF 4 pushes only strings and floats: numbers that a float holds exactly go as floats,
    // others as their text (the player converts it back exactly); true and false are 1 and 0,
    // undefined is the empty string.
    void useSwf4Values(bool on) { swf4Values_ = on; }

    // While on, records go to the head of the list, before all others (hoisted declarations);
    // each part keeps its own stack depth.
    void toHead(bool on) { current_ = on ? 0 : 1; }

    // The finished action records, without an end-of-actions byte.
    QByteArray finish();

private:
    struct Jump {
        int label;
        int line;
    };
    struct Fixup {
        std::size_t record; // offset of the record in its part
        int offset;         // in the payload
        Label from;
        Label to;
        bool count; // records instead of bytes, one byte wide
        int line;
    };
    // The head or the rest of the list. Records: the code, then for codes of 0x80 and above a
    // 32-bit length and the payload.
    struct Part {
        std::vector<char> code;
        std::vector<Jump> jumps;                           // of the Jump and If records, in order
        std::vector<Fixup> fixups;                         // in order of their records
        std::vector<std::pair<std::uint32_t, int>> labels; // (offset, label), in order of offset
        std::ptrdiff_t openPush = -1; // the last record, a Push that the next push may join
        qsizetype openPushSize = 0;   // its payload size once written
        int depth = 0;
        bool reachable = true;
    };
    struct LabelInfo {
        int depth : 30 = -1; // of the stack where the label stands; -1 until known
        bool bound : 1 = false;
        // The depth is that of jumps in unreachable code only: it holds for code after the
        // label until reachable code says otherwise.
        bool deadDepth : 1 = false;
        int position = 0; // once finished: byte offset in the list
        int index = 0;    // once finished: record index in the list
    };
    struct Text {
        qsizetype offset; // in texts_
        qsizetype size;
        QByteArray bytes; // encoded
        int uses = 0;
    };

    Part& section() { return parts_[current_]; }
    const Part& section() const { return parts_[current_]; }
    void begin(std::uint8_t code, qsizetype payloadSize, int pops, int pushes);
    void pushValue(QByteArrayView typed, qsizetype written);
    void noteDepth(Label target);
    int intern(QStringView s);
    QStringView textOf(const Text& t) const { return QStringView(texts_).mid(t.offset, t.size); }
    std::vector<int> poolIndexes(QByteArray& pool) const;

    std::function<QByteArray(QStringView)> encode_;
    Part parts_[2];
    int current_ = 1;
    std::vector<LabelInfo> labels_;
    QString texts_;                   // every pushed text, back to back
    std::vector<Text> strings_;       // by id
    std::vector<std::int32_t> slots_; // open addressing over strings_ by text; -1 empty
    bool constantPool_ = false;
    bool swf4Values_ = false;
    int line_ = 1;
};

} // namespace aclib
