#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QFile;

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
    QString Value() const { return ValueView().toString(); }
    void Value(const QString& value) { SetValue(value, x_, y_); }
    void Value(QStringView value) { store(value, x_, y_); }
    // The cell at the cursor without a copy, for conversions; valid until the table changes.
    QStringView ValueView() const {
        return y_ == cache_.y ? cache_.view.cell(x_) : valueViewOfRow();
    }
    // Texts of cells laid in order as a parsed table holds them, one separator between each and
    // the next, for comparing many short cells at once.
    class CellRun {
    public:
        explicit CellRun(std::span<const QString> texts);
        std::size_t size() const { return ends_.size(); }
        QStringView cell(std::size_t i) const;

    private:
        friend class clsCSV;
        QString text_;
        std::vector<std::uint32_t> ends_; // where each text ends in text_; the next begins 1 on
    };
    // True when the cells from the cursor rightwards hold exactly these texts.
    bool CellsEqual(const CellRun& texts) const;
    bool CellsEqual(std::span<const QString> texts) const { return CellsEqual(CellRun(texts)); }
    // Writes the texts from the cursor rightwards, as Value and Right would one by one, and
    // leaves the cursor on the last of them.
    void PutCells(const CellRun& texts);

    // Character codes (code page 932, 0..255) of the quote and the separator.
    std::int32_t QuoteCode() const { return quoteCode_; }
    void QuoteCode(std::int32_t value);
    std::int32_t SeparateCode() const { return separateCode_; }
    void SeparateCode(std::int32_t value);

    std::int32_t Rows() const {
        if (stream_)
            settle();
        return static_cast<std::int32_t>(isPacked_ ? packed_.rowEnds.size() : rows_.size());
    }

    // One more than the largest column written since the table was last cleared.
    std::int32_t colS() const {
        if (stream_)
            settle();
        return colS_;
    }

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

    // Replaces the table by the parse of code page 932 text, as LoadFromFile does with a file's
    // bytes. A text whose table would take more than kMaxTableBytes raises the out-of-memory
    // error 7 and leaves the table cleared; so does LoadFromFile, and Text with such a text.
    void LoadFromBytes(QByteArrayView bytes);
    static constexpr std::int64_t kMaxTableBytes = std::int64_t{256} << 20;

    // LoadFromBytes of the text a source hands over, both run on a second thread: the table fills
    // from the top while the caller reads it, and the source may hand its text over in pieces as
    // it makes them. Reading a cell of a row not parsed yet waits for that row; Rows, colS and
    // every change wait for the whole parse. An error raised by the source or by the parse is
    // raised by the read that waits past the rows parsed, leaving the table cleared. ParseProgress
    // is not raised.
    class TextFeed {
    public:
        // The most bytes the text will have; once, before the first piece (0 when not given).
        virtual void Length(qsizetype bytes) = 0;
        // The next piece of the text; more than Length in all raises the subscript error 9.
        virtual void Add(QByteArrayView piece) = 0;

    protected:
        ~TextFeed() = default;
    };
    void LoadInBackground(std::function<void(TextFeed&)> source);
    // The same with the whole text at once.
    void LoadInBackground(std::function<QByteArray()> source);
    // LoadFromFile so. False, with the table unchanged, when there is no such file.
    bool LoadFromFileInBackground(const QString& fileName);
    // A file's bytes as a background parse takes them: where the system maps the file, else read
    // whole. Opening raises what LoadFromFile raises.
    class FileText {
    public:
        explicit FileText(const QString& fileName);
        ~FileText();
        FileText(const FileText&) = delete;
        FileText& operator=(const FileText&) = delete;
        QByteArrayView Bytes() const { return bytes_; }

    private:
        std::unique_ptr<QFile> file_;
        QByteArray read_;
        QByteArrayView bytes_;
    };
    // LoadInBackground of a file's whole text, held until the parse has ended.
    void LoadInBackground(std::shared_ptr<const FileText> file);
    // Waits for a background parse to end and raises its error, as Rows would, but leaves the
    // parsed table as it lies, without fitting its room: for a reader that drops the table next.
    void CheckParse() const;
    // The bytes from which a background parse of a text handed over whole parses the second half
    // of it at the same time, on a thread of its own (2 MiB: below, reading a project takes
    // longer than parsing it whole, and the second thread would only cost its start). Tests
    // lower it to take that way with short texts.
    static qsizetype SplitFrom();
    static void SplitFrom(qsizetype bytes);

    // The text that SaveToFile writes: every row with all its cells, in code page 932.
    QByteArray FileBytes() const;
    // The same text in place of what `bytes` held, written into its room where it is large enough.
    void FileBytes(QByteArray& bytes) const;

    // For a writer that hands a large table on in pieces while it fills it from the top: when the
    // cursor's row does not exist yet, the rows above it as a table of their own, which they
    // leave without a copy; this table then holds no row until the next write, and the cursor
    // moves up by as many rows. FileBytes of the pieces so taken, followed by FileBytes at the
    // end, are the bytes FileBytes of the whole table would give. Otherwise nothing, with nothing
    // changed. The rows to come are written into the room of `spare`, a table taken so before
    // and done with, which is left empty; without one, into fresh room.
    std::optional<clsCSV> TakeRowsAbove(clsCSV* spare = nullptr);

    void Up();
    // Moving past the last row or column raises the range error, as X and Y do.
    void Down() { y_ < kLastIndex ? void(++y_) : Y(-1); }
    void Right() { x_ < kLastIndex ? void(++x_) : X(-1); }
    void Left();
    void CrLf() {
        x_ = 0;
        Down();
    }
    void SetPosition(std::int32_t x, std::int32_t y);
    void MovePosition(std::int32_t stepX, std::int32_t stepY);

    // Raised by the parser after every record (total length, 1-based position of the record's
    // last character, both in bytes of the code page text) and once at the end with both equal
    // to the length.
    std::function<void(std::int32_t total, std::int32_t position)> ParseProgress;

