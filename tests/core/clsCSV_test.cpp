#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HeapBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <vector>

namespace {

using Table = std::vector<QStringList>;

// The cells of every row up to colS - 1.
Table cellsOf(const clsCSV& csv) {
    Table table;
    for (int y = 0; y < csv.Rows(); ++y) {
        QStringList row;
        for (int x = 0; x < csv.colS(); ++x)
            row << csv.GetValue(x, y);
        table.push_back(row);
    }
    return table;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(clsCSV, NewTable) {
    clsCSV csv;
    EXPECT_EQ(csv.Rows(), 1);
    EXPECT_EQ(csv.colS(), 1);
    EXPECT_EQ(csv.Value(), QString());
    EXPECT_EQ(csv.Text(), QStringLiteral("\r\n"));
    EXPECT_EQ(csv.QuoteCode(), 34);
    EXPECT_EQ(csv.SeparateCode(), 44);
    EXPECT_EQ(csv.DefColSize(), 1);
}

TEST(clsCSV, SetValueGrowsRowsAndColumns) {
    clsCSV csv;
    EXPECT_TRUE(csv.SetValue(QStringLiteral("x"), 3, 2));
    EXPECT_EQ(csv.Rows(), 3);
    EXPECT_EQ(csv.colS(), 4);
    EXPECT_EQ(csv.Text(), QStringLiteral("\r\n\r\n,,,x\r\n"));
    EXPECT_EQ(csv.GetValue(3, 2), QStringLiteral("x"));
    EXPECT_EQ(csv.GetValue(9, 9), QString());
    EXPECT_EQ(csv.GetValue(-2, 0), QString());
    // Reading never creates anything.
    EXPECT_EQ(csv.Rows(), 3);

    EXPECT_FALSE(csv.SetValue(QStringLiteral("y"), -2, 0));
    EXPECT_FALSE(csv.SetValue(QStringLiteral("y"), 0, -5));
    EXPECT_EQ(csv.colS(), 4);

    // -1 stands for the cursor.
    csv.SetPosition(1, 0);
    EXPECT_TRUE(csv.SetValue(QStringLiteral("c"), -1, -1));
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("c"));
    EXPECT_EQ(csv.GetValue(-1, -1), QStringLiteral("c"));
}

TEST(clsCSV, SpareCellsOfWideRows) {
    TempDir dir;
    clsCSV csv;
    csv.DefColSize(128);
    csv.SetValue(QStringLiteral("a"), 0, 0);
    csv.SetValue(QStringLiteral("b"), 1, 1);
    EXPECT_EQ(csv.colS(), 2);
    // Row 0 already had its cell 0; row 1 was created by writing column 1 and widened to 129.
    EXPECT_EQ(csv.Text(), QStringLiteral("a\r\n,b\r\n"));
    ASSERT_TRUE(csv.SaveToFile(dir.file(QStringLiteral("wide.csv"))));
    const QByteArray saved = ReadFileBytes(dir.file(QStringLiteral("wide.csv")));
    EXPECT_EQ(saved, QByteArray("a\r\n,b") + QByteArray(127, ',') + "\r\n");
}

TEST(clsCSV, EncodesCells) {
    const struct {
        const char16_t* cell;
        const char16_t* text;
    } cases[] = {
        {u"a\"b", u"\"a\"\"b\"\r\n"},   {u"a,b", u"\"a,b\"\r\n"}, {u"a\r\nb", u"\"a\r\nb\"\r\n"},
        {u"a\nb", u"\"a\nb\"\r\n"},     {u" x ", u" x \r\n"},     {u"\"", u"\"\"\"\"\r\n"},
        {u"a\",b", u"\"a\"\",b\"\r\n"}, {u"表示", u"表示\r\n"},
    };
    // Alone, and between long cells, where a row's text is checked many characters at a time.
    const QString pad(70, u'p');
    for (const auto& c : cases) {
        const QString cell = QString::fromUtf16(c.cell);
        const QString text = QString::fromUtf16(c.text);
        clsCSV csv;
        csv.Value(cell);
        EXPECT_EQ(csv.Text(), text) << cell.toStdString();
        clsCSV padded;
        padded.Clip({pad, cell, pad});
        EXPECT_EQ(padded.Text(), pad + u',' + text.chopped(2) + u',' + pad + QStringLiteral("\r\n"))
            << cell.toStdString();
        EXPECT_EQ(padded.FileBytes(), vb::cp932::Encode(padded.Text())) << cell.toStdString();
    }
    clsCSV many;
    many.Clip(QStringList(40, QStringLiteral("ab")));
    EXPECT_EQ(many.Text(),
              QStringList(40, QStringLiteral("ab")).join(u',') + QStringLiteral("\r\n"));
    clsCSV csv;
    csv.Clip({QStringLiteral("a"), QString(), QStringLiteral("c")});
    EXPECT_EQ(csv.Text(), QStringLiteral("a,,c\r\n"));
    EXPECT_EQ(csv.X(), 0);
}

TEST(clsCSV, ParsesText) {
    const struct {
        const char* name;
        const char16_t* text;
        Table cells;
    } cases[] = {
        {"quoted separator", u"a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"doubled quote", u"\"a\"\"b\"", {{"a\"b"}}},
        {"quote opens in mid cell", u"ab\"c,d\r\ne", {{"abc,d\r\ne"}}},
        {"quote then text", u"\"ab\"c", {{"ab\"c"}}},
        {"no line end", u"a,b", {{"a", "b"}}},
        {"lone CR and LF", u"a\rb\nc\r\n", {{"a"}, {"b"}, {"c"}}},
        {"trailing separator", u"a,\r\n", {{"a", ""}}},
        {"trailing separator at end", u"a,", {{"a"}}},
        {"empty line", u"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"LF CR is two line ends", u"a\n\rb", {{"a"}, {""}, {"b"}}},
        {"line ends inside quotes", u"\"a\rb\nc\r\nd\"", {{"a\r\nb\r\nc\r\nd"}}},
        {"empty text", u"", {{""}}},
        {"only a line end", u"\r\n", {{""}}},
        {"quoted empty cells", u"\"\",\"\"\r\n", {{"", ""}}},
        {"ends inside quotes", u"a,\"b,c", {{"a", "b,c"}}},
        {"quote seen then line end", u"\"a\"\r\nb", {{"a"}, {"b"}}},
        {"blanks kept", u" a , b ", {{" a ", " b "}}},
        {"japanese", u"表,\"ソ\"\r\n", {{"表", "ソ"}}},
    };
    for (const auto& c : cases) {
        clsCSV csv;
        csv.SetPosition(3, 3);
        csv.Text(QString::fromUtf16(c.text));
        Table expected = c.cells;
        EXPECT_EQ(cellsOf(csv), expected) << c.name;
        EXPECT_EQ(csv.X(), 0) << c.name;
        EXPECT_EQ(csv.Y(), 0) << c.name;
    }
}

TEST(clsCSV, ParseProgressReportsEveryRecord) {
    clsCSV csv;
    std::vector<std::pair<int, int>> calls;
    csv.ParseProgress = [&](std::int32_t total, std::int32_t pos) {
        calls.push_back({total, pos});
    };
    csv.Text(QStringLiteral("ab\r\nc\nd"));
    const std::vector<std::pair<int, int>> expected = {{7, 4}, {7, 6}, {7, 7}};
    EXPECT_EQ(calls, expected);
}

TEST(clsCSV, OtherQuoteAndSeparator) {
    // The command line is split with a space as separator.
    clsCSV csv;
    csv.SeparateCode(32);
    csv.Text(QStringLiteral("quillo \"/home/me/my project.jxv\" -x"));
    EXPECT_EQ(csv.GetValue(0, 0), QStringLiteral("quillo"));
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("/home/me/my project.jxv"));
    EXPECT_EQ(csv.GetValue(2, 0), QStringLiteral("-x"));

    clsCSV tabbed;
    tabbed.SeparateCode(9);
    tabbed.QuoteCode(39);
    tabbed.Clip({QStringLiteral("it's"), QStringLiteral("a,b")});
    EXPECT_EQ(tabbed.Text(), QStringLiteral("'it''s'\ta,b\r\n"));

    // A table read with one separator and written with another quotes what now needs it.
    clsCSV switched;
    switched.Text(QStringLiteral("a\tb,c\r\ne,f\r\n"));
    switched.SeparateCode(9);
    EXPECT_EQ(switched.Text(), QStringLiteral("\"a\tb\"\tc\r\ne\tf\r\n"));
}

TEST(clsCSV, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    clsCSV csv;
    csv.Text(QStringLiteral("caf\u00E9,表"));
    EXPECT_EQ(csv.GetValue(0, 0), QStringLiteral("caf?"));
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("表"));
}

