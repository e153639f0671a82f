#include "ui/widgets/mdlShortCutMenu.h"

#include "core/ProgramFolder.h"
#include "core/mdlKeyFunc.h"
#include "platform/ini/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mdlShortCutMenu {
namespace {

QString& iniPath() {
    static QString path;
    return path;
}

} // namespace

QString UserShortCutPath() {
    return mdlMain::UserFileFolder() + QStringLiteral("/shortcut/shortCutKey.ini");
}

QString DefaultShortCutPath() {
    return mdlMain::ProgramFolder() + QStringLiteral("/shortcut/default/shortCutKey.ini");
}

void SetShortCutIniPath() {
    const QString user = UserShortCutPath();
    iniPath() = QFileInfo(user).isFile() ? user : DefaultShortCutPath();
}

const QString& ShortCutIniPath() {
    return iniPath();
}

void ReadShortCutKey(const QString& section, bool& Shift, bool& Ctrl, bool& Alt,
                     std::int32_t& VKey) {
    const QString& path = iniPath();
    Shift = ini::GetPrivateProfileInt(section, u"Shift", 0, path) != 0;
    Ctrl = ini::GetPrivateProfileInt(section, u"Ctrl", 0, path) != 0;
    Alt = ini::GetPrivateProfileInt(section, u"Alt", 0, path) != 0;
    VKey = ini::GetPrivateProfileInt(section, u"VKey", 0, path);
}

bool WriteShortCutKey(const QString& section, bool Shift, bool Ctrl, bool Alt, std::int32_t VKey,
                      QString* reason) {
    const QString path = UserShortCutPath();
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) {
        if (reason)
            *reason = QStringLiteral("フォルダを作成できません。");
        return false;
    }
    // The user's copy exists after every write, also one that only removes keys: it then holds
    // the whole assignment and the default copy no longer counts.
    if (!QFileInfo::exists(path)) {
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly)) {
            if (reason)
                *reason = empty.errorString();
            return false;
        }
    }
    bool written = true;
    if (VKey == 0) {
        written = ini::DeleteSection(section, path);
    } else {
        const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        written = ini::WritePrivateProfileString(section, u"Shift", flag(Shift), path) &&
                  ini::WritePrivateProfileString(section, u"Ctrl", flag(Ctrl), path) &&
                  ini::WritePrivateProfileString(section, u"Alt", flag(Alt), path) &&
                  ini::WritePrivateProfileString(section, u"VKey", QString::number(VKey), path);
    }
    if (!written && reason) {
        const QFileInfo now(path);
        if (now.exists() && !now.isWritable())
            *reason = QStringLiteral("ファイルに書き込む権限がありません。");
        else if (!QFileInfo(now.absolutePath()).isWritable())
            *reason = QStringLiteral("フォルダに書き込む権限がありません。");
        else
            *reason = QStringLiteral("ファイルに書き込めません。");
    }
    return written;
}

QString CaptionHead(const QString& caption) {
    const qsizetype tab = caption.indexOf(u'\t');
    return tab < 0 ? caption : caption.left(tab);
}

QString KeyText(bool Shift, bool Ctrl, bool Alt, std::int32_t VKey, bool shiftFirst) {
    QString text;
    if (Shift && shiftFirst)
        text += QStringLiteral("Shift+");
    if (Ctrl)
        text += QStringLiteral("Ctrl+");
    if (Shift && !shiftFirst)
        text += QStringLiteral("Shift+");
    if (Alt)
        text += QStringLiteral("Alt+");
    return text + mdlKeyFunc::GetKeyName(VKey);
}

} // namespace mdlShortCutMenu
