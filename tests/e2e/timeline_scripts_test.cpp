// Scripts that act on another timeline: the statements of the simple scripts and tellTarget, in a
// movie with a named sprite, for every version. The sprite is written here as raw tags (the
// movie writer has no sprite or placement tags yet): ten empty frames, a label "lbl" on frame 7,
// placed at depth 1 as "mc". It plays from frame 1; the main timeline runs the tested statement
// in its frame 2 (the sprite then stands on its frame 2) and traces the sprite's frame in its
// frames 3 and 4.
#include "E2E.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "model/timeline/clsScriptData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A tag written from its code and body as given.
class RawTag : public SWFTag {
public:
    RawTag(std::int32_t code, QByteArray body) : code_(code), body_(std::move(body)) {}
    std::int32_t TagNum() const override { return code_; }
    void Save() override {
        mdlSWFTag::SetTagHeader(code_, std::int32_t(body_.size()), false);
        mdlSWFTag::SetByteArray(body_);
    }

private:
    std::int32_t code_;
    QByteArray body_;
};

QByteArray u16(int v) {
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray shortTag(int code, const QByteArray& body) {
    return u16((code << 6) | int(body.size())) + body;
}

std::shared_ptr<RawTag> namedSprite() {
    QByteArray body = u16(1) + u16(10); // character 1, ten frames
    for (int frame = 1; frame <= 10; ++frame) {
        if (frame == 7)
            body += shortTag(43, QByteArray("lbl", 4)); // FrameLabel
        body += shortTag(1, {});                        // ShowFrame
    }
    body += u16(0); // End
    return std::make_shared<RawTag>(39, body);
}

std::shared_ptr<RawTag> placeNamed() {
    // PlaceObject2: has name, has character; depth 1, character 1, "mc"
    return std::make_shared<RawTag>(26, QByteArray(1, char(0x22)) + u16(1) + u16(1) +
                                            QByteArray("mc", 3));
}

QByteArray compiled(const QString& script, int version) {
    QByteArray actions;
    EXPECT_TRUE(mdlSWFAuthoring::CompileActionScript(actions, script, version, true))
        << script.toStdString() << " at SWF " << version << ": " << actions.toStdString();
    return actions;
}

std::shared_ptr<clsSWFTagDoAction> doAction(const QByteArray& actions) {
    auto tag = std::make_shared<clsSWFTagDoAction>();
    tag->bufAction(actions);
    return tag;
}

// The movie that runs `statement` (compiled for `version`) in frame 2.
QString spriteMovie(const QString& statement, int version, const QString& name) {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = version;
    clsSWFAdmin swf;
    swf.Ver(version);
    swf.SetDimension(0, 2000, 0, 2000, 0);
    swf.FrameCount(4);
    swf.AddTag(1, namedSprite(), true);
    swf.AddTag(1, placeNamed(), false);
    swf.AddTag(2, doAction(compiled(statement, version)), false);
    const QString trace = QStringLiteral("trace(getProperty(\"mc\", _currentframe));");
    swf.AddTag(3, doAction(compiled(trace, version)), false);
    swf.AddTag(4,
               doAction(compiled(trace, version) + e2e::PushTrace(QStringLiteral("end")) +
                        QByteArray(1, '\x07')),
               false);
    const QString path = e2e::Save(swf, name);
    mdlSWFTag::CurrentSWFVersion = saved;
    EXPECT_TRUE(e2e::Parse(path).ok) << name.toStdString();
    return path;
}

struct Acting {
    int version;
    QString statement;
    QStringList traced; // the sprite's frame in main frames 3 and 4
};

void playAll(const std::vector<Acting>& cases) {
    QStringList paths;
    for (std::size_t i = 0; i < cases.size(); ++i)
        paths << spriteMovie(cases[i].statement, cases[i].version,
                             QStringLiteral("timeline-%1-%2.swf").arg(cases[i].version).arg(i));
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    const std::vector<e2e::Played> played = e2e::PlayAll(paths, options);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(played[i].ok) << played[i].error.toStdString();
        EXPECT_EQ(played[i].traces, cases[i].traced + QStringList{QStringLiteral("end")})
            << "SWF " << cases[i].version << ": " << cases[i].statement.toStdString();
    }
}

} // namespace

// Every simple action but getURL (which would leave the page), addressed to the sprite by its
// name and by its path from the root, as Script() writes it for every version.
TEST(TimelineScripts, SimpleActionsMoveTheNamedTimeline) {
    E2E_REQUIRE_TOOLS();
    struct Mode {
        std::int32_t mode;
        std::int32_t nPrm1;
        std::int32_t nPrm2;
        const char* strPrm1;
        const char* prefix; // run first: the sprite stopped, so that play shows
        QStringList traced;
    };
    const Mode modes[] = {
        {clsScriptData::ModePlay, 0, 0, "", "tellTarget (\"mc\") { stop(); }\n", {"3", "4"}},
        {clsScriptData::ModeStop, 0, 0, "", "", {"2", "2"}},
        {clsScriptData::ModeGoto, 0, 0, "4", "", {"5", "6"}},
        {clsScriptData::ModeGoto, 1, 1, "lbl", "", {"7", "7"}},
        {clsScriptData::ModePrevFrame, 0, 0, "", "", {"1", "1"}},
        {clsScriptData::ModeNextFrame, 0, 0, "", "", {"3", "3"}},
    };
    std::vector<Acting> cases;
    for (const int version : {4, 5, 6, 7, 8}) {
        const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
        mdlSWFTag::CurrentSWFVersion = version;
        for (const Mode& m : modes) {
            for (const char* target : {"mc", "_root.mc"}) {
                clsScriptData script;
                script.eScriptMode(m.mode);
                script.nPrm1(m.nPrm1);
                script.nPrm2(m.nPrm2);
                script.strPrm1(QString::fromUtf8(m.strPrm1));
                script.TargetPath(QString::fromUtf8(target));
                cases.push_back({version, QString::fromUtf8(m.prefix) + script.Script(), m.traced});
            }
        }
        mdlSWFTag::CurrentSWFVersion = saved;
    }
    playAll(cases);
}

// tellTarget in SWF 4: by a string, by a name and by a path; other timelines stay as they are.
TEST(TimelineScripts, TellTargetActsOnTheNamedSpriteInSwf4) {
    E2E_REQUIRE_TOOLS();
    playAll({
        {4, QStringLiteral("tellTarget (\"mc\") { gotoAndStop(6); }"), {"6", "6"}},
        {4, QStringLiteral("tellTarget (\"/mc\") { stop(); }"), {"2", "2"}},
        {4, QStringLiteral("tellTarget (mc) { nextFrame(); }"), {"3", "3"}},
        {4, QStringLiteral("tellTarget (_root.mc) { gotoAndPlay(\"lbl\"); }"), {"8", "9"}},
        {4, QStringLiteral("mc/stop(); this/play();"), {"2", "2"}},
        {4,
         QStringLiteral("top = \"T\"; tellTarget (\"mc\") { trace(_parent.top); }"),
         {"T", "3", "4"}},
        {4,
         QStringLiteral("f = 3; tellTarget (\"mc\") { gotoAndStop(eval(\"/:f\") + 1); }"),
         {"4", "4"}},
    });
}