private:
    static constexpr std::int32_t kLastIndex = std::numeric_limits<std::int32_t>::max();
    struct Rect {
        std::int32_t x1, y1, x2, y2;
    };
    // One row as its cells are read: the first `stored` cells lie in order in `text`, cell x
    // ending at ends[x], the first beginning at `begin` and each other `gap` characters after the
    // end of the one before it; the cells after them up to `width` are spare cells, which read as
    // the empty text.
    struct RowView {
        const QChar* text;
        const std::uint32_t* ends;
        std::uint32_t begin;
        std::int64_t stored;
        std::int64_t width;
        std::uint32_t gap;
        QStringView cell(std::int64_t x) const {
            if (x >= stored)
                return {};
            const std::uint32_t start = x == 0 ? begin : ends[x - 1] + gap;
            return QStringView(text + start, static_cast<qsizetype>(ends[x] - start));
        }
    };
    // The cursor's row while the table is packed, so that reading along a row asks the table for
    // nothing but the cell. Dropped by every change of where the cells lie; a copy of the table
    // starts without one.
    struct RowCache {
        RowCache() = default;
        RowCache(const RowCache&) {}
        RowCache& operator=(const RowCache&) {
            y = -1;
            return *this;
        }
        std::int32_t y = -1;
        RowView view{};
    };
    // A row of a table that has been changed other than at its end: its stored cells end to end
    // in one text, where each ends, and its width. Writing a cell at the end of a row appends.
    class Row {
    public:
        Row() = default;
        Row(QString text, std::vector<std::uint32_t> ends, std::int64_t width);

        std::int64_t size() const { return width_; }
        RowView view() const;
        void widen(std::int64_t width) { width_ = std::max(width_, width); }
        // Stores a cell inside the width.
        void set(std::int64_t x, QStringView value);
        // Removes the cells [from, to) inside the width; a row keeps at least one cell.
        void erase(std::int64_t from, std::int64_t to);

    private:
        QString text_;
        std::vector<std::uint32_t> ends_;
        std::int64_t width_ = 1;
    };
    // Where the cells or rows of a packed table end. A small room is the heap's; a large one is a
    // mapping of its own, in whole huge pages from its start, which grows and is fitted where it
    // lies or is moved by the system, never copied: a copy would write all of it again into fresh
    // pages, each taking a fault.
    class Ends {
    public:
        Ends() = default;
        Ends(const Ends& other);
        Ends(Ends&& other) noexcept { swap(other); }
        Ends& operator=(Ends other) noexcept {
            swap(other);
            return *this;
        }
        ~Ends();
        void swap(Ends& other) noexcept {
            std::swap(p_, other.p_);
            std::swap(size_, other.size_);
            std::swap(capacity_, other.capacity_);
            std::swap(mapped_, other.mapped_);
        }

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        std::size_t capacity() const { return capacity_; }
        std::uint32_t* data() { return p_; }
        const std::uint32_t* data() const { return p_; }
        const std::uint32_t* begin() const { return p_; }
        const std::uint32_t* end() const { return p_ + size_; }
        std::uint32_t& operator[](std::size_t i) { return p_[i]; }
        std::uint32_t operator[](std::size_t i) const { return p_[i]; }
        std::uint32_t& back() { return p_[size_ - 1]; }
        std::uint32_t back() const { return p_[size_ - 1]; }
        void push_back(std::uint32_t end) {
            if (size_ == capacity_) [[unlikely]]
                reserve(std::max<std::size_t>({size_ + 1, capacity_ * 2, 64}));
            p_[size_++] = end;
        }
        void pop_back() { --size_; }
        void clear() { size_ = 0; }
        void reserve(std::size_t n);
        void shrink_to_fit();

    private:
        void resizeRoom(std::size_t n, bool fit = false);
        std::uint32_t* p_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
        std::size_t mapped_ = 0; // bytes of the mapping; 0 for a room of the heap
    };
    // What a parse leaves until the table is first changed: the stored cells of all rows in one
    // text, where each cell ends in it, and where each row's cells end among them. Inside a row
    // one character (the separator, as the file had it) lies between a cell and the next; a
    // row's first cell begins where the last cell before it ends. The parse so keeps most of the
    // file's text as it came. Beside the text that is four bytes a cell and four a row (a row
    // whose one cell is empty stores none), so no line of a file costs much more than its own
    // bytes.
    // A writer that fills the table row by row keeps it packed too: it appends to the last row
    // or starts a new one. The rows' widths are then held, not derived from the parse.
    struct Packed {
        QString text;
        Ends cellEnds;
        Ends rowEnds;
        // DefColSize during the parse, which gave the rows their widths.
        std::int32_t colSize = 1;
        std::vector<std::int64_t> widths; // once written to: the width of every row
    };

    static constexpr std::uint32_t kNoPart = std::numeric_limits<std::uint32_t>::max();
    // Where a packed table's cells lie: its text, where each cell ends, where each row's cells
    // end, the parse's DefColSize and the rows' held widths (none before the table is written to).
    // A background parse may take the second half of a large text aside. The rows from partRow
    // on are then that half's: where their cells end is in partCellEnds, where their rows end in
    // partRowEnds (counted from the half's first cell), and their text goes on in the same room
    // from partBegin. The halves are joined when the table is settled.
    struct Layout {
        const QChar* text = nullptr;
        const std::uint32_t* cellEnds = nullptr;
        const std::uint32_t* rowEnds = nullptr;
        std::int32_t colSize = 1;
        const std::int64_t* widths = nullptr;
        std::uint32_t partRow = kNoPart;
        std::uint32_t partBegin = 0;
        const std::uint32_t* partCellEnds = nullptr;
        const std::uint32_t* partRowEnds = nullptr;
    };
    // The characters [from, to) of a parsed text that no cell holds: between its halves.
    struct Gap {
        std::uint32_t from;
        std::uint32_t to;
    };

    class Parser; // core/clsCSVParser.h
    struct Stream;
    struct Stopped {};

    // LoadInBackground of a text that comes in pieces, or whole.
    void loadInBackground(std::function<void(TextFeed&)> source, bool inPieces);
    // The parsed table's text keeps its room until this gives it `textLength`.
    static void finishParse(Packed& p, qsizetype textLength);
    // Appends the second half of a parse to its first, closing the gap between their texts;
    // `textLength` counts the gap before and not after.
    static void joinPart(Packed& p, qsizetype& textLength, const Packed& part, Gap gap);
    // The cells of the table being parsed, else of the packed one.
    Layout layout() const;
    // Whether row y exists, waiting for it while a background parse runs.
    bool hasRow(std::int32_t y) const;
    // Waits for the background parse to end and takes its table (raising its error).
    void settle() const;

    Rect normalise(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    RowView row(std::int32_t y) const;
    // ValueView of a row not in the cache, which it then holds when the table is packed.
    QStringView valueViewOfRow() const;
    // Asks for the rows after the cached one to be brought into the processor's cache.
    void readAhead() const;
    // Row y for writing, created (with the rows before it) when it does not exist.
    Row& editRow(std::int32_t y);
    void unpack();
    // Stores a cell of the last row, or of a row after it, in the packed table.
    void storeAtEnd(QStringView value, std::int32_t x, std::int32_t y);
    void store(QStringView value, std::int32_t x, std::int32_t y);
    template <typename Sink>
    void writeRows(Sink& sink, const Rect& r) const;
    template <typename Sink>
    static bool writePlainRow(Sink& sink, const RowView& row, std::int64_t last, QChar quote,
                              QChar separator);

    // A table is packed from Clear or a parse until a change other than a write at its end,
    // then held as rows_.
    bool isPacked_ = true;
    Packed packed_;
    std::vector<Row> rows_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t quoteCode_ = 34;
    std::int32_t separateCode_ = 44;
    std::int32_t defColSize_ = 1;
    std::int32_t colS_ = 1;
    // A background parse until the table is settled; shared by copies of the table.
    std::shared_ptr<Stream> stream_;
    // The rows of the background parse known to be published, so that reading a cell of one of
    // them asks the parse nothing.
    mutable std::uint32_t streamRows_ = 0;
    mutable RowCache cache_;
};