TEST(clsCSV, RangeErrors) {
    clsCSV csv;
    csv.SetPosition(2, 3);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"X", [&] { csv.X(-1); }},
        {"Y", [&] { csv.Y(-1); }},
        {"QuoteCode low", [&] { csv.QuoteCode(-1); }},
        {"QuoteCode high", [&] { csv.QuoteCode(256); }},
        {"SeparateCode", [&] { csv.SeparateCode(300); }},
        {"DefColSize", [&] { csv.DefColSize(0); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << " raised nothing";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040001u)) << c.name;
            EXPECT_EQ(e.source(), QStringLiteral("clsCSV")) << c.name;
            EXPECT_EQ(e.description(), QStringLiteral("範囲外の値が入力されました")) << c.name;
        }
    }
    EXPECT_EQ(csv.X(), 2);
    EXPECT_EQ(csv.Y(), 3);
    EXPECT_EQ(csv.QuoteCode(), 34);
    EXPECT_EQ(csv.DefColSize(), 1);

    // A bad row is refused after the column was already taken.
    EXPECT_NE(errorOf([&] { csv.SetPosition(5, -1); }), 0);
    EXPECT_EQ(csv.X(), 5);
    EXPECT_EQ(csv.Y(), 3);
}

TEST(clsCSV, CursorMoves) {
    clsCSV csv;
    csv.Up();
    csv.Left();
    EXPECT_EQ(csv.X(), 0);
    EXPECT_EQ(csv.Y(), 0);
    csv.Right();
    csv.Right();
    csv.Down();
    EXPECT_EQ(csv.X(), 2);
    EXPECT_EQ(csv.Y(), 1);
    EXPECT_EQ(csv.Rows(), 1); // moving never creates rows
    csv.CrLf();
    EXPECT_EQ(csv.X(), 0);
    EXPECT_EQ(csv.Y(), 2);
    csv.MovePosition(5, -10);
    EXPECT_EQ(csv.X(), 5);
    EXPECT_EQ(csv.Y(), 0);
    csv.MovePosition(2147483647, 1);
    EXPECT_EQ(csv.X(), 2147483647);
}

TEST(clsCSV, CursorDisciplineOfWritersAndReaders) {
    // Two objects share a row; the owner ends it.
    clsCSV out;
    out.Value(QStringLiteral("1"));
    out.Right();
    out.Value(QStringLiteral("True"));
    out.Right();
    out.Value(QStringLiteral("名前"));
    out.CrLf();
    out.Value(QStringLiteral("2"));
    out.CrLf();
    EXPECT_EQ(out.Text(), QStringLiteral("1,True,名前\r\n2\r\n"));

    clsCSV in;
    in.Text(out.Text());
    EXPECT_EQ(in.Value(), QStringLiteral("1"));
    in.Right();
    EXPECT_EQ(in.Value(), QStringLiteral("True"));
    in.CrLf();
    EXPECT_EQ(in.Value(), QStringLiteral("2"));
}

TEST(clsCSV, InsertAndDeleteRows) {
    auto fourRows = [] {
        clsCSV csv;
        csv.Text(QStringLiteral("r0\r\nr1\r\nr2\r\nr3\r\n"));
        return csv;
    };
    {
        clsCSV csv = fourRows();
        csv.Y(2);
        csv.InsertRows(2, 1);
        EXPECT_EQ(cellsOf(csv), (Table{{"r0"}, {"r1"}, {""}, {"r2"}, {"r3"}}));
        EXPECT_EQ(csv.Y(), 3);
        csv.InsertRows(5, 1); // one past the last row
        csv.InsertRows(-1, 1);
        csv.InsertRows(0, 0);
        EXPECT_EQ(csv.Rows(), 5);
    }
    {
        clsCSV csv = fourRows();
        csv.SetPosition(1, 3);
        csv.DeleteRows(0, 10);
        EXPECT_EQ(csv.Rows(), 1);
        EXPECT_EQ(csv.colS(), 1);
        EXPECT_EQ(csv.X(), 0);
        EXPECT_EQ(csv.Y(), 0);
    }
    {
        clsCSV csv = fourRows();
        csv.SetValue(QStringLiteral("w"), 4, 0);
        csv.SetPosition(2, 3);
        csv.DeleteRows(2, 10);
        EXPECT_EQ(csv.Rows(), 2);
        EXPECT_EQ(csv.Y(), 1);
        EXPECT_EQ(csv.X(), 2);
        EXPECT_EQ(csv.colS(), 5);
        csv.DeleteRows(2, 1); // past the last row
        csv.DeleteRows(0, 0);
        EXPECT_EQ(csv.Rows(), 2);
    }
}

TEST(clsCSV, DeleteColumns) {
    clsCSV csv;
    csv.Text(QStringLiteral("a,b,c,d\r\nx\r\n1,2,3\r\n"));
    csv.SetPosition(3, 0);
    csv.DeleteColumns(1, 2);
    EXPECT_EQ(cellsOf(csv), (Table{{"a", "d"}, {"x", ""}, {"1", ""}}));
    EXPECT_EQ(csv.colS(), 2);
    EXPECT_EQ(csv.X(), 1);

    csv.DeleteColumns(1, 5); // reaches colS: colS becomes 1
    EXPECT_EQ(csv.colS(), 1);
    EXPECT_EQ(cellsOf(csv), (Table{{"a"}, {"x"}, {"1"}}));

    csv.DeleteColumns(3, 1); // at or past colS: nothing
    EXPECT_EQ(csv.Rows(), 3);
    csv.DeleteColumns(0, 1); // from 0 covering colS: cleared
    EXPECT_EQ(csv.Rows(), 1);
    EXPECT_EQ(csv.Text(), QStringLiteral("\r\n"));
}

