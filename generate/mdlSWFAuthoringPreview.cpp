/*
 * Builds the HTML page that goes beside a movie from the template "template.txt". LoadPageTemplate
 * reads the template. MkHtmlFromTemplate replaces its placeholders with the movie's values and the
 * HTML settings, removing options that are not set. SavePage writes the result in code page 932
 * but refuses to overwrite the movie itself. WriteMoviePage chains the three for the generate
 * command, and the preview command uses the same pieces.
 */
#include "generate/mdlSWFAuthoringPreview.h"

#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/mdlSWFTag.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace mdlSWFAuthoring {
namespace {

// Removals match a placeholder followed by CRLF, so in a template with LF-only line ends those
// placeholders stay.
const QString kCrLf = QStringLiteral("\r\n");

QString placeholder(const char* name) {
    return QStringLiteral("<<") + QLatin1String(name) + QStringLiteral(">>");
}

// Removes a parameter line ("<<P_x>>" with its line end) and an attribute ("<<E_x>>" with the
// blank after it); a placeholder without them stays as it is.
void removeOption(QString& page, const char* name) {
    // `name` is expected in upper case here, as it appears in the placeholder.
    page.replace(QStringLiteral("<<P_") + QLatin1String(name) + QStringLiteral(">>") + kCrLf,
                 QString());
    page.replace(QStringLiteral("<<E_") + QLatin1String(name) + QStringLiteral(">> "), QString());
}

// The name is upper-cased for the placeholder and kept as given in the output. For example,
// ("wmode", "opaque") turns <<P_WMODE>> into <PARAM NAME="wmode" VALUE="opaque"> and <<E_WMODE>>
// into wmode="opaque".
void setOption(QString& page, const char* name, const QString& value) {
    const QString escaped = value.toHtmlEscaped();
    const QString key = QLatin1String(name);
    page.replace(QStringLiteral("<<P_") + key.toUpper() + QStringLiteral(">>"),
                 QStringLiteral("<PARAM NAME=\"") + key + QStringLiteral("\" VALUE=\"") + escaped +
                     QStringLiteral("\">"));
    page.replace(QStringLiteral("<<E_") + key.toUpper() + QStringLiteral(">>"),
                 key + QStringLiteral("=\"") + escaped + QStringLiteral("\""));
}

// A switch that is on by leaving its parameter out, written only when off.
void flagOption(QString& page, const char* name, const char* upper, bool on) {
    if (on)
        removeOption(page, upper);
    else
        setOption(page, name, QStringLiteral("false"));
}

// A text option written only when set.
void textOption(QString& page, const char* name, const char* upper, const QString& value) {
    if (value.isEmpty())
        removeOption(page, upper);
    else
        setOption(page, name, value);
}

// The lines are joined without a trailing line end, so the template's own line end after the
// placeholder closes the block.
QString anchorScript() {
    return QStringList{QStringLiteral("<script language=\"JavaScript\">"),
                       QStringLiteral("function flashGetHref() { return location.href; }"),
                       QStringLiteral("function flashPutHref(href) { location.href = href; }"),
                       QStringLiteral("function flashGetTitle() { return document.title; }"),
                       QStringLiteral("function flashPutTitle(title) { document.title = title; }"),
                       QStringLiteral("</script>")}
        .join(kCrLf);
}

QString anchorLines(const StringBuffer& anchors) {
    QStringList lines;
    // Skipping empty parts drops the piece after the final TAB terminator: "a\tb\t" gives two
    // anchors.
    for (const QString& name : anchors.Text().split(QLatin1Char('\t'), Qt::SkipEmptyParts))
        lines << QStringLiteral("<A NAME=\"") + name.toHtmlEscaped() + QStringLiteral("\"></A>");
    return lines.join(kCrLf);
}

} // namespace

