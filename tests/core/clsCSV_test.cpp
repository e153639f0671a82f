#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDevice>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/resource.h>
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
        {u"a\"b", u"\"a\"\"b\"\r\n"},
        {u"a,b", u"\"a,b\"\r\n"},
        {u"a\r\nb", u"\"a\r\nb\"\r\n"},
        {u"a\nb", u"\"a\nb\"\r\n"},
        {u" x ", u" x \r\n"},
        {u"\"", u"\"\"\"\"\r\n"},
        {u"a\",b", u"\"a\"\",b\"\r\n"},
        {u"表示", u"表示\r\n"},
    };
    for (const auto& c : cases) {
        clsCSV csv;
        csv.Value(QString::fromUtf16(c.cell));
        EXPECT_EQ(csv.Text(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.cell).toStdString();
    }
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
    csv.ParseProgress = [&](std::int32_t total, std::int32_t pos) { calls.push_back({total, pos}); };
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
        QStringLiteral("a"),  QStringLiteral("\""),   QStringLiteral(","),
        QStringLiteral("\r\n"), QStringLiteral(" "),  QStringLiteral("表"),
        QStringLiteral("ｱ"),  QStringLiteral("ソ"),   QStringLiteral("\u2015"),
        QStringLiteral("\\"), QStringLiteral("x y"),  QStringLiteral("12.5"),
        QStringLiteral("\r"), QStringLiteral("\n"),  QStringLiteral("\"\""),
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
        for (int y = 0; y < csv.Rows(); ++y)
            for (int x = 0; x < csv.colS(); ++x)
                ASSERT_EQ(loaded.GetValue(x, y), expected[y][x]) << round << " " << x << "," << y;
    }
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

TEST(clsCSV, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("keep.jxv"));
    writeFile(path, "old\r\n");

    // Let the file system refuse everything past 4 KiB while the new table is written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    clsCSV csv;
    csv.Value(QString(100000, u'x'));
    const std::int32_t error = errorOf([&] { csv.SaveToFile(path); });
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_NE(error, 0);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("keep.jxv")});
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
    EXPECT_EQ(cellsOf(csv), (Table{{"a", "B", "c", "", ""}, {"new", "", "", "", ""},
                                   {"d", "e", "", "", "f"}}));
}
