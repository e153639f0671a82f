/*
 * Runs the end-to-end checks in helper processes. yaswfp, through harness/parse_swf.py, parses
 * each saved movie and answers in JSON. A node player service is started once and kept for the
 * whole run; it plays batches of movies sent to it as JSON lines. Movies and screenshots go to one
 * temporary run folder, created on first use. PlayAll turns options into requests and hands the
 * batch to the shared Player, which tags each request with a new id, matches the answers back by
 * that id and then reads the screenshots the service wrote. TraceActionsAll builds one-frame
 * movies around action bytes, checks that each parses, plays them all in one batch and strips the
 * end marker from the traces.
 */
#include "E2E.h"

#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace e2e {

namespace {

const QString kDir = QStringLiteral(QUILLO_E2E_DIR);
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kChromium = QStringLiteral("/usr/bin/chromium");
const QString kEndMarker = QStringLiteral("quillo-e2e: end of actions");

// The folder is created on the first call as a function-local static. The lambda runs once, so the
// folder is removed at program exit unless QUILLO_E2E_KEEP is set when it is created.
QTemporaryDir& runDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillo-e2e-XXXXXX"));
    static const bool keep = [] {
        const bool k = qEnvironmentVariableIsSet("QUILLO_E2E_KEEP");
        dir.setAutoRemove(!k);
        return k;
    }();
    (void)keep;
    return dir;
}

// Turns a JSON array into strings. String items stay as they are; array items, such as a sprite's
// nested tag list, become compact JSON text, which SpriteBodyFaults parses back.
QStringList fromJson(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(
            item.isString()
                ? item.toString()
                : QString::fromUtf8(QJsonDocument(item.toArray()).toJson(QJsonDocument::Compact)));
    return list;
}

