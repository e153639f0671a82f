/*
 * Builds the About dialog: a hosted player playing a version movie, the program's notice, a frame
 * with the player's name and a badge, and a frame listing library versions with two link labels.
 * Controls start at fixed positions set through ControlPlace, then grow: the library label to its
 * text, the second link after its first line, the frame around both. The close button and the
 * fixed dialog size are computed last from those. Link clicks are caught by eventFilter and the
 * badge by its Click signal, and both go through openAddress to the shell.
 */
#include "ui/dialogs/frmVersionInfo.h"

#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/dialogs/LibraryVersions.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

// DllVersionText joins its lines with this; the constructor turns it into "\n" for the label.
const QString kCrLf = QStringLiteral("\r\n");

// The project page of the browser player the program ships in "ruffle" beside it (the homepage
// its package names).
const QString kPlayerPage = QStringLiteral("https://ruffle.rs");

// ShowWindow's normal window.
constexpr std::int32_t kNormalWindow = 1;

QFont gothic(double points, const QString& face = QStringLiteral("ＭＳ ゴシック")) {
    QFont font(face);
    font.setPointSizeF(points);
    return font;
}

// A web address as it is; a path of this system in the stored form the shell takes.
void openAddress(const QString& address) {
    const QString scheme = QUrl(address).scheme();
    // Only http and https count as web addresses; anything else, a drive letter read as a scheme
    // included, is treated as a path and converted.
    const bool web = scheme == QLatin1String("https") || scheme == QLatin1String("http");
    mdlMain::OpenWithShell(0, QString(), web ? address : StoredPath::FromNative(address), QString(),
                           QString(), kNormalWindow);
}

void place(QWidget* widget, float left, float top, float width, float height) {
    ControlPlace::Left(widget, left);
    ControlPlace::Top(widget, top);
    ControlPlace::Width(widget, width);
    ControlPlace::Height(widget, height);
}

// A link label: the address in the system highlight colour, underlined, with a hand cursor,
// sized to its text.
QLabel* linkLabel(QWidget* parent, const QString& address, const QString& face) {
    // The label's text is the address itself, which eventFilter later opens.
    auto* label = new QLabel(address, parent);
    QFont font = gothic(9, face);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SysColor::ToQColor(SysColor::Highlight));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    return label;
}

} // namespace

frmVersionInfo::frmVersionInfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("バージョン情報"));

    ShockwaveFlash1 = MakePlayer(this);
    place(ShockwaveFlash1.view, 1020, 60, 4800, 1800);

    Label1 = new QLabel(QStringLiteral("Quillo  Copyright (C) the Quillo developers"), this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label1, 120, 1920, 4800, 240);

    // The guide's path ends at its place, or starts at the box's margin when it is longer.
    const int margin = PictureBox::TwipsToPixels(120);
    lblURL[0] = linkLabel(this, GuidePath(), QStringLiteral("ＭＳ Ｐゴシック"));
    // Right-aligned at 3930 twips but never left of the margin. For example, if 3930 twips is 262
    // pixels, a 200-pixel link starts at 62 and a 300-pixel one starts at the margin.
    lblURL[0]->move(std::max(margin, PictureBox::TwipsToPixels(3930) - lblURL[0]->width()),
                    PictureBox::TwipsToPixels(2160));

    picFraFlashVersion = new PictureBox(this);
    place(picFraFlashVersion, 120, 2370, 6615, 555);
    fraFlashVersion_ = new clsFrame(this);
    fraFlashVersion_->FillColor(0xFFFFFFu);
    fraFlashVersion_->PictureBox(picFraFlashVersion);
    lblFlashVersion = new QLabel(picFraFlashVersion);
    lblFlashVersion->setFont(gothic(9));
    place(lblFlashVersion, 120, 180, 5000, 240);
    picGetFlash = new PictureBox(picFraFlashVersion);
    place(picGetFlash, 5235, 45, 1320, 465);
    picGetFlash->BackColor(0xFFFFFFu);
    // The badge image is painted by GetFlashBadge.
    picGetFlash->Picture(GetFlashBadge());
    picGetFlash->Cls();
    picGetFlash->setCursor(Qt::PointingHandCursor);
    connect(picGetFlash, &PictureBox::Click, this, [] { openAddress(PlayerDownloadUrl()); });

    picFraDllVersion = new PictureBox(this);
    place(picFraDllVersion, 120, 2970, 6615, 1455);
    lblDllVersion = new QLabel(picFraDllVersion);
    lblDllVersion->setFont(gothic(9));
    lblDllVersion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Converted so the label breaks lines on "\n" alone.
    lblDllVersion->setText(DllVersionText().replace(kCrLf, QStringLiteral("\n")));
    place(lblDllVersion, 120, 240, 6435, 1155);
    // The lines size the label; the compiler's link follows the first line; both size the
    // frame around them and the box: nothing is cut.
    lblDllVersion->resize(lblDllVersion->size().expandedTo(lblDllVersion->sizeHint()));
    lblURL[1] = linkLabel(picFraDllVersion, PlayerDownloadUrl(), QStringLiteral("ＭＳ ゴシック"));
    // The first line plus one blank is measured so the link starts just after its text.
    const QString firstLine = lblDllVersion->text().section(u'\n', 0, 0) + u' ';
    // The link starts no further left than 2910 twips, even when the first line is shorter.
    lblURL[1]->move(std::max(PictureBox::TwipsToPixels(2910),
                             lblDllVersion->x() +
                                 QFontMetrics(lblDllVersion->font()).horizontalAdvance(firstLine)),
                    lblDllVersion->y());
    // Clicks on both links reach eventFilter.
    for (QLabel* link : lblURL)
        link->installEventFilter(this);
    const QRect lines = lblDllVersion->geometry().united(lblURL[1]->geometry());
    // The frame only grows: it covers the lines with one margin to the right and half a margin
    // below.
    picFraDllVersion->resize(picFraDllVersion->size().expandedTo(
        QSize(lines.right() + 1 + margin, lines.bottom() + 1 + margin / 2)));
    fraDllVersion_ = new clsFrame(this);
    fraDllVersion_->FillColor(0xFFFFFFu);
    fraDllVersion_->Caption(QStringLiteral("ライブラリのバージョン（敬称省略）"));
    fraDllVersion_->PictureBox(picFraDllVersion);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The button is at least its size hint.
    const QSize button = cmdClose->sizeHint().expandedTo(
        QSize(PictureBox::TwipsToPixels(1215), PictureBox::TwipsToPixels(375)));
    // The dialog's width is the widest of the fixed minimum, the library frame plus a margin, and
    // the guide link plus a margin.
    const int right = std::max({PictureBox::TwipsToPixels(6855),
                                picFraDllVersion->geometry().right() + 1 + margin,
                                lblURL[0]->geometry().right() + 1 + margin});
    // The button is right-aligned within the margin and sits one margin below the library frame.
    cmdClose->setGeometry(right - margin - button.width(),
                          picFraDllVersion->geometry().bottom() + 1 + margin, button.width(),
                          button.height());
    setFixedSize(right, std::max(PictureBox::TwipsToPixels(4485),
                                 cmdClose->geometry().bottom() + 1 + margin));

    PlayerControl& player = *ShockwaveFlash1.control;
    lblFlashVersion->setText(PlayerText(player.PlayerName()));
    player.Movie(QStringLiteral("Window"));
    player.Movie(QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("version/version.swf")));
    player.Quality(1);
    player.Loop(true);
    // The program's version string reaches the movie as p_version.
    player.SetVariable(QStringLiteral("p_version"), mdlMain::GetVersionString());
    player.SetVariable(QStringLiteral("blGetVersion"), QStringLiteral("true"));
}

