// Movies of the control tags at SWF 4, 6 and 8, plain and compressed: they parse whole, a CWS
// file inflates to the FWS bytes, and the player shows the background and runs the frame script.
#include "E2E.h"
#include "core/mdlZlib.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFTagExport.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// 200 x 150 pixels, background #996633, a label, an import and an export, a scaling grid from
// SWF 8, and a frame script that traces "ok".
QString writeMovie(std::int32_t version, bool compress) {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = version;
    clsSWFAdmin swf;
    swf.SetDimension(0, 4000, 0, 3000, 0);
    swf.FrameRate(24.0f);
    swf.Ver(version);
    swf.InitSWF();
    swf.FrameCount(1);
    swf.BackGroundColor(0x336699);
    swf.blCompress(compress);
    auto import = swf.GetNewImport(QStringLiteral("library.swf"), QStringLiteral("shared"));
    swf.AddTag(1, import, true);
    auto exported = std::make_shared<clsSWFTagExport>();
    exported->AddSymbol(swf.DefineID(), QStringLiteral("共有"));
    swf.AddTag(1, exported, true);
    if (version >= 8)
        swf.AddTag(1, swf.GetNewScalingGrid(swf.DefineID(), 200, 3800, 200, 2800), true);
    swf.SetFrameLabel(1, QStringLiteral("start"), false);
    swf.SetFrameLabel(1, QStringLiteral("始め"), version >= 6);
    auto action = std::make_shared<clsSWFTagDoAction>();
    action->bufAction(e2e::PushTrace(QStringLiteral("ok")));
    swf.AddTag(1, action, false);
    const QString path =
        e2e::Save(swf, QStringLiteral("control-v%1%2.swf").arg(version).arg(compress ? "c" : ""));
    mdlSWFTag::CurrentSWFVersion = saved;
    return path;
}

// The movie the others import from: it exports "shared" (a name only, there is no character to
// export yet). A missing library would hold the importing movie at its first frame.
void writeLibrary() {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 6;
    clsSWFAdmin swf;
    swf.SetDimension(0, 2000, 0, 2000, 0);
    swf.FrameCount(1);
    auto exported = std::make_shared<clsSWFTagExport>();
    exported->AddSymbol(1, QStringLiteral("shared"));
    swf.AddTag(1, exported, true);
    e2e::Save(swf, QStringLiteral("library.swf"));
    mdlSWFTag::CurrentSWFVersion = saved;
}

TEST(Movies, ControlTagsParsePlayAndTrace) {
    E2E_REQUIRE_TOOLS();
    writeLibrary();
    ScriptedPrompt prompt; // SWF 4 refuses compression with a message
    struct Case {
        std::int32_t version;
        bool compress;
        QStringList tags;
    };
    const QStringList common{QStringLiteral("SetBackgroundColor"), QStringLiteral("FrameLabel"),
                             QStringLiteral("FrameLabel")};
    const Case cases[] = {
        {4, false, common + QStringList{"NameCharacter", "DoAction", "ShowFrame"}},
        {4, true, common + QStringList{"NameCharacter", "DoAction", "ShowFrame"}},
        {6, false, common + QStringList{"ImportAssets", "ExportAssets", "DoAction", "ShowFrame"}},
        {6, true, common + QStringList{"ImportAssets", "ExportAssets", "DoAction", "ShowFrame"}},
        {8, false,
         QStringList{"FileAttributes"} + common +
             QStringList{"ImportAssets2", "ExportAssets", "DefineScalingGrid", "DoAction",
                         "ShowFrame"}},
        {8, true,
         QStringList{"FileAttributes"} + common +
             QStringList{"ImportAssets2", "ExportAssets", "DefineScalingGrid", "DoAction",
                         "ShowFrame"}},
    };
    QStringList paths;
    for (const Case& c : cases) {
        const QString path = writeMovie(c.version, c.compress);
        paths << path;
        const e2e::Parsed parsed = e2e::Parse(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.compressed, c.compress && c.version >= 5);
        EXPECT_EQ(parsed.frames, 1);
        EXPECT_EQ(parsed.tags, c.tags);
    }
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("SWF4では、SWF圧縮できません")});

    // A compressed file inflates to the bytes of the plain one.
    for (qsizetype i = 2; i < paths.size(); i += 2) {
        const QByteArray plain = ReadFileBytes(paths[i]);
        const QByteArray packed = ReadFileBytes(paths[i + 1]);
        ASSERT_EQ(packed.left(3), "CWS");
        EXPECT_EQ(packed.mid(3, 5), plain.mid(3, 5));
        QByteArray body = packed.mid(8);
        ASSERT_EQ(mdlZlib::UncompressBuffer(body, static_cast<std::int32_t>(plain.size())), 0);
        EXPECT_EQ(body, plain.mid(8));
    }

    e2e::PlayOptions options;
    options.until = QStringLiteral("ok");
    const std::vector<e2e::Played> played = e2e::PlayAll(paths, options);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const e2e::Played& movie = played[static_cast<size_t>(i)];
        SCOPED_TRACE(paths[i].toStdString());
        ASSERT_TRUE(movie.ok) << movie.error.toStdString();
        EXPECT_EQ(movie.traces, QStringList{QStringLiteral("ok")});
        ASSERT_EQ(movie.screenshot.size(), QSize(200, 150));
        for (const QPoint p : {QPoint(1, 1), QPoint(100, 75), QPoint(198, 148)})
            EXPECT_EQ(movie.Pixel(p.x(), p.y()), qRgb(0x99, 0x66, 0x33)) << p.x() << "," << p.y();
    }
}

