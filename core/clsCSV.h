#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <vector>

// A table of text cells with a cursor, and its comma-separated text form. Every model object
// saves itself by writing cells at the cursor and loads itself by reading them back in the same
// order; project files are such tables written out in code page 932.
//
// Rows and columns count from 0. A cell that was never written reads as the empty text, inside a
// row, past its end or in a row that does not exist. Every row holds at least one cell.
class clsCSV {
public:
    clsCSV();

    // Cursor column and row; a negative value raises the range error 0x80040001.
    std::int32_t X() const { return x_; }
    void X(std::int32_t value);
    std::int32_t Y() const { return y_; }
    void Y(std::int32_t value);

    // The cell at the cursor; writing it grows the table as SetValue does.
    QString Value() const { return GetValue(x_, y_); }
    void Value(const QString& value) { SetValue(value, x_, y_); }
    // The cell at the cursor without a copy, for conversions; valid until the table changes.
    QStringView ValueView() const;

    // Character codes (code page 932, 0..255) of the quote and the separator.
    std::int32_t QuoteCode() const { return quoteCode_; }
    void QuoteCode(std::int32_t value);
    std::int32_t SeparateCode() const { return separateCode_; }
    void SeparateCode(std::int32_t value);

    std::int32_t Rows() const { return static_cast<std::int32_t>(rows_.size()); }

    // One more than the largest column written since the table was last cleared.
    std::int32_t colS() const { return colS_; }

    // Spare cells added when a row is widened (at least 1). Readers of large files set 128.
    std::int32_t DefColSize() const { return defColSize_; }
    void DefColSize(std::int32_t value);

    // The text of a rectangle of cells; x2 or y2 of -1 stands for the last column or row.
    QString GetSelText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;

    // The whole table as text, and its replacement by the parse of a text.
    QString Text() const { return GetSelText(0, 0, -1, -1); }
    void Text(const QString& text);

    // Writes element i of `cells` into column i of the cursor row; the cursor stays.
    void Clip(const QStringList& cells);

    // Writes one cell; -1 stands for the cursor's column or row. False, with nothing written, for
    // a negative position.
    bool SetValue(const QString& value, std::int32_t x, std::int32_t y);
    // The cell at x, y (-1: the cursor's); the empty text outside the table.
    QString GetValue(std::int32_t x, std::int32_t y) const;

    void Clear();
    void InsertRows(std::int32_t y, std::int32_t count);
    void DeleteRows(std::int32_t y, std::int32_t count);
    void DeleteColumns(std::int32_t x, std::int32_t count);

    // The first row from y downward (upward when `backward`) whose cell in column x matches the
    // wildcard pattern (see vb::Like); -1 when none does.
    std::int32_t SeekColumn(const QString& pattern, std::int32_t x, std::int32_t y,
                            bool backward) const;

    // Sum and average of the numeric cells of a rectangle; number of cells matching a pattern.
    double Sum(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    double Ave(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    std::int32_t Count(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       const QString& pattern) const;

    // Writes the table as a code page 932 text file, creating missing folders. The file is
    // replaced only once the new one is completely written; every failure raises.
    bool SaveToFile(const QString& fileName) const;

    // Replaces the table by the parse of a code page 932 text file. False, with the table
    // unchanged, when there is no such file; an empty file raises the subscript error 9.
    bool LoadFromFile(const QString& fileName);

    void Up();
    void Down();
    void Right();
    void Left();
    void CrLf();
    void SetPosition(std::int32_t x, std::int32_t y);
    void MovePosition(std::int32_t stepX, std::int32_t stepY);

    // Raised by the parser after every record (total length, 1-based position of the record's
    // last character, both in bytes of the code page text) and once at the end with both equal
    // to the length.
    std::function<void(std::int32_t total, std::int32_t position)> ParseProgress;

private:
    struct Rect {
        std::int32_t x1, y1, x2, y2;
    };
    // A row's cells. Spare cells from widening count in the width but are not stored: cells
    // past the stored ones read as the empty text. A parsed row keeps its cells packed, end to
    // end in one text, until the first change; a written row keeps one text per cell.
    class Row {
    public:
        Row() = default;
        Row(QString packed, std::vector<std::int32_t> ends, std::int64_t width);

        std::int64_t size() const { return width_; }
        QStringView view(std::int64_t x) const;
        QString value(std::int64_t x) const;
        void widen(std::int64_t width) { width_ = std::max(width_, width); }
        // Stores a cell inside the width.
        void set(std::int64_t x, QString&& value);
        // Removes the cells [from, to) inside the width; a row keeps at least one cell.
        void erase(std::int64_t from, std::int64_t to);

    private:
        void unpack();

        std::vector<QString> cells_;
        QString packed_;
        std::vector<std::int32_t> ends_; // where each packed cell ends in packed_
        bool isPacked_ = false;
        std::int64_t width_ = 1;
    };

    Rect normalise(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    void store(QString&& value, std::int32_t x, std::int32_t y);
    template <typename Sink>
    void writeRows(Sink& sink, const Rect& r) const;
    // Replaces the table by the parse of code page 932 text.
    void ParseBytes(QByteArrayView data);

    std::vector<Row> rows_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t quoteCode_ = 34;
    std::int32_t separateCode_ = 44;
    std::int32_t defColSize_ = 1;
    std::int32_t colS_ = 1;
};
