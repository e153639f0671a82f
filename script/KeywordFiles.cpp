#include "script/KeywordFiles.h"

#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/WholeFile.h"
#include "core/mdlColor.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/cp932.h"

#include <QDir>
#include <QFileInfo>

namespace mdlMain {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What a list that can't be read shows: the description of the failed sizing of its array.
void reportUnreadable() {
    prompt::MsgBox(vb::standardDescription(vb::err::SubscriptOutOfRange));
}

// The lines of a list file; none when it is missing, empty, too large or unreadable. A
// zero-length file is read as empty: the reading step would report it as an error at every load.
QStringList readLines(const QString& name) {
    const QString path = KeywordFilePath(name);
    if (path.isEmpty())
        return {};
    const qint64 size = QFileInfo(path).size();
    if (size == 0)
        return {};
    if (size > kMaxKeywordFileBytes) {
        reportUnreadable();
        return {};
    }
    QByteArray bytes;
    try {
        if (!LoadFileToArray(bytes, StoredPath::FromNative(path)))
            return {};
    } catch (const vb::VbError&) {
        return {}; // gone since it was chosen
    }
    return vb::cp932::Decode(bytes).split(kCrLf);
}

// The whole file is replaced only once written completely (as SaveArrayToFile writes it); the
// write itself is called here for its reason when it fails.
bool writeText(const QString& text, const QString& path, QString* failure) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (failure)
            *failure = path + QStringLiteral("\n") +
                       QStringLiteral("フォルダを作成できません。[%1]").arg(folder);
        return false;
    }
    try {
        WholeFile::Write(path, vb::cp932::Encode(text), QStringLiteral("SaveArrayToFile"));
    } catch (const vb::VbError& e) {
        if (failure)
            *failure = path + QStringLiteral("\n") + e.description();
        return false;
    }
    return true;
}

} // namespace

QString KeywordFilePath(const QString& name) {
    const QString user = UserKeywordFilePath(name);
    if (QFileInfo::exists(user))
        return user;
    const QString shipped =
        QDir(ProgramFolder()).filePath(QStringLiteral("keyword/default/") + name);
    return QFileInfo::exists(shipped) ? shipped : QString();
}

QString LoadKeywordFile(const QString& name, QStringList& keywords) {
    QStringList lines = readLines(name);
    keywords.clear();
    bool tooLong = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxKeywordLength)
            tooLong = true;
        else if (!lines[i].isEmpty())
            keywords.append(lines[i]);
    }
    if (tooLong)
        reportUnreadable();
    if (keywords.isEmpty())
        keywords.append(QString());
    return lines.isEmpty() ? QString() : lines.front();
}

std::array<std::int32_t, 8> ReadColorFile(std::int32_t fallback) {
    std::array<std::int32_t, 8> colors;
    colors.fill(fallback);
    const QStringList lines = readLines(QStringLiteral("color.txt"));
    for (qsizetype i = 0; i < lines.size() && i < qsizetype(colors.size()); ++i) {
        QString line = lines[i];
        line.replace(u'#', QStringLiteral("&H"));
        try {
            colors[std::size_t(i)] = vb::CLng(line) & 0xFFFFFF;
        } catch (const vb::VbError&) {
            // Not a colour (empty, no number, too large): the default stays.
        }
    }
    return colors;
}

QString UserKeywordFilePath(const QString& name) {
    return QDir(UserFileFolder()).filePath(QStringLiteral("keyword/") + name);
}

bool WriteKeywordFile(const QStringList& keywords, const QString& name, const QString& path,
                      QString* failure) {
    return writeText(name + kCrLf + keywords.join(kCrLf), path, failure);
}

bool WriteColorFile(const std::array<std::int32_t, 8>& colors, QString* failure) {
    QStringList lines;
    for (const std::int32_t color : colors)
        lines.append(mdlColor::ColorToHtml(color));
    return writeText(lines.join(kCrLf), UserKeywordFilePath(QStringLiteral("color.txt")), failure);
}

} // namespace mdlMain