// The player service: node harness/player.mjs --serve, started at the first movie and kept for
// the run; one JSON request per line in, one answer per line out.
class Player {
public:
    // Closing the service's input lets it end on its own. If it has not ended after 10 s it is
    // killed, then given 2 s more to be reaped.
    ~Player() {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(10000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // Writes every request before reading any answer, so the service may answer in any order; the
    // answers are put back in request order by their ids. Gives an empty vector, with `failure`
    // set, when the service cannot start or stops answering.
    std::vector<QJsonObject> Run(const std::vector<QJsonObject>& requests, QString* failure) {
        if (!start(failure))
            return {};
        std::map<qint64, size_t> places;
        for (size_t i = 0; i < requests.size(); ++i) {
            QJsonObject request = requests[i];
            // Ids keep increasing over all calls, so an answer left over from an earlier batch
            // cannot match a request of this one.
            const qint64 id = ++lastId_;
            request[QStringLiteral("id")] = id;
            places[id] = i;
            process_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        }
        std::vector<QJsonObject> answers(requests.size());
        size_t received = 0;
        while (received < requests.size()) {
            const QJsonObject answer = readLine(failure);
            if (answer.isEmpty())
                return {};
            const auto slot = places.find(answer.value(QStringLiteral("id")).toInteger());
            // An answer whose id is not in this batch is read and dropped without counting towards
            // `received`.
            if (slot == places.end())
                continue;
            answers[slot->second] = answer;
            ++received;
        }
        return answers;
    }

private:
    // The service is started at most once per run. Once it has run and ended, later calls fail
    // with what it wrote to standard error, and it is not restarted.
    bool start(QString* failure) {
        if (process_.state() == QProcess::Running)
            return true;
        if (started_) {
            *failure = QStringLiteral("the player service ended: ") + stderr_;
            return false;
        }
        started_ = true;
        process_.setProgram(QStringLiteral("node"));
        process_.setArguments(
            {kDir + QStringLiteral("/harness/player.mjs"), QStringLiteral("--serve")});
        process_.setReadChannel(QProcess::StandardOutput);
        process_.start();
        if (!process_.waitForStarted(10000)) {
            *failure = QStringLiteral("node did not start: ") + process_.errorString();
            return false;
        }
        // The service's first line must be an object with "ready" true. If readLine fails, the
        // empty object gives false, with `failure` already set.
        const QJsonObject ready = readLine(failure);
        return ready.value(QStringLiteral("ready")).toBool();
    }

    // The next answer line; empty when the service ended or stayed silent for two minutes.
    QJsonObject readLine(QString* failure) {
        // Standard error is drained on each pass so that its text can explain a failure.
        // waitForReadyRead waits at most two minutes for more output.
        while (!process_.canReadLine()) {
            stderr_ += QString::fromUtf8(process_.readAllStandardError());
            if (process_.state() != QProcess::Running || !process_.waitForReadyRead(120000)) {
                stderr_ += QString::fromUtf8(process_.readAllStandardError());
                *failure = QStringLiteral("the player service did not answer: ") + stderr_;
                return {};
            }
        }
        const QByteArray line = process_.readLine();
        // A line that is not a JSON object gives an empty object, which Run treats as the end of
        // the service.
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        if (answer.isEmpty())
            *failure = QStringLiteral("unreadable answer: ") + QString::fromUtf8(line);
        return answer;
    }

    QProcess process_;
    // Records that a start was tried, so start never launches a second process.
    bool started_ = false;
    // The last request id handed out, shared by all batches.
    qint64 lastId_ = 0;
    // Everything the service has written to standard error so far.
    QString stderr_;
};

// One Player serves the whole process. It is built on first use, and its destructor stops the
// service at exit.
Player& player() {
    static Player instance;
    return instance;
}

} // namespace

// Checks every tool before answering, so `why` names all the missing tools at once. `why` is
// written only when something is missing.
bool ToolsAvailable(QString* why) {
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        missing << QStringLiteral("node");
    for (const char* package : {"playwright-core", "@ruffle-rs/ruffle"})
        if (!QFileInfo::exists(kDir + QStringLiteral("/node_modules/") +
                               QString::fromLatin1(package) + QStringLiteral("/package.json")))
            missing << QStringLiteral("tests/e2e/node_modules/") + QString::fromLatin1(package);
    if (!QFileInfo(kChromium).isExecutable())
        missing << kChromium;
    // Static, so the Python import check runs once per process.
    static const bool yaswfp =
        QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import yaswfp")}) == 0;
    if (!yaswfp)
        missing << QStringLiteral("python3-yaswfp");
    if (missing.isEmpty())
        return true;
    *why = QStringLiteral("end-to-end tools missing (run scripts/install-deps): ") +
           missing.join(QStringLiteral(", "));
    return false;
}

bool ToolsRequired() {
    return qEnvironmentVariableIsSet("QUILLO_E2E_REQUIRED");
}

QString MoviePath(const QString& name) {
    return runDir().filePath(name);
}

QString Save(clsSWFAdmin& swf, const QString& name) {
    const QString path = MoviePath(name);
    swf.Save(path);
    return path;
}

// Waits up to a minute for the script. Empty or unreadable output makes the result fail with the
// script's standard error; otherwise ok and error come from the script's own verdict.
Parsed Parse(const QString& path) {
    Parsed parsed;
    QProcess python;
    python.start(kPython, {kDir + QStringLiteral("/harness/parse_swf.py"), path});
    if (!python.waitForFinished(60000)) {
        parsed.error = QStringLiteral("yaswfp did not finish");
        return parsed;
    }
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (result.isEmpty()) {
        parsed.error =
            QStringLiteral("yaswfp failed: ") + QString::fromUtf8(python.readAllStandardError());
        return parsed;
    }
    parsed.ok = result.value(QStringLiteral("ok")).toBool();
    parsed.error = result.value(QStringLiteral("error")).toString();
    parsed.version = result.value(QStringLiteral("version")).toInt();
    parsed.compressed = result.value(QStringLiteral("compressed")).toBool();
    parsed.frames = result.value(QStringLiteral("frames")).toInt();
    parsed.tags = fromJson(result.value(QStringLiteral("tags")));
    for (const QJsonValue& entry : result.value(QStringLiteral("details")).toArray())
        parsed.details.push_back(entry.toObject());
    const QJsonArray stage = result.value(QStringLiteral("stage")).toArray();
    // The stage arrives as a [width, height] array; a missing entry reads as 0.
    parsed.stage = QSize(stage.at(0).toInt(), stage.at(1).toInt());
    return parsed;
}

std::vector<QJsonObject> Parsed::Details(const QString& tag) const {
    std::vector<QJsonObject> found;
    for (const QJsonObject& entry : details)
        if (entry.value(QStringLiteral("tag")).toString() == tag)
            found.push_back(entry);
    return found;
}

QStringList SpriteBodyFaults(const Parsed& parsed) {
    static const QStringList timeline = {
        "ShowFrame",       "PlaceObject",      "PlaceObject2",     "PlaceObject3", "RemoveObject",
        "RemoveObject2",   "DoAction",         "StartSound",       "StartSound2",  "FrameLabel",
        "SoundStreamHead", "SoundStreamHead2", "SoundStreamBlock", "VideoFrame",   "End"};
    QStringList faults;
    int sprites = 0;
    // A sprite's tags follow its name as a JSON list, nested for a sprite inside it; `owner`
    // numbers the sprite whose body `tags` is, 0 for the movie.
    std::function<void(const QJsonArray&, int)> walk = [&](const QJsonArray& tags, int owner) {
        // `last` holds the number of the most recent DefineSprite at this level, so the list that
        // follows it is walked as that sprite's body. Sprites are numbered as they are met in this
        // depth-first walk, which follows file order. For example, ["DefineSprite", ["ShowFrame",
        // "DefineShape"]] gives "sprite 1: DefineShape". Top-level tags, with owner 0, are never
        // reported.
        int last = 0;
        for (const QJsonValue& tag : tags) {
            if (tag.isArray()) {
                walk(tag.toArray(), last);
                continue;
            }
            const QString name = tag.toString();
            if (owner != 0 && !timeline.contains(name))
                faults << QStringLiteral("sprite %1: %2").arg(owner).arg(name);
            if (name == QStringLiteral("DefineSprite"))
                last = ++sprites;
        }
    };
    // fromJson flattened the nested lists into JSON text, so entries starting with '[' are parsed
    // back into arrays to rebuild the tree.
    QJsonArray top;
    for (const QString& tag : parsed.tags) {
        if (tag.startsWith(QLatin1Char('[')))
            top.append(QJsonDocument::fromJson(tag.toUtf8()).array());
        else
            top.append(tag);
    }
    walk(top, 0);
    return faults;
}

QStringList TagMismatches(const QStringList& paths, const std::vector<QStringList>& tags) {
    QStringList problems;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const Parsed parsed = Parse(paths[i]);
        if (!parsed.ok)
            problems << paths[i] + QStringLiteral(": ") + parsed.error;
        else if (static_cast<size_t>(i) >= tags.size() ||
                 parsed.tags != tags[static_cast<size_t>(i)])
            problems << paths[i] + QStringLiteral(": ") + parsed.tags.join(QStringLiteral(", "));
    }
    return problems;
}

