#include "ui/dialogs/frmVersionInfo.h"

#include "core/ProgramFolder.h"
#include "core/vb/convert.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <mpg123.h>
#include <zlib.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QFont gothic(double points) {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(points);
    return font;
}

void place(QWidget* widget, float left, float top, float width, float height) {
    ControlPlace::Left(widget, left);
    ControlPlace::Top(widget, top);
    ControlPlace::Width(widget, width);
    ControlPlace::Height(widget, height);
}

} // namespace

frmVersionInfo::frmVersionInfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(PictureBox::TwipsToPixels(6855), PictureBox::TwipsToPixels(4485));

    ShockwaveFlash1 = MakePlayer(this);
    place(ShockwaveFlash1.view, 1020, 60, 4800, 1800);

    Label1 = new QLabel(QStringLiteral("Quillo  Copyright (C) the Quillo developers"), this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label1, 120, 1920, 4800, 240);

    picFraFlashVersion = new PictureBox(this);
    place(picFraFlashVersion, 120, 2370, 6615, 555);
    fraFlashVersion_ = new clsFrame(this);
    fraFlashVersion_->FillColor(0xFFFFFFu);
    fraFlashVersion_->PictureBox(picFraFlashVersion);
    lblFlashVersion = new QLabel(picFraFlashVersion);
    lblFlashVersion->setFont(gothic(9));
    place(lblFlashVersion, 120, 180, 5000, 240);

    picFraDllVersion = new PictureBox(this);
    place(picFraDllVersion, 120, 2970, 6615, 1455);
    fraDllVersion_ = new clsFrame(this);
    fraDllVersion_->FillColor(0xFFFFFFu);
    fraDllVersion_->Caption(QStringLiteral("Dllバージョン（敬称省略）"));
    fraDllVersion_->PictureBox(picFraDllVersion);
    lblDllVersion = new QLabel(picFraDllVersion);
    lblDllVersion->setFont(gothic(9));
    lblDllVersion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblDllVersion, 120, 240, 6435, 1155);

    PlayerControl& player = *ShockwaveFlash1.control;
    lblFlashVersion->setText(FlashVersionText(player.FlashVersion()));
    lblDllVersion->setText(DllVersionText().replace(kCrLf, QStringLiteral("\n")));
    player.Movie(QStringLiteral("Window"));
    player.Movie(QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("version/version.swf")));
    player.Quality(1);
    player.Loop(true);
    player.SetVariable(QStringLiteral("p_version"), mdlMain::GetVersionString());
    player.SetVariable(QStringLiteral("blGetVersion"), QStringLiteral("true"));
}

frmVersionInfo::~frmVersionInfo() = default;

void frmVersionInfo::ShowAbout(QWidget* owner) {
    frmVersionInfo box(owner);
    if (owner)
        box.move(owner->geometry().center() - box.rect().center());
    box.exec();
}

QString frmVersionInfo::FlashVersionText(std::int32_t flashVersion) {
    return QStringLiteral("Flashプラグイン：") + vb::CStr(double(flashVersion) / 65536.0);
}

QString frmVersionInfo::DllVersionLine(const QString& nameField, const QString& version,
                                       const QString& credit) {
    constexpr int kVersionWidth = 9;
    return nameField + version.left(kVersionWidth).leftJustified(kVersionWidth) + credit;
}

QString frmVersionInfo::FileVersionText(const QString& resourceVersion) {
    QString text = resourceVersion;
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

QString frmVersionInfo::DllVersionText() {
    const QString own = FileVersionText(mdlMain::GetVersionString());
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // zlib's text ends at its zero, 16 bytes at most.
    const QString zlib = QString::fromLatin1(zlibVersion(), int(qstrnlen(zlibVersion(), 16)));
    const QStringList lines{
        QStringLiteral("aclib.dll   ：") + built.toString(QStringLiteral("yyyyMMdd")) +
            QStringLiteral(" Quillo ActionScript compiler"),
        DllVersionLine(QStringLiteral("zlib.dll    ："), zlib,
                       QStringLiteral("Jean-loup Gailly, Mark Adler")),
        DllVersionLine(QStringLiteral("imgctl.dll  ："), own, QStringLiteral("Quillo image readers")),
        DllVersionLine(QStringLiteral("susiectl.dll："), own, QStringLiteral("Quillo plug-in host")),
        DllVersionLine(QStringLiteral("VBMP3.dll   ："),
                       QStringLiteral("API") + QString::number(MPG123_API_VERSION),
                       QStringLiteral("libmpg123 (mpg123 project)")),
        DllVersionLine(QStringLiteral("stools.dll  ："), own, QStringLiteral("Quillo sound tools")),
    };
    return lines.join(kCrLf);
}
