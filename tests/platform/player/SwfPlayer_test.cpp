#include "SwfBytes.h"
#include "platform/player/SwfPlayer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace player;
using namespace swfbytes;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Export(int id, const char* name) {
    Bits b;
    b.U16(1);
    b.U16(id);
    b.String(name);
    return Tag(56, b.bytes);
}

QByteArray Import(const char* url, int id, const char* name) {
    Bits b;
    b.String(url);
    b.U8(1);
    b.U8(0);
    b.U16(1);
    b.U16(id);
    b.String(name);
    return Tag(71, b.bytes);
}

// Three frames: a red square moving right by 20 pixels a frame, on a stage of 100 x 50 pixels
// unless told.
QByteArray Moving(int width = 100, int height = 50) {
    Bits move1, move2;
    move1.U8(0x01 | 0x04);
    move1.U16(1);
    Matrix(move1, 1, 1, 400, 0);
    move2.U8(0x01 | 0x04);
    move2.U16(1);
    Matrix(move2, 1, 1, 800, 0);
    return Movie(RectShape(1, 0, 0, 400, 400, 0xFFFF0000) + Place(1, 1) + ShowFrame() +
                     Tag(26, move1.bytes) + ShowFrame() + Tag(26, move2.bytes) + ShowFrame(),
                 8, width, height, false, 50);
}

QImage Capture(SwfPlayer& p) {
    QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    p.OleDraw(painter, QRect(0, 0, 100, 50));
    return image;
}

} // namespace

TEST(SwfPlayer, LoadsFramesAndPlays) {
    TempDir dir;
    WriteFile(dir.file("m.swf"), Moving());
    SwfPlayer p;
    int changes = 0;
    p.Changed = [&] { ++changes; };
    p.Movie(dir.file("m.swf"));
    EXPECT_EQ(p.LoadError(), QString());
    EXPECT_EQ(p.TotalFrames(), 3);
    EXPECT_EQ(p.FrameNum(), 0);
    EXPECT_EQ(p.StageSize(), QSize(100, 50));
    EXPECT_EQ(Capture(p).pixel(5, 5), qRgb(255, 0, 0));
    p.FrameNum(2);
    EXPECT_EQ(Capture(p).pixel(45, 5), qRgb(255, 0, 0));
    EXPECT_EQ(Capture(p).pixel(5, 5), qRgb(255, 255, 255));
    // Past the last frame: back to the first when looping, else it stops there.
    p.Advance();
    EXPECT_EQ(p.FrameNum(), 0);
    p.Loop(false);
    p.FrameNum(2);
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    p.Advance();
    EXPECT_EQ(p.FrameNum(), 2);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_GE(changes, 4);

    p.BackgroundColor(0x0000FF);
    EXPECT_EQ(Capture(p).pixel(90, 40), qRgb(0, 0, 255));
    p.Quality(0);
    EXPECT_EQ(p.Quality(), 0);
}

TEST(SwfPlayer, DrawsEachPictureOverTheLastOneLetGo) {
    // A stage of 3000 x 3000 pixels: a fresh picture of it is 34 MiB of pages never written.
    constexpr int kSide = 3000;
    TempDir dir;
    WriteFile(dir.file("m.swf"), Moving(kSide, kSide));
    SwfPlayer p;
    p.Movie(dir.file("m.swf"));
    ASSERT_EQ(p.StageSize(), QSize(kSide, kSide));
    const QImage held = p.Picture();
    p.FrameNum(2);
    p.Picture();
    const auto pageFaults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    const auto before = pageFaults();
    const QImage last = p.Picture();
    EXPECT_LT(pageFaults() - before, std::int64_t{kSide} * kSide * 4 / 4096 / 4);
    EXPECT_EQ(last.pixel(45, 5), qRgb(255, 0, 0));
    EXPECT_EQ(last.pixel(5, 5), qRgb(255, 255, 255));
    // A picture the caller still holds keeps its frame.
    EXPECT_EQ(held.pixel(5, 5), qRgb(255, 0, 0));
}

// An action record: the code, and the payload of a code from 0x80 on.
QByteArray Action(int code, const QByteArray& payload = {}) {
    Bits b;
    b.U8(code);
    if (code >= 0x80) {
        b.U16(int(payload.size()));
        b.Append(payload);
    }
    return b.bytes;
}

QByteArray GetUrl(const QByteArray& url, const QByteArray& target) {
    return Action(0x83, url + '\0' + target + '\0');
}

QByteArray DoAction(const QByteArray& actions) {
    return Tag(12, actions + '\0');
}

struct CommandCase {
    const char* name;
    QByteArray secondFrame; // tags of the second of three frames
    QStringList sent;       // "command|args", in order
};

