// The start-up and About movies shipped beside the program ("data/load/load.swf",
// "data/version/version.swf") are written by our writer from the recipes here. Run with
// QUILLO_WRITE_SHELL_MOVIES=1 to write them anew after a change of recipe or writer.
#include "generate/mdlSWFAuthoringCompile.h"
#include "platform/player/SwfReader.h"
#include "swf/SWFTag.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A tag of raw body bytes written through the writer's buffer.
class RawTag : public SWFTag {
public:
    RawTag(std::int32_t code, std::function<void()> body) : code_(code), body_(std::move(body)) {}
    std::int32_t TagNum() const override { return code_; }
    void Save() override {
        const std::int32_t start = mdlSWFTag::StartLongTag(code_);
        body_();
        mdlSWFTag::FinishLongTag(start);
    }

private:
    std::int32_t code_;
    std::function<void()> body_;
};

constexpr std::int32_t kFontId = 1;

// DefineFont2 of the player's sans-serif device font: a name and no glyphs.
std::shared_ptr<SWFTag> deviceFont() {
    return std::make_shared<RawTag>(48, [] {
        mdlSWFTag::SetBytes(2, kFontId);
        mdlSWFTag::SetBytes(1, 0); // no layout, narrow offsets
        mdlSWFTag::SetBytes(1, 1); // Latin
        mdlSWFTag::SetBytes(1, 5);
        mdlSWFTag::SetString(QStringLiteral("_sans"), false, false);
        mdlSWFTag::SetBytes(2, 0); // no glyphs
    });
}

// A read-only, unselectable DefineEditText in the device font, centred: the variable's value,
// or `text` when there is no variable.
std::shared_ptr<SWFTag> textField(std::int32_t id, QRect twips, std::int32_t heightTwips,
                                  std::uint32_t rgb, const QString& variable,
                                  const QString& text) {
    return std::make_shared<RawTag>(37, [=] {
        mdlSWFTag::SetBytes(2, id);
        mdlSWFTag::SetRect(twips.left(), twips.right() + 1, twips.top(), twips.bottom() + 1);
        // HasText, ReadOnly, HasTextColor, HasFont | HasLayout, NoSelect
        mdlSWFTag::SetBytes(1, (text.isEmpty() ? 0 : 0x80) | 0x08 | 0x04 | 0x01);
        mdlSWFTag::SetBytes(1, 0x20 | 0x10);
        mdlSWFTag::SetBytes(2, kFontId);
        mdlSWFTag::SetBytes(2, heightTwips);
        mdlSWFTag::SetBytes(1, int(rgb >> 16) & 0xFF);
        mdlSWFTag::SetBytes(1, int(rgb >> 8) & 0xFF);
        mdlSWFTag::SetBytes(1, int(rgb) & 0xFF);
        mdlSWFTag::SetBytes(1, 0xFF);
        mdlSWFTag::SetBytes(1, 2); // centre
        mdlSWFTag::SetBytes(2, 0);
        mdlSWFTag::SetBytes(2, 0);
        mdlSWFTag::SetBytes(2, 0);
        mdlSWFTag::SetBytes(2, 0);
        mdlSWFTag::SetString(variable, true, true);
        if (!text.isEmpty())
            mdlSWFTag::SetString(text, true, true);
    });
}

std::shared_ptr<SWFTag> place(std::int32_t id, std::int32_t depth) {
    return std::make_shared<RawTag>(26, [=] {
        mdlSWFTag::SetBytes(1, 0x02); // character
        mdlSWFTag::SetBytes(2, depth);
        mdlSWFTag::SetBytes(2, id);
    });
}

std::shared_ptr<SWFTag> actions(const QString& script) {
    QByteArray compiled;
    EXPECT_TRUE(mdlSWFAuthoring::CompileActionScript(compiled, script, 6, true))
        << compiled.toStdString();
    auto tag = std::make_shared<clsSWFTagDoAction>();
    tag->bufAction(compiled);
    return tag;
}

struct ShellMovie {
    QString path;   // below data/
    QSize twips;    // the stage
    std::int32_t frames;
    QString lastFrameScript;
};

// The program's name over the version it is given (p_version), on white; the last frame runs
// the script.
QByteArray writeShellMovie(const ShellMovie& m, const QString& file) {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 6;
    clsSWFAdmin swf;
    swf.SetDimension(0, m.twips.width(), 0, m.twips.height(), 0);
    swf.Ver(6);
    swf.InitSWF();
    swf.FrameCount(m.frames);
    swf.BackGroundColor(0xFFFFFF);
    const int w = m.twips.width();
    const int h = m.twips.height();
    swf.AddTag(1, deviceFont(), true);
    swf.AddTag(1, textField(2, QRect(0, h / 2 - 760, w, 640), 480, 0x203060, {},
                            QStringLiteral("Quillo")), true);
    swf.AddTag(1, textField(3, QRect(0, h / 2 + 80, w, 360), 240, 0x606060,
                            QStringLiteral("p_version"), {}), true);
    swf.AddTag(1, place(2, 1), false);
    swf.AddTag(1, place(3, 2), false);
    swf.AddTag(m.frames, actions(m.lastFrameScript), false);
    swf.Save(file);
    mdlSWFTag::CurrentSWFVersion = saved;
    return ReadFileBytes(file);
}

const ShellMovie kMovies[] = {
    // About a second at 12 frames a second, then the wait may end.
    {QStringLiteral("load/load.swf"), QSize(4800, 1920), 12,
     QStringLiteral("stop();\nfscommand(\"blEnd\", \"true\");")},
    {QStringLiteral("version/version.swf"), QSize(4800, 1800), 1, QStringLiteral("stop();")},
};

TEST(ShellMovies, ShippedMoviesAreWrittenByOurWriter) {
    const bool write = qEnvironmentVariableIntValue("QUILLO_WRITE_SHELL_MOVIES") == 1;
    TempDir dir;
    for (const ShellMovie& m : kMovies) {
        SCOPED_TRACE(m.path.toStdString());
        const QString shipped = QStringLiteral(QUILLO_DATA_DIR "/") + m.path;
        if (write) {
            QDir().mkpath(QFileInfo(shipped).path());
            writeShellMovie(m, shipped);
        }
        const QByteArray bytes = writeShellMovie(m, dir.file(QStringLiteral("movie.swf")));
        EXPECT_EQ(ReadFileBytes(shipped), bytes);
        // Our own reader takes them whole: the stage and the frames as written.
        const player::ReadResult read = player::ReadSwf(bytes);
        ASSERT_TRUE(read.movie) << read.error.toStdString();
        EXPECT_EQ(read.movie->frameCount, m.frames);
        EXPECT_EQ(read.movie->frameSize.xMax, m.twips.width());
        EXPECT_EQ(read.movie->frameSize.yMax, m.twips.height());
    }
}

} // namespace
