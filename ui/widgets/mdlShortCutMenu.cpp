/*
 * Locates, reads and writes the short-cut INI file, and builds the section names and key texts the
 * menus use. ReadShortCutKey reads the path that SetShortCutIniPath stored in a static string, so
 * that path must be set first. WriteShortCutKey always targets the user's copy and rebuilds its
 * whole text in memory with the ini helpers before writing it out.
 */
#include "ui/widgets/mdlShortCutMenu.h"

#include "core/ProgramFolder.h"
#include "core/WholeFile.h"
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
    // The choice is made only here. After a write creates the user's copy, reads go on using the
    // default copy until this runs again.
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
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // mkpath also returns true for a folder that already exists, so only a failure to create the
    // folder stops the write.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("フォルダを作成できません。"));
    // The new copy starts from the file in effect: without a user copy the defaults carry over
    // whole. It takes the old copy's place in one write, so a failure keeps the keys in force.
    const QString current = QFileInfo(path).isFile() ? path : DefaultShortCutPath();
    QByteArray text;
    // With neither copy present, the text starts empty and the written file holds only this
    // change.
    if (QFileInfo::exists(current)) {
        QFile file(current);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        text = file.readAll();
    }
    // A VKey of 0 means no key, so the section is dropped rather than storing zeros.
    if (VKey == 0) {
        text = ini::RemoveSection(text, section);
    } else {
        const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        text = ini::SetValue(text, section, u"Shift", flag(Shift));
        text = ini::SetValue(text, section, u"Ctrl", flag(Ctrl));
        text = ini::SetValue(text, section, u"Alt", flag(Alt));
        text = ini::SetValue(text, section, u"VKey", QString::number(VKey));
    }
    try {
        WholeFile::Write(path, text, QStringLiteral("WriteShortCutKey"));
    } catch (const vb::VbError& e) {
        return fail(vb::standardDescription(e.number()));
    }
    return true;
}

QString CaptionHead(const QString& caption) {
    const qsizetype tab = caption.indexOf(u'\t');
    // The text after a TAB is the key shown on the menu: "&Open\tCtrl+O" gives "&Open".
    return tab < 0 ? caption : caption.left(tab);
}

QString SectionName(const ShortCutItem& entry, const QString& suffix) {
    if (!entry.Section.isEmpty())
        return entry.Section + suffix;
    // An entry with no Section and a deleted or unset menu gets the suffix alone.
    return (entry.Menu ? CaptionHead(entry.Menu->text()) : QString()) + suffix;
}

// Only Shift moves; Alt always comes last before the key. Shift and Ctrl with shiftFirst false
// give "Ctrl+Shift+" followed by the key's name.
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