TEST(clsCSV, SeekSumAverageAndCount) {
    clsCSV csv;
    csv.Text(QStringLiteral("id,name\r\n1,Layer1\r\n2,Sound\r\n3\r\n4,Layer2\r\nx,Snd\r\n"));
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("Layer#"), 1, 0, false), 1);
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("Layer#"), 1, 2, false), 4);
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("Layer#"), 1, 5, true), 4);
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("Sound"), 1, 5, true), 2); // passes rows 5, 4, 3
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("*"), 1, 3, false), 4);    // row 3 is too short
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("none"), 1, 0, false), -1);
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("*"), 2, 0, false), -1);
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("*"), 0, 6, false), -1);

    EXPECT_DOUBLE_EQ(csv.Sum(0, 0, 0, -1), 10.0);
    EXPECT_DOUBLE_EQ(csv.Ave(0, 0, 0, -1), 2.5);
    EXPECT_DOUBLE_EQ(csv.Ave(1, 0, 1, -1), 0.0);
    EXPECT_DOUBLE_EQ(csv.Sum(0, -1, 0, 2), 3.0); // reversed and negative corners
    EXPECT_EQ(csv.Count(0, 0, -1, -1, QStringLiteral("Layer*")), 2);
    // With an empty pattern the missing cell of the short row 3 counts too.
    EXPECT_EQ(csv.Count(0, 0, -1, -1, QString()), 1);
}

TEST(clsCSV, GetSelTextOfARectangle) {
    clsCSV csv;
    csv.Text(QStringLiteral("a,b,c\r\nd\r\ne,f,g\r\n"));
    EXPECT_EQ(csv.GetSelText(1, 0, 2, 2), QStringLiteral("b,c\r\n\r\nf,g\r\n"));
    EXPECT_EQ(csv.GetSelText(2, 2, 1, 0), QStringLiteral("b,c\r\n\r\nf,g\r\n"));
    EXPECT_EQ(csv.GetSelText(-3, 1, 9, 1), QStringLiteral("d\r\n"));
    EXPECT_EQ(csv.GetSelText(0, 2, -1, -1), QStringLiteral("e,f,g\r\n"));
}

TEST(clsCSV, WriterAndParserAgreeOnRandomTables) {
    std::mt19937 rng(20261212);
    const std::vector<QString> pieces = {
        QStringLiteral("a"),    QStringLiteral("\""),  QStringLiteral(","),
        QStringLiteral("\r\n"), QStringLiteral(" "),   QStringLiteral("表"),
        QStringLiteral("ｱ"),    QStringLiteral("ソ"),  QStringLiteral("\u2015"),
        QStringLiteral("\\"),   QStringLiteral("x y"), QStringLiteral("12.5"),
        QStringLiteral("\r"),   QStringLiteral("\n"),  QStringLiteral("\"\""),
    };
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        clsCSV csv;
        const int rows = 1 + static_cast<int>(rng() % 6);
        for (int y = 0; y < rows; ++y) {
            const int cols = 1 + static_cast<int>(rng() % 5);
            for (int x = 0; x < cols; ++x) {
                QString cell;
                const int n = static_cast<int>(rng() % 4);
                for (int i = 0; i < n; ++i)
                    cell += pieces[rng() % pieces.size()];
                csv.SetValue(cell, x, y);
            }
        }
        // A lone CR or LF comes back as the pair.
        Table expected = cellsOf(csv);
        for (auto& row : expected)
            for (auto& cell : row) {
                cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                cell.replace(u'\r', u'\n');
                cell.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            }

        clsCSV parsed;
        parsed.Text(csv.Text());
        ASSERT_EQ(cellsOf(parsed).size(), expected.size()) << round;
        // A row whose trailing cells are empty parses shorter: compare cell by cell.
        for (int y = 0; y < csv.Rows(); ++y)
            for (int x = 0; x < csv.colS(); ++x)
                ASSERT_EQ(parsed.GetValue(x, y), expected[y][x]) << round << " " << x << "," << y;

        const QString path = dir.file(QStringLiteral("round.csv"));
        ASSERT_TRUE(csv.SaveToFile(path));
        clsCSV loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path));
        clsCSV streamed;
        ASSERT_TRUE(streamed.LoadFromFileInBackground(path));
        for (int y = 0; y < csv.Rows(); ++y)
            for (int x = 0; x < csv.colS(); ++x) {
                ASSERT_EQ(loaded.GetValue(x, y), expected[y][x]) << round << " " << x << "," << y;
                ASSERT_EQ(streamed.GetValue(x, y), expected[y][x]) << round << " " << x << "," << y;
            }
        EXPECT_EQ(streamed.Rows(), loaded.Rows());
        EXPECT_EQ(streamed.colS(), loaded.colS());
    }
}

// Rows of many short cells, as project files hold them, are read cell by cell wherever their
// separators fall in the text, next to quoted and two-byte cells and with line ends of every
// kind; the parsed table then takes writes at its end, and compares runs of cells, as the table
// written cell by cell does.
TEST(clsCSV, ShortCellsAreReadWhereverTheyFallInTheText) {
    std::mt19937 rng(20261213);
    const QString cells[] = {QString(),
                             QStringLiteral("0"),
                             QStringLiteral("12"),
                             QStringLiteral("True"),
                             QStringLiteral("-3.5"),
                             QStringLiteral("表"),
                             QStringLiteral("a\"b"),
                             QStringLiteral("x,y"),
                             QStringLiteral("ｱｲ"),
                             QStringLiteral("a cell of twenty-four")};
    const QByteArray lineEnds[] = {"\r\n", "\n", "\r"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        clsCSV written;
        const int rows = 1 + static_cast<int>(rng() % 8);
        for (int y = 0; y < rows; ++y) {
            const int cols = 1 + static_cast<int>(rng() % 60);
            for (int x = 0; x < cols; ++x)
                written.SetValue(cells[rng() % 5 == 0 ? rng() % std::size(cells) : rng() % 3], x,
                                 y);
        }
        // Any line end ends a row; a text may end after a separator or without a line end.
        QByteArray text = written.FileBytes();
        text.replace("\r\n", lineEnds[round % 3]);
        if (round % 4 == 1)
            text.chop(lineEnds[round % 3].size());
        else if (round % 4 == 2)
            text.append(',');

        clsCSV whole;
        whole.LoadFromBytes(text);
        clsCSV pieces;
        const auto size = static_cast<qsizetype>(1 + rng() % 40);
        pieces.LoadInBackground([&text, size](clsCSV::TextFeed& feed) {
            feed.Length(text.size());
            for (qsizetype at = 0; at < text.size(); at += size)
                feed.Add(QByteArrayView(text).sliced(at, std::min(size, text.size() - at)));
        });
        for (clsCSV* parsed : {&whole, &pieces}) {
            for (int y = 0; y < written.Rows(); ++y) {
                parsed->SetPosition(0, y);
                for (int x = 0; x < written.colS(); ++x) {
                    ASSERT_EQ(parsed->ValueView(), written.GetValue(x, y)) << x << "," << y;
                    parsed->Right();
                }
                const int from = static_cast<int>(rng() % static_cast<unsigned>(written.colS()));
                QStringList run;
                for (int x = from; x < written.colS(); ++x)
                    run << written.GetValue(x, y);
                parsed->X(from);
                EXPECT_TRUE(parsed->CellsEqual(std::vector<QString>(run.begin(), run.end())));
                run.back() += u'!';
                EXPECT_FALSE(parsed->CellsEqual(std::vector<QString>(run.begin(), run.end())));
            }
            // Writes at the end: a cell of the last row written again, one past its end, and a
            // new row.
            clsCSV expected = written;
            for (clsCSV* table : {parsed, &expected}) {
                table->SetValue(QStringLiteral("again"), 0, written.Rows() - 1);
                table->SetValue(QStringLiteral("past"), written.colS() + 2, written.Rows() - 1);
                table->SetValue(QStringLiteral("new"), 1, written.Rows());
            }
            EXPECT_EQ(cellsOf(*parsed), cellsOf(expected));
        }
    }
}

