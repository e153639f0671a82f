// The script corpus of scripts/: every script compiled through the compiler bridge for each of
// its SWF versions, played in the independent player; the traced lines equal the expected ones.
// A script's first line may name its versions ("// versions: 7 8"; else 6, 7 and 8); the
// expected lines are in <name>.expected, or <name>.v<version>.expected where a version differs.
#include "E2E.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct CorpusRun {
    QString name;
    std::int32_t version;
    QStringList expected;
};

} // namespace

TEST(ActionScript, CorpusTracesTheExpectedLines) {
    E2E_REQUIRE_TOOLS();
    const QDir dir(QStringLiteral(QUILLO_E2E_DIR "/scripts"));
    const QStringList scripts = dir.entryList({QStringLiteral("*.as")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    std::map<std::int32_t, std::vector<CorpusRun>> runs;
    std::map<std::int32_t, std::vector<QByteArray>> actions;
    const QRegularExpression versionsLine(QStringLiteral("^// versions:([ 0-9]+)"));
    for (const QString& file : scripts) {
        const QString name = file.chopped(3);
        const QString source = readText(dir.filePath(file));
        QList<std::int32_t> versions{6, 7, 8};
        if (const auto m = versionsLine.match(source); m.hasMatch()) {
            versions.clear();
            for (const QString& v : m.captured(1).split(u' ', Qt::SkipEmptyParts))
                versions << v.toInt();
        }
        for (const std::int32_t version : versions) {
            QString expectedPath =
                dir.filePath(QStringLiteral("%1.v%2.expected").arg(name).arg(version));
            if (!QFile::exists(expectedPath))
                expectedPath = dir.filePath(name + QStringLiteral(".expected"));
            QByteArray compiled;
            ASSERT_TRUE(mdlSWFAuthoring::CompileActionScript(compiled, source, version, true))
                << name.toStdString() << " SWF " << version << ": " << compiled.toStdString();
            runs[version].push_back(
                {name, version, readText(expectedPath).split(u'\n', Qt::SkipEmptyParts)});
            actions[version].push_back(compiled);
        }
    }
    for (const auto& [version, list] : runs) {
        const std::vector<QStringList> traced = e2e::TraceActionsAll(actions[version], version);
        ASSERT_EQ(traced.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(traced[i], list[i].expected)
                << list[i].name.toStdString() << " at SWF " << version;
    }
}