std::vector<Played> PlayAll(const QStringList& paths, const PlayOptions& options) {
    std::vector<QJsonObject> requests;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A ".html" path is sent under "page" and anything else under "movie", always as an
        // absolute path.
        const bool page = paths[i].endsWith(QStringLiteral(".html"));
        QJsonObject request{{page ? QStringLiteral("page") : QStringLiteral("movie"),
                             QFileInfo(paths[i]).absoluteFilePath()},
                            {QStringLiteral("screenshot"),
                             MoviePath(QStringLiteral("shot-%1-%2.png")
                                           .arg(QFileInfo(paths[i]).completeBaseName())
                                           .arg(i))}};
        // Options are sent only when set, so the service's defaults apply otherwise.
        if (!options.until.isEmpty())
            request[QStringLiteral("until")] = options.until;
        if (options.quietMs > 0)
            request[QStringLiteral("quietMs")] = options.quietMs;
        if (options.timeoutMs > 0)
            request[QStringLiteral("timeoutMs")] = options.timeoutMs;
        if (!options.renderer.isEmpty())
            request[QStringLiteral("renderer")] = options.renderer;
        if (!options.clicks.empty()) {
            QJsonArray clicks;
            // Each click goes as an [x, y] pair, in the order given.
            for (const QPoint& p : options.clicks)
                clicks.append(QJsonArray{p.x(), p.y()});
            request[QStringLiteral("clicks")] = clicks;
        }
        requests.push_back(request);
    }
    QString failure;
    // The whole batch goes to the service in one Run. An empty answer list means the service
    // failed, and every result then carries that failure.
    const std::vector<QJsonObject> answers = player().Run(requests, &failure);
    std::vector<Played> results(static_cast<size_t>(paths.size()));
    for (size_t i = 0; i < results.size(); ++i) {
        Played& played = results[i];
        if (answers.empty()) {
            played.error = failure;
            continue;
        }
        const QJsonObject& answer = answers[i];
        played.ok = answer.value(QStringLiteral("ok")).toBool();
        played.error = answer.value(QStringLiteral("error")).toString();
        played.traces = fromJson(answer.value(QStringLiteral("traces")));
        played.errors = fromJson(answer.value(QStringLiteral("errors")));
        const QString shot = requests[i].value(QStringLiteral("screenshot")).toString();
        // The service writes the screenshot to the requested file. An ok answer whose file cannot
        // be loaded is turned into a failure.
        if (played.ok && !played.screenshot.load(shot)) {
            played.ok = false;
            played.error = QStringLiteral("no screenshot");
        }
    }
    return results;
}