// A table parsed on a second thread is read from the top while later rows are still parsed:
// the cursor's reads wait for their row, and the whole table is what a parse gives.
TEST(clsCSV, TableParsedInTheBackgroundIsReadWhileItFills) {
    constexpr int kRows = 50000;
    QByteArray text;
    for (int y = 0; y < kRows; ++y)
        text += QByteArray::number(y) + ",\"表" + QByteArray::number(y % 7) + "\",\r\n";
    const QByteArray encoded = vb::cp932::Encode(QString::fromUtf8(text));
    clsCSV parsed;
    parsed.DefColSize(128);
    parsed.LoadFromBytes(encoded);

    clsCSV csv;
    csv.DefColSize(128);
    csv.LoadInBackground([encoded] { return encoded; });
    for (int y = 0; y < kRows; ++y) {
        ASSERT_EQ(csv.ValueView(), QString::number(y));
        csv.Right();
        ASSERT_TRUE(csv.CellsEqual(std::vector<QString>{QStringLiteral("表%1").arg(y % 7)}));
        csv.CrLf();
    }
    clsCSV copy = csv;
    EXPECT_EQ(csv.Rows(), kRows);
    EXPECT_EQ(csv.colS(), parsed.colS());
    EXPECT_TRUE(csv.FileBytes() == parsed.FileBytes());
    EXPECT_TRUE(copy.FileBytes() == parsed.FileBytes());
    csv.SetValue(QStringLiteral("x"), 3, kRows - 1); // a settled table takes changes
    EXPECT_EQ(csv.GetValue(3, kRows - 1), QStringLiteral("x"));

    // A table dropped, or loaded again, while its parse runs.
    for (int i = 0; i < 3; ++i) {
        clsCSV dropped;
        dropped.LoadInBackground([encoded] { return encoded; });
        if (i == 1) {
            EXPECT_EQ(dropped.GetValue(0, 0), QStringLiteral("0"));
        } else if (i == 2) {
            dropped.Text(QStringLiteral("a\r\n"));
            EXPECT_EQ(dropped.Rows(), 1);
        }
    }
}

// The rows parsed so far reach a reader while the parse waits for more text, however few they
// are.
TEST(clsCSV, RowsParsedSoFarReachAReaderWhileTheParseWaits) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    clsCSV csv;
    csv.LoadInBackground([released](clsCSV::TextFeed& feed) {
        feed.Length(8);
        feed.Add("a,b\n");
        released.wait(); // the rest of the text is slow to come
        feed.Add("c,d\n");
    });
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("b"));
    release.set_value();
    EXPECT_EQ(csv.GetValue(1, 1), QStringLiteral("d"));
    EXPECT_EQ(csv.Rows(), 2);
}

// A text handed to the background parse in pieces of any size, cut between CR and LF, between
// lead and trail byte and between doubled quotes, parses as the whole text does.
TEST(clsCSV, TextHandedOverInPiecesParsesAsTheWholeText) {
    const QByteArray line =
        vb::cp932::Encode(u"1,表,\"a\"\"b\",\"x\r\ny\",ﾃｷｽﾄ\r\n\n\"\n\",\r,\"q\"\"\"\r\n");
    const QByteArray text = line.repeated(40) + QByteArray("\x95\x5C,\"\x83");
    clsCSV whole;
    whole.LoadFromBytes(text);
    for (const qsizetype size : {1, 2, 3, 5, 16, 17, 64}) {
        SCOPED_TRACE(size);
        clsCSV csv;
        csv.LoadInBackground([&text, size](clsCSV::TextFeed& feed) {
            feed.Length(text.size() + 7); // a length is the most there may be
            for (qsizetype at = 0; at < text.size(); at += size)
                feed.Add(QByteArrayView(text).sliced(at, std::min(size, text.size() - at)));
        });
        EXPECT_EQ(cellsOf(csv), cellsOf(whole));
        EXPECT_EQ(csv.Rows(), whole.Rows());
        EXPECT_EQ(csv.colS(), whole.colS());
    }

    clsCSV over;
    over.LoadInBackground([](clsCSV::TextFeed& feed) {
        feed.Length(3);
        feed.Add("a,b");
        feed.Add("\r\n");
    });
    EXPECT_EQ(errorOf([&] { over.Rows(); }), vb::err::SubscriptOutOfRange);
}

