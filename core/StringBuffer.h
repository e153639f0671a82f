#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A growable string builder: long texts (a project file, a trace log) are built by writing into
// storage that grows in steps of at least the initial capacity, never by copying the whole text
// on every append.
class StringBuffer {
public:
    StringBuffer() { Init(128); }

    // Empties the builder and sets the growth step (128 when 0 or less).
    void Init(std::int32_t lInitialCapacity);

    void Append(QStringView sAddStr);

    QString Text() const { return buffer_.left(length_); }
    // The storage becomes the text itself; length and capacity become its length.
    void Text(const QString& sNewText);

    // Storage released: length and capacity 0. The growth step stays.
    void Clear();

    QString ToString() const { return Text(); }

    // The text in code page 932, with one NUL appended first when blNullChar is true.
    QByteArray c_str(bool blNullChar) const;

    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Length() const { return length_; }

    // Part of the text from the 1-based nStart: nLen characters, fewer at the end of the text;
    // nLen 0 takes the rest. A start below 1 or a negative count raises 0x80040010.
    QString SubString(std::int32_t nStart, std::int32_t nLen) const;

    // The written characters, valid until the next change.
    QStringView View() const { return QStringView(buffer_).left(length_); }

private:
    QString buffer_; // characters beyond length_ are NUL
    std::int32_t length_ = 0;
    std::int32_t initialCapacity_ = 128;
    std::int32_t capacity_ = 0;
};