frmVersionInfo::~frmVersionInfo() = default;

bool frmVersionInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* link = qobject_cast<QLabel*>(watched);
        // A MouseButtonRelease event is a QMouseEvent, so this cast holds for it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (link && std::find(lblURL.begin(), lblURL.end(), link) != lblURL.end() &&
            mouse->button() == Qt::LeftButton &&
            link->rect().contains(mouse->position().toPoint())) {
            openAddress(link->text());
            // Returning true consumes the click.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmVersionInfo::PlayerDownloadUrl() {
    return kPlayerPage;
}

QString frmVersionInfo::GuidePath() {
    // Native separators make the label show a system path; openAddress converts it back for the
    // shell.
    return QDir::toNativeSeparators(
        QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("README.md")));
}

QImage frmVersionInfo::GetFlashBadge() {
    QImage badge(88, 31, QImage::Format_RGB32);
    badge.fill(Qt::white);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 31);
    face.setColorAt(0, QColor(0x3a, 0x3f, 0x4a));
    face.setColorAt(1, QColor(0x14, 0x17, 0x1c));
    painter.setPen(QColor(0x0a, 0x0b, 0x0e));
    painter.setBrush(face);
    // The half-pixel offsets put the one-pixel pen on pixel centres so the border draws sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 87, 30), 4, 4);
    // A play sign in a red disc, then the words.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd8, 0x32, 0x2a));
    painter.drawEllipse(QRectF(4, 4.5, 22, 22));
    QPainterPath play;
    play.moveTo(12, 9.5);
    play.lineTo(21, 15.5);
    play.lineTo(12, 21.5);
    play.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(play);
    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(9);
    painter.setFont(small);
    painter.setPen(QColor(0xc8, 0xcc, 0xd4));
    painter.drawText(QRect(30, 3, 55, 11), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Get the"));
    QFont large = small;
    large.setPixelSize(12);
    large.setBold(true);
    painter.setFont(large);
    painter.setPen(Qt::white);
    painter.drawText(QRect(30, 13, 56, 15), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("PLAYER"));
    return badge;
}

void frmVersionInfo::ShowAbout(QWidget* owner) {
    frmVersionInfo box(owner);
    // Centred on the owner's frame; without an owner, placement is left to Qt.
    if (owner)
        box.move(owner->geometry().center() - box.rect().center());
    // The box is on the stack and is released when exec returns.
    box.exec();
}

QString frmVersionInfo::PlayerText(const QString& playerName) {
    return QStringLiteral("プレーヤー：") +
           (playerName.isEmpty() ? QStringLiteral("内蔵プレーヤー") : playerName);
}

QString frmVersionInfo::LibraryLine(const QString& name, const QString& version,
                                    const QString& credit) {
    constexpr int kNameWidth = 13;
    constexpr int kVersionWidth = 10;
    // For example, ("abc", "1.2.3", credit) gives "abc" and ten blanks, "：", "1.2.3" and five
    // blanks, then the credit. leftJustified does not cut a name longer than 13, so a long name
    // shifts the later columns.
    return name.leftJustified(kNameWidth) + QStringLiteral("：") +
           version.left(kVersionWidth).leftJustified(kVersionWidth) + credit;
}

QString frmVersionInfo::DllVersionText() {
    // The date shown is the program file's last modification time.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    QStringList lines{LibraryLine(QStringLiteral("ActionScript"),
                                  built.toString(QStringLiteral("yyyyMMdd")),
                                  QStringLiteral("Quillo"))};
    for (const LibraryVersion& library : LibraryVersions())
        lines << LibraryLine(library.name, library.version, library.credit);
    // No line break follows the last line.
    return lines.join(kCrLf);
}