// A large text handed over whole is parsed in two halves at once, the second from the first line
// feed past the middle. Whatever lies around the middle (a line feed inside quotes, empty rows,
// LF CR, a lead byte, a second half without cells, a text ending after a separator or without a
// line end), the table reads while it fills as the parse on this thread gives it, and is that
// table once settled.
TEST(clsCSV, LargeTextParsedInHalvesReadsAsOneParse) {
    // Texts of some thousand rows are split here, so that many pieces of rows reach the reader.
    struct SplitFrom {
        qsizetype was = clsCSV::SplitFrom();
        SplitFrom() { clsCSV::SplitFrom(16 << 10); }
        ~SplitFrom() { clsCSV::SplitFrom(was); }
    } splitFrom;
    // `bytes` (at least 2) bytes of rows of a few cells, or of empty rows.
    const auto rows = [](qsizetype bytes, bool empty) {
        if (empty)
            return QByteArray("\r\n").repeated(bytes / 2) + QByteArray(bytes % 2, '\n');
        const QByteArray row("abc,de,f\r\n");
        QByteArray text = row.repeated(bytes / row.size() - 1);
        return text + QByteArray(bytes - text.size() - 2, 'g') + "\r\n";
    };
    struct Case {
        const char* name;
        QByteArray middle;
        QByteArray end;
        bool emptyAfter;
    };
    const Case cases[] = {
        {"rows", "p,q\r\nr\r\n", "", false},
        {"line feeds inside quotes", "\"one\ntwo\r\nthree\n\",x\r\n", "", false},
        {"LF CR", "a\n\rb\n\r\n", "", false},
        {"lead byte before a line feed", "\x82\n\x82\xa0,c\r\n", "", false},
        {"empty rows", "\r\n\r\n,\r\n\n", "", false},
        {"second half of empty rows", "v,w\r\n", "", true},
        {"text ending after a separator", "s,t\r\n", "u,", false},
        {"text ending without a line end", "s,t\r\n", "u", false},
    };
    constexpr qsizetype kBefore = 10000; // both halves together past the size that is split
    for (const Case& c : cases) {
        for (qsizetype shift = 0; shift <= c.middle.size() + 2; ++shift) {
            SCOPED_TRACE(testing::Message() << c.name << ", middle at " << shift - 1);
            // The middle of the text falls `shift` - 1 bytes into c.middle.
            const qsizetype half = kBefore + shift - 1;
            const QByteArray text =
                rows(kBefore, false) + c.middle +
                rows(2 * half - kBefore - c.middle.size() - c.end.size(), c.emptyAfter) + c.end;
            clsCSV parsed;
            parsed.LoadFromBytes(text);
            clsCSV csv;
            csv.LoadInBackground([text] { return text; });
            for (int y = 0; y < parsed.Rows(); ++y) {
                parsed.SetPosition(0, y);
                csv.SetPosition(0, y);
                for (int x = 0; x < parsed.colS(); ++x) {
                    if (csv.ValueView() != parsed.ValueView())
                        FAIL() << "cell " << x << "," << y << ": "
                               << csv.Value().left(40).toStdString() << " against "
                               << parsed.Value().left(40).toStdString();
                    csv.Right();
                    parsed.Right();
                }
            }
            EXPECT_EQ(csv.Rows(), parsed.Rows());
            EXPECT_EQ(csv.colS(), parsed.colS());
            EXPECT_TRUE(csv.FileBytes() == parsed.FileBytes());
        }
    }
}

// What a background load raises reaches the read that waits for it, and leaves the table empty.
TEST(clsCSV, BackgroundLoadErrorsReachTheReader) {
    TempDir dir;
    clsCSV csv;
    csv.Text(QStringLiteral("keep,me\r\n"));
    EXPECT_FALSE(csv.LoadFromFileInBackground(dir.file(QStringLiteral("missing.jxv"))));
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("me"));

    writeFile(dir.file(QStringLiteral("empty.jxv")), QByteArray());
    struct Case {
        const char* name;
        std::function<void()> start;
        std::int32_t error;
    };
    const Case cases[] = {
        {"an empty file",
         [&] { ASSERT_TRUE(csv.LoadFromFileInBackground(dir.file(QStringLiteral("empty.jxv")))); },
         vb::err::SubscriptOutOfRange},
        {"a table past the limit",
         [&] {
             csv.LoadInBackground([] {
                 return QByteArray("a,b\r\n") + QByteArray(clsCSV::kMaxTableBytes / 2, 'a');
             });
         },
         vb::err::OutOfMemory},
        {"the source raising",
         [&] {
             csv.LoadInBackground([]() -> QByteArray {
                 vb::raise(vb::err::PathFileAccess, QStringLiteral("test"));
             });
         },
         vb::err::PathFileAccess},
    };
    // Reading past the rows parsed raises the error, and so does CheckParse.
    for (const Case& c : cases)
        for (const bool check : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (check ? ", CheckParse" : ", GetValue"));
            c.start();
            EXPECT_EQ(errorOf([&] {
                          if (check)
                              csv.CheckParse();
                          else
                              csv.GetValue(0, 5);
                      }),
                      c.error);
            EXPECT_EQ(csv.Rows(), 1);
            EXPECT_EQ(csv.Value(), QString());
        }
    // A whole parse passes CheckParse and reads as parsed.
    csv.LoadInBackground([] { return QByteArray("a,b\r\nc\r\n"); });
    csv.CheckParse();
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("b"));
    EXPECT_EQ(csv.GetValue(0, 1), QStringLiteral("c"));
    EXPECT_EQ(csv.Rows(), 2);
}

TEST(clsCSV, SavesAndLoadsInTheCodePage) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("new/folders/p.jxv"));
    clsCSV csv;
    csv.Clip({QStringLiteral("表"), QStringLiteral("ﾃｷｽﾄ"), QStringLiteral("a\"b")});
    ASSERT_TRUE(csv.SaveToFile(path)); // creates the missing folders
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\x95\x5C,\xC3\xB7\xBD\xC4,\"a\"\"b\"\r\n"));

    clsCSV loaded;
    loaded.SetPosition(4, 4);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetValue(0, 0), QStringLiteral("表"));
    EXPECT_EQ(loaded.GetValue(1, 0), QStringLiteral("ﾃｷｽﾄ"));
    EXPECT_EQ(loaded.GetValue(2, 0), QStringLiteral("a\"b"));
    EXPECT_EQ(loaded.X(), 0);
    EXPECT_EQ(loaded.Y(), 0);
}

TEST(clsCSV, TrailByte5CIsNotASeparatorOrEscape) {
    // 0x5C inside 表 and ソ must not be mistaken for anything.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("t.csv"));
    writeFile(path, QByteArray("\x95\x5C,\x83\x5C\r\n\x83\x5C\x81\x5C\r\n"));
    clsCSV csv;
    ASSERT_TRUE(csv.LoadFromFile(path));
    EXPECT_EQ(csv.GetValue(0, 0), QStringLiteral("表"));
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("ソ"));
    EXPECT_EQ(csv.GetValue(0, 1), QStringLiteral("ソ\u2015"));
}

TEST(clsCSV, LoadingMissingOrEmptyFiles) {
    TempDir dir;
    clsCSV csv;
    csv.Text(QStringLiteral("keep,me\r\n"));
    csv.SetPosition(1, 0);
    EXPECT_FALSE(csv.LoadFromFile(dir.file(QStringLiteral("missing.jxv"))));
    EXPECT_FALSE(csv.LoadFromFile(dir.path())); // a folder is not a file
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("me"));
    EXPECT_EQ(csv.X(), 1);

    writeFile(dir.file(QStringLiteral("empty.jxv")), QByteArray());
    EXPECT_EQ(errorOf([&] { csv.LoadFromFile(dir.file(QStringLiteral("empty.jxv"))); }),
              vb::err::SubscriptOutOfRange);
    EXPECT_EQ(csv.GetValue(1, 0), QStringLiteral("me"));

    // A name beginning with "." is an ordinary file.
    writeFile(dir.file(QStringLiteral(".dotted.jxv")), "a\r\n");
    ASSERT_TRUE(csv.LoadFromFile(dir.file(QStringLiteral(".dotted.jxv"))));
    EXPECT_EQ(csv.GetValue(0, 0), QStringLiteral("a"));
}

