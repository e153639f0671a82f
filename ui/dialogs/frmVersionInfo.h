#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class PictureBox;
class clsFrame;

// The About box: the About movie, the program's notice, the player's version and the
// versions of the libraries the program uses in place of the six outside ones. Two link labels
// (the program's site, the ActionScript compiler's page) and the download badge of the player
// open their address in the desktop's browser.
class frmVersionInfo : public QDialog {
public:
    explicit frmVersionInfo(QWidget* owner = nullptr);
    ~frmVersionInfo() override;

    // Shows a new About box modally, centred on `owner`; it is released when closed.
    static void ShowAbout(QWidget* owner);

    // "Flashプラグイン：" and the player's major version in the high 16 bits, as a shortest decimal
    // (9 × 65536 + 32768 reads 9.5).
    static QString FlashVersionText(std::int32_t flashVersion);

    // One library line: the name field (13 characters) as given, the version left-aligned in 9
    // characters (padded with blanks or cut), then the credit.
    static QString DllVersionLine(const QString& nameField, const QString& version,
                                  const QString& credit);

    // A version resource's text with blanks removed and commas turned into points ("1, 2, 0, 3"
    // reads 1.2.0.3).
    static QString FileVersionText(const QString& resourceVersion);

    // The six library lines, CR LF between them: the compiler by the program file's date
    // (yyyymmdd), zlib's own version, the MP3 decoder's interface version, and the program's
    // version for the other stand-ins.
    static QString DllVersionText();

    // The address a click on the download badge opens.
    static QString PlayerDownloadUrl();
    // The badge: 88 x 31 pixels on white.
    static QImage GetFlashBadge();

    HostedPlayer ShockwaveFlash1;
    QLabel* Label1;
    QLabel* lblFlashVersion;
    QLabel* lblDllVersion;
    PictureBox* picFraFlashVersion;
    PictureBox* picFraDllVersion;
    // 0: the program's site, right-aligned above the player's frame; 1: the compiler's page, on
    // the first library line. Each opens the address it shows.
    std::array<QLabel*, 2> lblURL{};
    PictureBox* picGetFlash;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    clsFrame* fraFlashVersion_;
    clsFrame* fraDllVersion_;
};