void MkHtmlFromTemplate(QString& page, std::int32_t swfVersion, const QString& fileName,
                        std::int32_t width, std::int32_t height, const StringBuffer* anchors) {
    // For example, version 8 becomes "8,0,0,0".
    page.replace(placeholder("VERSION"), QString::number(swfVersion) + QStringLiteral(",0,0,0"));

    const QString unit = mdlMain::GetHtmlSizeUnit();
    // No unit uses the movie's own pixel size. "percent" adds "%" to the configured sizes. Any
    // other unit leaves both placeholders untouched.
    if (unit.isEmpty()) {
        page.replace(placeholder("WIDTH"), QString::number(width));
        page.replace(placeholder("HEIGHT"), QString::number(height));
    } else if (unit == QStringLiteral("pixel") || unit == QStringLiteral("percent")) {
        const QString suffix = unit == QStringLiteral("percent") ? QStringLiteral("%") : QString();
        page.replace(placeholder("WIDTH"), QString::number(mdlMain::GetHtmlWidth()) + suffix);
        page.replace(placeholder("HEIGHT"), QString::number(mdlMain::GetHtmlHeight()) + suffix);
    }

    // ALIGN and QUALITY are always replaced, even by an empty setting.
    page.replace(placeholder("ALIGN"), mdlMain::GetHtmlAlign().toHtmlEscaped());
    page.replace(placeholder("QUALITY"), mdlMain::GetHtmlQuality().toHtmlEscaped());
    flagOption(page, "play", "PLAY", mdlMain::GetHtmlPlay());
    flagOption(page, "loop", "LOOP", mdlMain::GetHtmlLoop());
    flagOption(page, "menu", "MENU", mdlMain::GetHtmlMenu());
    textOption(page, "scale", "SCALE", mdlMain::GetHtmlScale());
    textOption(page, "salign", "SALIGN", mdlMain::GetHtmlSAlign());
    textOption(page, "wmode", "WMODE", mdlMain::GetHtmlWMode());

    page.replace(placeholder("FILENAME"), fileName.toHtmlEscaped());
    const auto dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The ID drops only the last extension: "a.b.swf" gives "a.b".
    page.replace(placeholder("ID"), (dot < 0 ? fileName : fileName.left(dot)).toHtmlEscaped());

    // This gate reads the builder's current SWF version, not `swfVersion`. Without anchors, each
    // placeholder is removed along with its CRLF.
    if (mdlSWFTag::CurrentSWFVersion >= 6 && mdlMain::GetHtmlNamedAnchors() && anchors &&
        anchors->Length() > 0) {
        page.replace(placeholder("H_ANCHOR"), anchorScript());
        page.replace(placeholder("B_ANCHOR"), anchorLines(*anchors));
    } else {
        page.replace(placeholder("H_ANCHOR") + kCrLf, QString());
        page.replace(placeholder("B_ANCHOR") + kCrLf, QString());
    }
}

bool LoadPageTemplate(QString& page) {
    QByteArray bytes;
    // A read that throws VbError counts as a missing template, and an empty file also gives false.
    try {
        if (!mdlMain::LoadFileToArray(
                bytes, QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("template.txt"))) ||
            bytes.isEmpty())
            return false;
    } catch (const vb::VbError&) {
        return false; // missing
    }
    page = vb::cp932::Decode(bytes);
    return true;
}

bool SavePage(const QString& page, const QString& pagePath, const QString& moviePath,
              WholeFile::Sync sync) {
    // Absolute paths are compared first because canonical paths are empty for files that do not
    // exist. The canonical check catches links and other names for the same existing file.
    const QFileInfo pageFile(pagePath);
    const QFileInfo movieFile(moviePath);
    if (pageFile.absoluteFilePath() == movieFile.absoluteFilePath() ||
        (pageFile.exists() && movieFile.exists() &&
         pageFile.canonicalFilePath() == movieFile.canonicalFilePath()))
        return false;
    // A path that has no native form writes nothing.
    const QString native = StoredPath::ToNative(pagePath);
    if (native.isEmpty())
        return false;
    try {
        // Only VbError becomes false; any other exception passes on to the caller.
        WholeFile::Write(native, vb::cp932::Encode(page), QStringLiteral("SavePage"), sync);
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

void WriteMoviePage(const QString& moviePath, std::int32_t width, std::int32_t height,
                    const StringBuffer& anchors) {
    const QString cannotSave = QStringLiteral("HTMLファイルが保存できません。");
    QString page;
    // A template that cannot be read stops the command before any file is written.
    if (!LoadPageTemplate(page)) {
        prompt::MsgBox(QStringLiteral("template.txt が開けません。\n") + cannotSave,
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        return;
    }
    const QFileInfo movie(moviePath);
    MkHtmlFromTemplate(page, mdlSWFTag::CurrentSWFVersion, movie.fileName(), width, height,
                       &anchors);
    // For example, "clip.v2.swf" gives "clip.v2.html".
    const QString pagePath =
        movie.dir().filePath(movie.completeBaseName() + QStringLiteral(".html"));
    if (!SavePage(page, pagePath, moviePath))
        prompt::MsgBox(pagePath + QStringLiteral(" に書き込めません。\n") + cannotSave,
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

} // namespace mdlSWFAuthoring