// The file system refuses the bytes past a limit while the new table is written: early for a
// large table, and for a small one only in its last bytes, which wait in a buffer until the file
// is flushed. Either way the save fails with the reason and the file's name, and the old file
// stays as it was.
TEST(clsCSV, FailedWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        qsizetype cellLength;
        rlim_t limit; // bytes the file may hold
    };
    const Case cases[] = {
        {"large table, refused past 4 KiB", 100000, 4096},
        {"small table, refused in its last byte", 200, 201},
        {"small table, refused from the first byte", 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("keep.jxv"));
        writeFile(path, "old\r\n");
        clsCSV csv;
        csv.Value(QString(c.cellLength, u'x')); // the file holds the cell and CR LF
        vb::VbError error(0, QString(), QString());
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.active());
            error = raisedBy([&] { csv.SaveToFile(path); });
        }
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.description().contains(path)) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << error.description().toStdString();
        EXPECT_EQ(ReadFileBytes(path), QByteArray("old\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("keep.jxv")});
    }
}

TEST(clsCSV, SaveFailuresAreRaised) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("keep.jxv"));
    writeFile(path, "old\r\n");
    clsCSV csv;
    csv.Value(QStringLiteral("new"));

    // A folder in the way of the file.
    const QString blocked = dir.file(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_NE(errorOf([&] { csv.SaveToFile(blocked); }), 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // A file in the way of a folder.
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(path + QStringLiteral("/inner.jxv")); }),
              vb::err::PathNotFound);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old\r\n"));

    // A successful save replaces the file.
    ASSERT_TRUE(csv.SaveToFile(path));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("new\r\n"));
}

TEST(clsCSV, TwoByteCharactersAreNeverSplitBySeparatorCodes) {
    // The full-width minus is 81 7C in the code page: its trail byte is the code of "|".
    clsCSV csv;
    csv.SeparateCode(0x7C);
    csv.Text(QStringLiteral("a|\uFF0D|b\uFF0D"));
    EXPECT_EQ(cellsOf(csv), (Table{{"a", "\uFF0D", "b\uFF0D"}}));
    csv.Clip({QStringLiteral("x|y"), QStringLiteral("\uFF0D")});
    EXPECT_EQ(csv.Text(), QStringLiteral("\"x|y\"|\uFF0D|b\uFF0D\r\n"));
}

TEST(clsCSV, EditingAParsedTable) {
    clsCSV csv;
    csv.Text(QStringLiteral("a,b,c\r\nd,e\r\n"));
    EXPECT_TRUE(csv.SetValue(QStringLiteral("B"), 1, 0));
    EXPECT_TRUE(csv.SetValue(QStringLiteral("f"), 4, 1));
    EXPECT_EQ(csv.Text(), QStringLiteral("a,B,c\r\nd,e,,,f\r\n"));
    csv.InsertRows(1, 1);
    csv.SetValue(QStringLiteral("new"), 0, 1);
    EXPECT_EQ(cellsOf(csv),
              (Table{{"a", "B", "c", "", ""}, {"new", "", "", "", ""}, {"d", "e", "", "", "f"}}));
}

// Every line of a text costs the table a few bytes beside its own, whatever its shape: a text of
// line ends, of empty cells or of short rows takes no more than a small multiple of its size.
TEST(clsCSV, ParsedTableTakesASmallMultipleOfItsText) {
    struct Case {
        const char* name;
        QByteArray line;
    };
    const Case cases[] = {
        {"empty lines", "\r\n"},
        {"bare line feeds", "\n"},
        {"one-character rows", "a\r\n"},
        {"rows of two empty cells", ",\n"},
        {"rows of empty cells", QByteArray(100, ',') + "\r\n"},
        {"short rows", "12,3\r\n"},
        {"quoted line feeds", "\"\n\n\n\n\n\n\n\n\"\n"},
        {"project rows", "1,2,12,8,True,False,\x83\x8C\x83\x43\x83\x84\x81\x5B,-1,0.5\r\n"},
    };
    constexpr qsizetype kTextSize = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = c.line.repeated(kTextSize / c.line.size());
        const std::int64_t before = HeapBytesInUse();
        clsCSV csv;
        csv.DefColSize(128);
        csv.LoadFromBytes(text);
        const std::int64_t used = HeapBytesInUse() - before;
        EXPECT_LE(used, 8 * text.size()) << used << " bytes for " << text.size();
        // Every line is one row and reads as the line alone does.
        const qsizetype lines = text.size() / c.line.size();
        ASSERT_EQ(csv.Rows(), lines);
        clsCSV one;
        one.DefColSize(128);
        one.LoadFromBytes(c.line);
        EXPECT_EQ(csv.colS(), one.colS());
        for (const std::int32_t y : {std::int32_t{0}, static_cast<std::int32_t>(lines - 1)})
            for (std::int32_t x = 0; x <= one.colS(); ++x)
                EXPECT_EQ(csv.GetValue(x, y), one.GetValue(x, 0)) << x << ", " << y;
    }
}