Played Play(const QString& path, const PlayOptions& options) {
    // A batch of one. front() always exists, since PlayAll gives one result per path.
    return PlayAll({path}, options).front();
}

// An ActionPush record, code 0x96, with a 2-byte little-endian length, followed by ActionTrace.
// The payload is the type byte 0, the UTF-8 text and its closing zero, hence size + 2. For "end"
// the length is 5, and the bytes are 96 05 00 00 65 6E 64 00 26.
QByteArray PushTrace(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray actions;
    const auto length = static_cast<std::uint16_t>(utf8.size() + 2);
    actions.append('\x96')
        .append(static_cast<char>(length & 0xFF))
        .append(static_cast<char>(length >> 8));
    actions.append('\0').append(utf8).append('\0'); // type 0: a string
    actions.append('\x26');                         // ActionTrace
    return actions;
}

std::vector<QStringList> TraceActionsAll(const std::vector<QByteArray>& actions,
                                         std::int32_t version) {
    // Counts over all calls, so each movie of the run gets its own file name.
    static int serial = 0;
    QStringList paths;
    std::vector<QString> failures(actions.size());
    // Movies are built and saved under the requested version, and the global is restored before
    // they are played.
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = version;
    for (size_t i = 0; i < actions.size(); ++i) {
        clsSWFAdmin swf;
        swf.Ver(version);
        swf.SetDimension(0, 2000, 0, 2000, 0);
        swf.FrameCount(1);
        auto tested = std::make_shared<clsSWFTagDoAction>();
        tested->bufAction(actions[i]);
        swf.AddTag(1, tested, false);
        // A DoAction of its own: it runs whatever the tested actions do to the timeline.
        auto end = std::make_shared<clsSWFTagDoAction>();
        end->bufAction(PushTrace(kEndMarker) + QByteArray(1, '\x07')); // ActionStop
        swf.AddTag(1, end, false);
        const QString path = Save(swf, QStringLiteral("actions-%1.swf").arg(++serial));
        const Parsed parsed = Parse(path);
        if (!parsed.ok)
            failures[i] = QStringLiteral("error: does not parse: ") + parsed.error;
        // A movie that does not parse is still played, so `paths` stays aligned with `actions` and
        // with the results of PlayAll; its parse failure takes precedence below.
        paths << path;
    }
    mdlSWFTag::CurrentSWFVersion = saved;
    PlayOptions options;
    // Playing ends when the marker is traced, so for a movie that plays through, the marker is its
    // last trace.
    options.until = kEndMarker;
    const std::vector<Played> played = PlayAll(paths, options);
    std::vector<QStringList> results;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!failures[i].isEmpty()) {
            results.push_back({failures[i]});
        } else if (!played[i].ok) {
            results.push_back({QStringLiteral("error: ") + played[i].error});
        } else {
            QStringList lines = played[i].traces;
            lines.removeLast(); // the end marker
            results.push_back(lines);
        }
    }
    return results;
}

QStringList TraceActions(const QByteArray& actions, std::int32_t version) {
    return TraceActionsAll({actions}, version).front();
}

} // namespace e2e
