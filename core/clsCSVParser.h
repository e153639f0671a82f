#pragma once

// The parse of the comma-separated text into a packed table, and the background parse that the
// table is read from while it fills. Private to clsCSV.
#include "core/KeptThreads.h"
#include "core/clsCSV.h"

#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>

// A parse on a second thread. The table's room is taken before its first row is published and
// never moves, so the rows published so far can be read while later ones are written.
struct clsCSV::Stream {
    static constexpr std::uint32_t kDone = 0x80000000u;
    // A reader that catches up with the parse sleeps until this many more rows are parsed, not
    // one row at a time, nor so many that it idles while they are parsed.
    static constexpr std::uint32_t kWakeRows = 256;
    // How long a reader watches for a row before it sleeps.
    static constexpr std::chrono::microseconds kWatch{200};

    Packed table;
    std::int32_t cols = 1;
    qsizetype textLength = 0;
    // The text comes in pieces, which the parse waits for, not whole.
    bool inPieces = true;
    std::exception_ptr error;
    // The table's room, set before the first row is published. Readers take the cells from here,
    // on a line of its own: the table's header, which the parse writes at every cell, is not
    // read while it runs.
    alignas(64) Layout room;
    // The second half of the text where it was parsed aside: where its cells and rows end, and
    // the gap before its text in the room. Set before partRow, its first row.
    Packed part;
    Gap gap{0, 0};
    std::atomic<std::uint32_t> partRow{kNoPart};
    // The rows published, with kDone once the parse has ended.
    alignas(64) std::atomic<std::uint32_t> state{0};
    // The row count a sleeping reader waits for; kDone when none sleeps.
    std::atomic<std::uint32_t> wanted{kDone};
    alignas(64) std::atomic<bool> stop{false};
    kept::Job parse;

    ~Stream();
    // Called by the parse as rows end; a table dropped meanwhile ends the parse.
    void publish(size_t rows, bool pausing);
    void end();
    // Waits until row y is published or the parse has ended; the rows published then.
    std::uint32_t waitRow(std::int32_t y);
    void waitEnd();
};

// The parser reads the code page bytes once, in pieces of any size. Quote, separator, carriage
// return and line feed drive a three-state machine (outside, quoted, quote seen); a two-byte
// character is never taken apart, so its trail byte cannot pass for any of them. A quote opens
// quoting anywhere in a cell and is not kept; inside quotes a doubled quote is one quote and any
// line end becomes CR LF. ASCII bytes are copied straight into the packed text, sixteen at a
// time where the processor allows; outside quotes the separators among them are copied too, as
// the packed table keeps them, and every one found in the sixteen ends its cell.
class clsCSV::Parser {
public:
    class Feed;

    // Parses into `table`, publishing each row to `stream` when there is one.
    Parser(Packed& table, std::int32_t quoteCode, std::int32_t separateCode, Stream* stream);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Parses the part of a text that follows the part `first` parses into `table`, its text
    // into first's room from character `at` on.
    Parser(Packed& table, const Parser& first, qsizetype at);

    // Takes the table's room for a text of at most `length` bytes; once, before the first piece.
    void Reserve(qsizetype length);
    // Parses the next piece of the text. The bytes taken: all of them, or, unless `last`, all but
    // a final carriage return or lead byte, which must begin the next piece.
    qsizetype Parse(const std::uint8_t* src, qsizetype n, bool last);
    // Parse of a whole text at once. Where it is large enough, its second half is parsed at the
    // same time on a thread of its own: the rows of the first half are published as they end,
    // those of the second once the first is done. The bytes taken, as Parse gives them.
    qsizetype ParseWhole(const std::uint8_t* src, qsizetype n);
    // After the last piece: ends the last row; the table's widest row and its text's length.
    // The second part of a text (`whole` false) is given no empty row when it has none.
    void Finish(std::int32_t& cols, qsizetype& textLength, bool whole = true);

    // Raised after every record with the total length and the 1-based position of the record's
    // last byte.
    std::function<void(std::int32_t, std::int32_t)> progress;
    std::int32_t total = 0;

private:
    enum class State : std::uint8_t { Outside, Quoted, QuoteSeen };
    enum Kind : std::uint8_t { Plain = 0, High, Lead, Quote, Separator, LineEnd };
    // Rows parsed before the readers are told of them, unless the piece ends first.
    static constexpr size_t kPublishRows = 64;

    // The steps taken every few bytes of the text, kept inside Parse's loop. copyPlain copies
    // the ASCII bytes from src[i] on that are none of the four special ones, or, with EndCells
    // (outside quotes), those and the separators among them, ending a cell at each; the first
    // byte not taken.
    template <bool EndCells>
    [[gnu::always_inline]] inline qsizetype copyPlain(const std::uint8_t* src, qsizetype i,
                                                      qsizetype n);
    [[gnu::always_inline]] inline void put(char16_t c);
    [[gnu::always_inline]] inline void endCell();
    // Whether `cells` more cells and as many characters stay inside the table's limit.
    [[gnu::always_inline]] inline bool roomFor(std::int64_t cells) const;
    void endRow();
    // Hands the rows parsed so far to the readers; `pausing` when the parse is about to wait for
    // more text.
    void publish(bool pausing = false);
    // Takes the room for the ends of the cells and rows of a text of `length` bytes.
    void reserveEnds(qsizetype length);
    qsizetype parse(const std::uint8_t* src, qsizetype n, bool last);
    [[noreturn]] static void tooLarge();
    std::int64_t textSize() const { return textEnd_ - textBegin_; }

    Packed& p_;
    Stream* stream_;
    std::array<Kind, 256> kind_{};
    int quote_;
    int separator_;
    State state_ = State::Outside;
    std::int32_t j_ = 0; // column of the cell being read
    std::int32_t cols_ = 1;
    size_t rowFirstCell_ = 0;
    size_t published_ = 0; // rows handed to the readers
    qsizetype offset_ = 0; // of the piece in the text
    // The text is written through a pointer into its room and given its length at the end. The
    // room holds textRoom characters and 16 spare ones that whole blocks may be stored into.
    char16_t* textBegin_ = nullptr;
    char16_t* textEnd_ = nullptr;
    char16_t* textLimit_ = nullptr;
    // Where the text of this parser's part begins in the room: 0 but for a second part.
    std::uint32_t textStart_ = 0;
    // The rows of the second half, parsed aside and joined to this parser's own, which they
    // follow.
    size_t partRows_ = 0;
    bool joined_ = false;
    kept::Job prepared_; // makes the text's pages ready ahead of the parse
};

// The feed of a background parse: a byte that a piece could not give the parser (a carriage
// return or lead byte at its end) goes before the next piece.
class clsCSV::Parser::Feed final : public clsCSV::TextFeed {
public:
    explicit Feed(Parser& parser) : parser_(parser) {}
    void Length(qsizetype bytes) override;
    void Add(QByteArrayView piece) override;
    // After the source's last piece.
    void End();

private:
    Parser& parser_;
    qsizetype length_ = -1;
    qsizetype given_ = 0;
    std::optional<std::uint8_t> held_;
};