// A text whose table would pass the limit is refused before it is stored, and the table is left
// cleared.
TEST(clsCSV, TextPastTheTableLimitIsRefused) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Each character of a cell takes two bytes, each cell end and row four.
    const Case cases[] = {
        {"one long cell", QByteArray(clsCSV::kMaxTableBytes / 2, 'a')},
        {"quoted line feeds", '"' + QByteArray(clsCSV::kMaxTableBytes / 4, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsCSV csv;
        csv.Text(QStringLiteral("keep,me\r\n"));
        EXPECT_EQ(errorOf([&] { csv.LoadFromBytes(c.text); }), vb::err::OutOfMemory);
        EXPECT_EQ(csv.Rows(), 1);
        EXPECT_EQ(csv.colS(), 1);
        EXPECT_EQ(csv.Value(), QString());
    }
}

// Cells written in any order, overwritten longer, shorter or empty, and columns and rows
// inserted and deleted, on a parsed table and on a written one: the table always holds what a
// plain grid of cells holds.
TEST(clsCSV, EditsInAnyOrderKeepEveryOtherCell) {
    // The plain grid: each row as wide as the table made it, spare cells included.
    struct Grid {
        std::vector<QStringList> rows{QStringList{QString()}};
        std::int32_t colS = 1;
        std::int32_t defColSize = 1;

        void set(const QString& value, std::int32_t x, std::int32_t y) {
            if (y >= static_cast<std::int32_t>(rows.size()))
                rows.resize(static_cast<size_t>(y) + 1, QStringList{QString()});
            QStringList& row = rows[static_cast<size_t>(y)];
            while (x >= row.size())
                row.resize(x + defColSize);
            row[x] = value;
            colS = std::max(colS, x + 1);
        }
        void deleteColumns(std::int32_t x, std::int32_t count) {
            if (x >= colS)
                return;
            if (x == 0 && count >= colS) {
                *this = Grid{{QStringList{QString()}}, 1, defColSize};
                return;
            }
            for (QStringList& row : rows) {
                if (x >= row.size())
                    continue;
                row.remove(x, std::min<qsizetype>(count, row.size() - x));
                if (row.isEmpty())
                    row = QStringList{QString()};
            }
            colS = x + count >= colS ? x : colS - count;
        }
        QByteArray fileBytes() const {
            QString text;
            for (const QStringList& row : rows) {
                QStringList cells = row;
                for (QString& cell : cells)
                    if (cell.contains(u'"'))
                        cell = u'"' +
                               QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                               u'"';
                    else if (cell.contains(u','))
                        cell = u'"' + cell + u'"';
                text += cells.join(u',') + QStringLiteral("\r\n");
            }
            return vb::cp932::Encode(text);
        }
    };

    std::mt19937 rng(7031);
    const QString values[] = {QString(), QStringLiteral("a"), QStringLiteral("表ソ"),
                              QStringLiteral("a longer cell"), QStringLiteral("x,\"y\"")};
    for (int round = 0; round < 300; ++round) {
        clsCSV csv;
        Grid grid;
        grid.defColSize = 1 + static_cast<std::int32_t>(rng() % 3);
        if (round % 2 == 0) {
            // Start from a parse, which packs the table.
            csv.DefColSize(grid.defColSize);
            csv.Text(QStringLiteral("a,b,c\r\n\r\nd,\"e,f\",\r\ng\r\n"));
            grid.rows.clear();
            grid.set(QStringLiteral("a"), 0, 0);
            grid.set(QStringLiteral("b"), 1, 0);
            grid.set(QStringLiteral("c"), 2, 0);
            grid.set(QString(), 0, 1);
            grid.set(QStringLiteral("d"), 0, 2);
            grid.set(QStringLiteral("e,f"), 1, 2);
            grid.set(QString(), 2, 2);
            grid.set(QStringLiteral("g"), 0, 3);
        }
        csv.DefColSize(grid.defColSize);
        for (int step = 0; step < 12; ++step) {
            const auto x = static_cast<std::int32_t>(rng() % 7);
            const auto y = static_cast<std::int32_t>(rng() % 6);
            const auto count = 1 + static_cast<std::int32_t>(rng() % 3);
            switch (rng() % 8) {
            case 0:
                csv.DeleteColumns(x, count);
                grid.deleteColumns(x, count);
                break;
            case 1:
                if (y < csv.Rows())
                    grid.rows.insert(grid.rows.begin() + y, static_cast<size_t>(count),
                                     QStringList{QString()});
                csv.InsertRows(y, count);
                break;
            case 2:
                if (y == 0 && count >= csv.Rows())
                    grid = Grid{{QStringList{QString()}}, 1, grid.defColSize};
                else if (y < csv.Rows())
                    grid.rows.erase(grid.rows.begin() + y,
                                    grid.rows.begin() +
                                        std::min<std::int32_t>(y + count, csv.Rows()));
                csv.DeleteRows(y, count);
                break;
            default: {
                const QString& value = values[rng() % std::size(values)];
                csv.SetValue(value, x, y);
                grid.set(value, x, y);
            }
            }
            ASSERT_EQ(csv.Rows(), static_cast<std::int32_t>(grid.rows.size())) << round;
            ASSERT_EQ(csv.colS(), grid.colS) << round;
            ASSERT_EQ(csv.FileBytes(), grid.fileBytes()) << round << " step " << step;
        }
    }
}

TEST(clsCSV, CellsEqualComparesTheCellsFromTheCursor) {
    clsCSV csv;
    csv.LoadFromBytes("a,bc,,d\r\nx\r\n");
    const QString abc[] = {QStringLiteral("a"), QStringLiteral("bc")};
    const QString bcEmpty[] = {QStringLiteral("bc"), QString(), QStringLiteral("d")};
    const QString past[] = {QStringLiteral("d"), QString(), QString()};
    const QString wrong[] = {QStringLiteral("bc"), QStringLiteral("x")};
    // The same characters split at other cell ends.
    const QString shifted[] = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    EXPECT_TRUE(csv.CellsEqual(abc));
    csv.X(1);
    EXPECT_TRUE(csv.CellsEqual(bcEmpty));
    EXPECT_FALSE(csv.CellsEqual(wrong));
    EXPECT_FALSE(csv.CellsEqual(shifted));
    EXPECT_TRUE(csv.CellsEqual(std::span<const QString>()));
    csv.X(3);
    EXPECT_TRUE(csv.CellsEqual(past));       // cells past the row's end read as empty
    csv.SetValue(QStringLiteral("b"), 1, 0); // a changed table compares the same way
    csv.X(0);
    EXPECT_FALSE(csv.CellsEqual(abc));
    EXPECT_EQ(csv.ValueView(), QStringLiteral("a"));

    // Cells parsed with another separator compare by their texts alone.
    clsCSV other;
    other.SeparateCode(';');
    other.LoadFromBytes("a;bc;;d\r\n");
    other.X(1);
    EXPECT_TRUE(other.CellsEqual(bcEmpty));
    EXPECT_FALSE(other.CellsEqual(wrong));
}

namespace {

// One write of a writer that fills a table from the top: a cell at the cursor, or a move.
struct Step {
    enum Kind { Cell, Right, Down, CrLf, Clip, Take } kind;
    const char* text = "";
};

} // namespace

TEST(clsCSV, RowsTakenAboveTheCursorAndTheRestAreTheWholeFile) {
    using S = Step;
    const std::vector<std::vector<Step>> writers = {
        // Rows of several cells, widened rows, a quoted cell; taken between rows.
        {{S::Cell, "a"},
         {S::Right},
         {S::Cell, "b,c"},
         {S::CrLf},
         {S::Take},
         {S::Right},
         {S::Right},
         {S::Cell, "x"},
         {S::CrLf},
         {S::Take},
         {S::Cell, "\"q\""},
         {S::CrLf}},
        // Blank rows moved over before and after a take, and a row of one empty cell.
        {{S::Cell, "a"},
         {S::Down},
         {S::Down},
         {S::Take},
         {S::Down},
         {S::Cell, ""},
         {S::Down},
         {S::Take},
         {S::Cell, "z"}},
        // Blank rows at the end are no rows, also after a take.
        {{S::Clip, "h"}, {S::CrLf}, {S::Take}, {S::Down}, {S::Down}, {S::Take}},
        // An empty cell past the end widens its row; taking in the middle of a row takes nothing.
        {{S::Right},
         {S::Right},
         {S::Cell, ""},
         {S::Take},
         {S::CrLf},
         {S::Take},
         {S::Cell, "t"},
         {S::Take},
         {S::Right},
         {S::Cell, "u"}},
    };
    for (size_t w = 0; w < writers.size(); ++w) {
        for (const std::int32_t spare : {1, 128}) {
            clsCSV whole;
            clsCSV pieces;
            whole.DefColSize(spare);
            pieces.DefColSize(spare);
            QByteArray taken;
            for (const Step& step : writers[w]) {
                for (clsCSV* csv : {&whole, &pieces}) {
                    switch (step.kind) {
                    case Step::Cell:
                        csv->Value(QString::fromUtf8(step.text));
                        break;
                    case Step::Right:
                        csv->Right();
                        break;
                    case Step::Down:
                        csv->Down();
                        break;
                    case Step::CrLf:
                        csv->CrLf();
                        break;
                    case Step::Clip:
                        csv->Clip({QString::fromUtf8(step.text), QString()});
                        break;
                    case Step::Take:
                        break;
                    }
                }
                if (step.kind == Step::Take)
                    if (const auto rows = pieces.TakeRowsAbove())
                        taken += rows->FileBytes();
            }
            EXPECT_EQ(taken + pieces.FileBytes(), whole.FileBytes()) << w << " " << spare;
        }
    }
}

// A run of cells written at once leaves the table, its cursor, its row widths and its column
// count as writing them one by one does: after cells of the row, on a new row, over a cell
// written before, in a table changed in the middle, with empty cells anywhere in the run and
// with another separator.
TEST(clsCSV, PutCellsWritesAsSingleWritesDo) {
    struct Case {
        const char* name;
        std::vector<QString> run;
        std::int32_t separator;
        std::int32_t defColSize;
        int startX;   // where the run starts on the last row
        bool rewrite; // the row's cells at startX and after are written before
        bool middle;  // a row above is changed first, so the table is no longer packed
    };
    const std::vector<QString> plain{"1", "False", "0.5", "255", "-3"};
    const std::vector<QString> gaps{"a", "", "", "b", "", "表"};
    const std::vector<QString> trailing{"x", "y", "", ""};
    const std::vector<QString> empties{"", "", ""};
    const Case cases[] = {
        {"after cells", plain, 44, 1, 3, false, false},
        {"row start", plain, 44, 1, 0, false, false},
        {"gaps", gaps, 44, 1, 2, false, false},
        {"trailing empties", trailing, 44, 1, 2, false, false},
        {"all empty", empties, 44, 1, 2, false, false},
        {"wide rows", gaps, 44, 16, 2, false, false},
        {"tab separator", plain, 9, 1, 1, false, false},
        {"over written cells", plain, 44, 1, 1, true, false},
        {"past a gap", trailing, 44, 1, 6, false, false},
        {"unpacked table", gaps, 44, 1, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsCSV single;
        clsCSV whole;
        for (clsCSV* table : {&single, &whole}) {
            table->SeparateCode(c.separator);
            table->DefColSize(c.defColSize);
            table->SetValue(QStringLiteral("above"), 0, 0);
            table->SetValue(QStringLiteral("above2"), 2, 0);
            for (int x = 0; x < c.startX; ++x)
                table->SetValue(QStringLiteral("c%1").arg(x), x, 1);
            if (c.rewrite)
                for (int x = c.startX; x < c.startX + 3; ++x)
                    table->SetValue(QStringLiteral("old%1").arg(x), x, 1);
            if (c.middle)
                table->SetValue(QStringLiteral("changed"), 1, 0);
            table->SetPosition(c.startX, 1);
        }
        for (std::size_t i = 0; i < c.run.size(); ++i) {
            if (i > 0)
                single.Right();
            single.Value(QStringView(c.run[i]));
        }
        whole.PutCells(clsCSV::CellRun(c.run));
        EXPECT_EQ(whole.X(), single.X());
        EXPECT_EQ(whole.Y(), single.Y());
        EXPECT_EQ(whole.colS(), single.colS());
        EXPECT_EQ(whole.Rows(), single.Rows());
        EXPECT_EQ(cellsOf(whole), cellsOf(single));
        EXPECT_EQ(whole.FileBytes(), single.FileBytes());
        // Later writes land where they land after single writes.
        for (clsCSV* table : {&single, &whole}) {
            table->Right();
            table->Value(QStringLiteral("next"));
            table->CrLf();
            table->Value(QStringLiteral("row"));
        }
        EXPECT_EQ(whole.FileBytes(), single.FileBytes());
    }
}

// A table large enough that the ends of its cells outgrow the heap's rooms reads back as written
// however it came to be: written cell by cell, copied, changed at its end and in its middle,
// taken in pieces, and parsed back. The copy and the original stay apart.
TEST(clsCSV, LargeTablesReadBackAsWrittenAfterEveryChange) {
    // 1,200 rows of 300 cells: 360,000 cell ends, past a mebibyte of them.
    constexpr std::int32_t kRows = 1200;
    constexpr std::int32_t kCols = 300;
    const auto cell = [](std::int32_t x, std::int32_t y) {
        return (x + y) % 7 == 0 ? QString() : QString::number(x * 7 + y);
    };
    const auto expectCells = [&](const clsCSV& csv, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(csv.Rows(), kRows);
        for (const std::int32_t y : {0, 1, kRows / 2, kRows - 2})
            for (const std::int32_t x : {0, 1, kCols / 2, kCols - 2})
                EXPECT_EQ(csv.GetValue(x, y), cell(x, y)) << x << ", " << y;
    };
    clsCSV written;
    clsCSV pieces;
    QByteArray taken;
    // Each piece after the first is written into the room of the one before, and encoded into an
    // array that held other bytes.
    std::optional<clsCSV> spare;
    QByteArray piece("left over");
    for (std::int32_t y = 0; y < kRows; ++y) {
        for (std::int32_t x = 0; x < kCols; ++x) {
            written.Value(cell(x, y));
            pieces.Value(cell(x, y));
            written.Right();
            pieces.Right();
        }
        written.CrLf();
        pieces.CrLf();
        if (y % 400 == 399)
            if (auto rows = pieces.TakeRowsAbove(spare ? &*spare : nullptr)) {
                rows->FileBytes(piece);
                taken += piece;
                spare = std::move(rows);
            }
    }
    expectCells(written, "written");
    const QByteArray bytes = written.FileBytes();
    EXPECT_EQ(taken + pieces.FileBytes(), bytes);

    clsCSV copy = written;
    copy.SetValue(QStringLiteral("end"), kCols + 5, kRows - 1);
    copy.SetValue(QStringLiteral("middle"), 3, kRows / 2);
    expectCells(written, "original after the copy changed");
    EXPECT_EQ(written.FileBytes(), bytes);
    EXPECT_EQ(copy.GetValue(kCols + 5, kRows - 1), QStringLiteral("end"));
    EXPECT_EQ(copy.GetValue(3, kRows / 2), QStringLiteral("middle"));
    EXPECT_EQ(copy.GetValue(4, kRows / 2), cell(4, kRows / 2));

    clsCSV parsed;
    parsed.LoadFromBytes(bytes);
    expectCells(parsed, "parsed");
    EXPECT_EQ(parsed.FileBytes(), bytes);
    // Writing past the end of the parsed table grows the room the parse fitted.
    parsed.SetPosition(0, kRows);
    for (std::int32_t x = 0; x < kCols; ++x, parsed.Right())
        parsed.Value(cell(x, 0));
    EXPECT_EQ(parsed.Rows(), kRows + 1);
    EXPECT_EQ(parsed.GetValue(kCols - 2, kRows), cell(kCols - 2, 0));
    EXPECT_EQ(parsed.GetValue(kCols - 2, kRows - 2), cell(kCols - 2, kRows - 2));
}
