#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class PictureBox;
class clsFrame;

// The About box: the About movie, the program's notice, the player that plays movies and the
// versions of the libraries the program links. Two link labels (the guide shipped beside the
// program, the browser player's page) and the badge of the player open what they name with the
// desktop's handler. The box grows to its texts; 閉じる closes it.
class frmVersionInfo : public QDialog {
public:
    explicit frmVersionInfo(QWidget* owner = nullptr);
    ~frmVersionInfo() override;

    // Shows a new About box modally, centred on `owner`; it is released when closed.
    static void ShowAbout(QWidget* owner);

    // "プレーヤー：" and the player's name and version; our own renderer when it gives none.
    static QString PlayerText(const QString& playerName);

    // One library line: the name left-aligned in 13 characters and "：", the version
    // left-aligned in 10 characters (padded with blanks or cut), then the credit.
    static QString LibraryLine(const QString& name, const QString& version, const QString& credit);

    // The library lines, CR LF between them: first the ActionScript compiler (our own) by the
    // program file's date (yyyymmdd), then each outside library the program links.
    static QString DllVersionText();

    // The page a click on the player's badge opens: the project page of the browser player.
    static QString PlayerDownloadUrl();
    // The guide, README.md beside the program (a path of this system).
    static QString GuidePath();
    // The badge: 88 x 31 pixels on white.
    static QImage GetFlashBadge();

    HostedPlayer ShockwaveFlash1;
    QLabel* Label1;
    QLabel* lblFlashVersion;
    QLabel* lblDllVersion;
    PictureBox* picFraFlashVersion;
    PictureBox* picFraDllVersion;
    // 0: the guide, right-aligned above the player's frame; 1: the browser player's page, on the
    // first library line. Each opens the path or address it shows.
    std::array<QLabel*, 2> lblURL{};
    PictureBox* picGetFlash;
    QPushButton* cmdClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    clsFrame* fraFlashVersion_;
    clsFrame* fraDllVersion_;
};