// Playing into a frame raises the FSCommands its straight-line actions send; the list's other
// actions are not run, so a list that branches or defines functions sends none.
TEST(SwfPlayer, RaisesTheFSCommandsOfTheFramesItPlaysInto) {
    const QByteArray stop = Action(0x07);
    const QByteArray jumpOver = Action(0x99, QByteArray("\0\0", 2));
    const CommandCase cases[] = {
        {"stop, then one command",
         DoAction(stop + GetUrl("FSCommand:blEnd", "true")),
         {"blEnd|true"}},
        {"two commands in order",
         DoAction(GetUrl("FSCommand:a", "1") + Action(0x96, QByteArray("\0x\0", 3)) +
                  GetUrl("fscommand:b", "")),
         {"a|1", "b|"}},
        {"two action tags",
         DoAction(GetUrl("FSCommand:a", "")) + DoAction(GetUrl("FSCommand:b", "")),
         {"a|", "b|"}},
        {"an address that is no command", DoAction(GetUrl("page.html", "_blank")), {}},
        {"a branching list", DoAction(jumpOver + GetUrl("FSCommand:a", "")), {}},
        {"a command inside a sprite",
         SpriteTag(5, DoAction(GetUrl("FSCommand:a", "")) + ShowFrame()),
         {}},
        {"a list cut short", Tag(12, Action(0x83, QByteArray("FSCommand:a\0t\0", 14)).left(8)), {}},
        {"a command string without its end",
         DoAction(Action(0x83, QByteArray("FSCommand:a\0t", 13))),
         {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.file("m.swf"),
                  Movie(ShowFrame() + c.secondFrame + ShowFrame() + ShowFrame(), 6));
        SwfPlayer p;
        QStringList sent;
        p.OnFSCommand(
            [&](const QString& command, const QString& args) { sent << command + u'|' + args; });
        p.Movie(dir.file("m.swf"));
        ASSERT_EQ(p.TotalFrames(), 3) << p.LoadError().toStdString();
        p.Loop(false);
        p.Play();
        EXPECT_TRUE(sent.isEmpty());
        p.Advance();
        EXPECT_EQ(sent, c.sent);
        p.Advance();
        p.Advance(); // stops at the last frame
        EXPECT_EQ(sent, c.sent);
        // Showing a frame by number runs nothing until the movie plays from it.
        p.FrameNum(1);
        EXPECT_EQ(sent, c.sent);
        p.Play();
        EXPECT_EQ(sent, c.sent + c.sent);
    }
}

TEST(SwfPlayer, LeavesTheControlEmptyForWhatIsNoMovie) {
    TempDir dir;
    WriteFile(dir.file("bad.swf"), QByteArray("FWS\x08\xFF\x00\x00\x00", 8));
    SwfPlayer p;
    for (const QString& path : {QStringLiteral("Window"), dir.file("bad.swf")}) {
        p.Movie(path);
        EXPECT_FALSE(p.LoadedMovie());
        EXPECT_FALSE(p.LoadError().isEmpty());
        EXPECT_EQ(p.TotalFrames(), 0);
        EXPECT_EQ(Capture(p).pixel(5, 5), qRgb(0, 0, 0)); // nothing drawn
    }
}

// Characters imported from a movie beside the importing one, by file name only; a chain of
// imports ends at the limit and a cycle ends at the movie already loaded.
TEST(SwfPlayer, ImportsCharactersFromTheMovieBeside) {
    TempDir dir;
    WriteFile(dir.file("lib.swf"),
              Movie(RectShape(9, 0, 0, 400, 400, 0xFF00FF00) + Export(9, "green") + ShowFrame()));
    WriteFile(dir.file("main.swf"),
              Movie(Import("sub/../lib.swf", 3, "green") + Place(1, 3) + ShowFrame()));
    SwfPlayer p;
    p.Movie(dir.file("main.swf"));
    ASSERT_TRUE(p.LoadedMovie()) << p.LoadError().toStdString();
    EXPECT_EQ(p.LoadedMovie()->Find(3)->kind, Character::ShapeKind);
    EXPECT_EQ(Capture(p).pixel(5, 5), qRgb(0, 255, 0));

    // a imports from b, b from a: each loads once and the cycle ends.
    WriteFile(dir.file("a.swf"),
              Movie(Import("b.swf", 1, "x") + RectShape(2, 0, 0, 400, 400, 0xFF0000FF) +
                    Export(2, "y") + Place(1, 1) + ShowFrame()));
    WriteFile(dir.file("b.swf"),
              Movie(Import("a.swf", 1, "y") + SpriteTag(2, Place(1, 1) + ShowFrame()) +
                    Export(2, "x") + ShowFrame()));
    const ReadResult r = LoadSwfFile(dir.file("a.swf"));
    ASSERT_TRUE(r.movie);
    EXPECT_EQ(r.movie->Find(1)->kind, Character::SpriteKind);

    ReadLimits none;
    none.maxImportChain = 0;
    EXPECT_EQ(LoadSwfFile(dir.file("main.swf"), none).movie->Find(3)->kind, Character::ImportKind);
}

// No path unloads the movie the player held (a dialog lets its preview file go before it writes
// it again): nothing is read, nothing is reported.
TEST(SwfPlayer, NoPathUnloadsWithoutReadingAFile) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            warnings << text;
        });
    TempDir dir;
    WriteFile(dir.file("m.swf"), Moving());
    SwfPlayer p;
    p.Movie(dir.file("m.swf"));
    ASSERT_TRUE(p.LoadedMovie());
    int changes = 0;
    p.Changed = [&] { ++changes; };
    p.Movie(QString());
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList()) << warnings.join(u'|').toStdString();
    EXPECT_FALSE(p.LoadedMovie());
    EXPECT_EQ(p.TotalFrames(), 0);
    EXPECT_EQ(p.LoadError(), QString());
    EXPECT_EQ(changes, 1);
}
