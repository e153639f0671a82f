#include "ui/dialogs/frmVersionInfo.h"

#include "core/vb/convert.h"

namespace frmVersionInfo {

QString FlashVersionText(std::int32_t flashVersion) {
    return QStringLiteral("Flashプラグイン：") + vb::CStr(double(flashVersion) / 65536.0);
}

QString DllVersionLine(const QString& nameField, const QString& version, const QString& credit) {
    constexpr int kVersionWidth = 9;
    return nameField + version.left(kVersionWidth).leftJustified(kVersionWidth) + credit;
}

QString FileVersionText(const QString& resourceVersion) {
    QString text = resourceVersion;
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

} // namespace frmVersionInfo