QByteArray gotoLabel(const QString& label) {
    const QByteArray name = label.toUtf8() + '\0';
    return QByteArray("\x8C", 1) + char(name.size()) + '\0' + name;
}

// Labels reach the player: frame 1 jumps to the label of frame 3 (named through a label of
// another case and a non-ASCII one), which runs that frame's script; frame 2 is skipped. The
// removal tags of frame 2 are never reached, but must parse.
TEST(Movies, FrameLabelsAreFoundByThePlayer) {
    E2E_REQUIRE_TOOLS();
    QStringList paths;
    for (const std::int32_t version : {6, 8}) {
        const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
        mdlSWFTag::CurrentSWFVersion = version;
        clsSWFAdmin swf;
        swf.SetDimension(0, 2000, 0, 2000, 0);
        swf.Ver(version);
        swf.FrameCount(3);
        auto add = [&](std::int32_t frame, const QByteArray& actions) {
            auto tag = std::make_shared<clsSWFTagDoAction>();
            tag->bufAction(actions);
            swf.AddTag(frame, tag, false);
        };
        add(1, gotoLabel(QStringLiteral("目標")) + QByteArray(1, '\x06')); // GotoLabel, Play
        add(2, e2e::PushTrace(QStringLiteral("frame 2")));
        swf.AddTag(2, swf.GetNewRemoveObject(1, 2), false);
        swf.SetFrameLabel(3, QStringLiteral("target"), false);
        swf.SetFrameLabel(3, QStringLiteral("目標"), true);
        add(3, e2e::PushTrace(QStringLiteral("frame 3")) + QByteArray(1, '\x07')); // Stop
        paths << e2e::Save(swf, QStringLiteral("labels-v%1.swf").arg(version));
        mdlSWFTag::CurrentSWFVersion = saved;
        const e2e::Parsed parsed = e2e::Parse(paths.back());
        EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.frames, 3);
    }
    e2e::PlayOptions options;
    options.until = QStringLiteral("frame 3"); // frame 2 would have traced before it
    for (const e2e::Played& played : e2e::PlayAll(paths, options)) {
        ASSERT_TRUE(played.ok) << played.error.toStdString();
        EXPECT_EQ(played.traces, QStringList{QStringLiteral("frame 3")});
    }
}

TEST(Movies, TraceActionsRunsActionBytes) {
    E2E_REQUIRE_TOOLS();
    // Push "a", Trace; Push "日本", Trace.
    const QByteArray two =
        e2e::PushTrace(QStringLiteral("a")) + e2e::PushTrace(QStringLiteral("日本"));
    EXPECT_EQ(e2e::TraceActions(two, 8), (QStringList{"a", QStringLiteral("日本")}));
    // ActionStop before the trace: the frame's other actions still run.
    const std::vector<QStringList> results =
        e2e::TraceActionsAll({QByteArray(1, '\x07') + e2e::PushTrace("x"), QByteArray()}, 6);
    EXPECT_EQ(results[0], QStringList{"x"});
    EXPECT_EQ(results[1], QStringList{});
}

} // namespace
