#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class clsSWFAdmin;

// Whole movies checked with independent tools (see README.md in this folder): yaswfp parses
// them, the browser player plays them. One player serves every movie of the test run.
namespace e2e {

// True when node, the node packages, chromium and yaswfp are installed; otherwise `why` says
// what is missing.
bool ToolsAvailable(QString* why);
// QUILLO_E2E_REQUIRED is set (scripts/test, CI): missing tools fail the tests instead of
// skipping them.
bool ToolsRequired();

// A path for a movie in the run's folder (removed at exit unless QUILLO_E2E_KEEP is set).
QString MoviePath(const QString& name);

// Saves the movie to MoviePath(name) and gives the path.
QString Save(clsSWFAdmin& swf, const QString& name);

struct Parsed {
    bool ok = false;
    QString error;
    std::int32_t version = 0;
    bool compressed = false;
    std::int32_t frames = 0;
    // Top-level tag names as yaswfp gives them ("FileAttributes", "DoAction", "ShowFrame" ...),
    // End not included.
    QStringList tags;
    // What harness/parse_swf.py reads in the tags of its DETAILS (exports, imports, sounds,
    // button conditions, sprites, background colours, placements, video frames), in the movie's
    // order, sprites included: {"tag", "sprite" (0: the movie), "frame" (from 1), and the tag's
    // own fields, e.g. "colour": "336699" of SetBackgroundColor, "depth", "translate", "mult",
    // "add", "blend" and "filters" of PlaceObject2 and 3, "stream" and "number" of VideoFrame,
    // "codes" (UTF-16 codes of its glyphs) of a DefineFont2 or 3 with wide codes}.
    std::vector<QJsonObject> details;
    // The entries of `details` for one tag name.
    std::vector<QJsonObject> Details(const QString& tag) const;
    // The stage's width and height in twips.
    QSize stage;
};
// yaswfp's verdict on one movie.
Parsed Parse(const QString& path);

// The tags yaswfp found in the movie's sprites that a sprite's body may not hold (anything but
// ShowFrame, placements and removals, DoAction, StartSound, FrameLabel, sound stream heads and
// blocks, VideoFrame and End), as "sprite n: tag", the sprites numbered 1, 2 ... in file order;
// empty when every sprite holds only its timeline.
QStringList SpriteBodyFaults(const Parsed& parsed);

// What differs from the expected top-level tags of each movie: "path: error" for a movie that
// does not parse, "path: tag, tag, ..." (the tags found) for one whose tags differ; empty when
// every movie parses with exactly its tags.
QStringList TagMismatches(const QStringList& paths, const std::vector<QStringList>& tags);

struct PlayOptions {
    QString until;              // finished when this line is traced
    std::int32_t quietMs = 0;   // otherwise when nothing is traced for this long (0: 1000)
    std::int32_t timeoutMs = 0; // 0: 15000
    // "canvas" (default), "webgl" or "wgpu-webgl"; only "wgpu-webgl" draws filters.
    QString renderer;
    // Stage pixels clicked one after another once the movie has loaded; the pointer stays on
    // the last one, so the screenshot shows what hovering there looks like.
    std::vector<QPoint> clicks;
};

struct Played {
    bool ok = false;
    QString error;
    QStringList traces; // one entry per trace() call
    QStringList errors; // the player's error and warning lines
    QImage screenshot;  // the stage, one pixel per stage pixel
    QRgb Pixel(int x, int y) const { return screenshot.pixel(x, y) | 0xFF000000u; }
};

// Plays movies in the browser player, several at a time; results in the order of `paths`. A
// path ending in ".html" is a page: a copy of it with the player's script added is opened, the
// files beside it reachable, and the screenshot shows the page (800 x 600).
std::vector<Played> PlayAll(const QStringList& paths, const PlayOptions& options = {});
Played Play(const QString& path, const PlayOptions& options = {});

// The one-liner for scripts: a one-frame movie of SWF `version` whose frame runs `actions`
// (action records, without the closing 0 byte) and then traces an end marker; the movie must
// parse whole; the result is the lines traced before the marker, or a list holding one line
// "error: ..." when the movie did not parse or play.
QStringList TraceActions(const QByteArray& actions, std::int32_t version = 8);
std::vector<QStringList> TraceActionsAll(const std::vector<QByteArray>& actions,
                                         std::int32_t version = 8);

// Action records: ActionPush of one string and ActionTrace, for tests that need a trace.
QByteArray PushTrace(const QString& text);

} // namespace e2e

// At the start of an end-to-end test: skips it (fails it under QUILLO_E2E_REQUIRED) when the
// tools are missing.
#define E2E_REQUIRE_TOOLS()                                                                        \
    do {                                                                                           \
        QString e2eWhy;                                                                            \
        if (!e2e::ToolsAvailable(&e2eWhy)) {                                                       \
            if (e2e::ToolsRequired())                                                              \
                FAIL() << e2eWhy.toStdString();                                                    \
            else                                                                                   \
                GTEST_SKIP() << e2eWhy.toStdString();                                              \
        }                                                                                          \
    } while (0)
