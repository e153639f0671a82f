/*
 * Shows a built movie in a fixed-size, always-on-top window whose size follows the canvas. The
 * constructor lays out a control row of play button, frame label and slider above the player and
 * restores or centres the window. A caller sets CanvasWidth and CanvasHeight, which resize the
 * player, the slider and the window in twips, then calls LoadSwf, which loads the movie, sets the
 * slider's range and starts a 20 ms timer. From then on the timer, the button and the slider keep
 * each other in step.
 */
#include "ui/dialogs/frmPreView.h"

#include "ui/dialogs/WindowPlacementOf.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FocusScrollBar.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/ShowInFront.h"
#include "ui/widgets/TopmostBelowModals.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QLabel>

#include <algorithm>

frmPreView::frmPreView(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("プレビュー"));
    new TopmostBelowModals(this);

    picCmdPlay = new PictureBox(this);
    picCmdPlay->BackColor(0xFFFFFFu);
    // The "@" face name asks for the vertical form of the font.
    QFont playFont(QStringLiteral("@ＭＳ ゴシック"));
    playFont.setPointSizeF(9);
    picCmdPlay->setFont(playFont);
    ControlPlace::Left(picCmdPlay, 0);
    ControlPlace::Top(picCmdPlay, 0);
    ControlPlace::Width(picCmdPlay, 495);
    ControlPlace::Height(picCmdPlay, ControlRowHeight);
    m_CmdPlay = new clsCmdPictureBox(this);
    m_CmdPlay->PictureBox(picCmdPlay);
    connect(m_CmdPlay, &clsCmdPictureBox::Click, this, [this] { m_CmdPlay_Click(); });

    lblFrameNum = new QLabel(QStringLiteral("1"), this);
    lblFrameNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFrameNum->setFrameShape(QFrame::Box);
    QFont labelFont(QStringLiteral("ＭＳ ゴシック"));
    labelFont.setPointSizeF(11.25);
    labelFont.setBold(true);
    lblFrameNum->setFont(labelFont);
    ControlPlace::Left(lblFrameNum, 570);
    ControlPlace::Width(lblFrameNum, 735);
    // As high as a line of its font inside the box's lines, centred in the control row.
    const int numberHeight = std::max(255 / PictureBox::TwipsPerPixel,
                                      lblFrameNum->fontMetrics().height() + 2 * lblFrameNum->frameWidth());
    lblFrameNum->resize(lblFrameNum->width(), numberHeight);
    lblFrameNum->move(lblFrameNum->x(),
                      std::max(45 / PictureBox::TwipsPerPixel,
                               (ControlRowHeight / PictureBox::TwipsPerPixel - numberHeight) / 2));

    hscFrame = new FocusScrollBar(Qt::Horizontal, this);
    // Range 0..0 until a movie is loaded.
    hscFrame->setRange(0, 0);
    ControlPlace::Left(hscFrame, SliderLeft);
    ControlPlace::Top(hscFrame, 0);
    ControlPlace::Height(hscFrame, ControlRowHeight);
    // Change and scroll alike.
    connect(hscFrame, &QScrollBar::valueChanged, this, [this] { hscFrame_Change(); });

    ShockwaveFlash1 = MakePlayer(this);
    ShockwaveFlash1.control->Loop(true);
    ShockwaveFlash1.control->OnFSCommand(
        [this](const QString& command, const QString& args) { FSCommand(command, args); });
    ControlPlace::Top(ShockwaveFlash1.view, ControlRowHeight);

    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The starting client size, 9210 by 5940 twips, stands until the canvas size is set.
    setFixedSize(PictureBox::TwipsToPixels(float(clientWidth_)),
                 PictureBox::TwipsToPixels(float(clientHeight_)));
    UpdatePlayButton();
    // Restore returns false when no placement was stored; only then does the window keep centring
    // itself as the canvas size changes.
    centred_ = !WindowPlacementOf::Restore(this, QStringLiteral("PreView"));
}

frmPreView::~frmPreView() {
    // Saved before the widgets go, while the window still has its geometry.
    WindowPlacementOf::Save(this, QStringLiteral("PreView"));
    // The player may still send commands while its widget goes.
    ShockwaveFlash1.control->OnFSCommand({});
}

void frmPreView::CanvasWidth(std::int32_t pixels) {
    const std::int32_t control = pixels * PictureBox::TwipsPerPixel;
    ControlPlace::Width(ShockwaveFlash1.view, float(control));
    // The window never gets narrower than the slider's left plus its least width, 1815 twips. A
    // 1500-twip canvas gives a client 1815 wide, the player 157 twips in from the left and a
    // slider 1815 − 1380 = 435 wide.
    clientWidth_ = std::max(control, SliderLeft + LeastSliderWidth);
    setFixedSize(PictureBox::TwipsToPixels(float(clientWidth_)), height());
    ControlPlace::Left(ShockwaveFlash1.view, float((clientWidth_ - control) / 2));
    ControlPlace::Width(hscFrame, float(clientWidth_ - SliderLeft));
    keepCentred();
}

void frmPreView::CanvasHeight(std::int32_t pixels) {
    const std::int32_t control = pixels * PictureBox::TwipsPerPixel;
    ControlPlace::Height(ShockwaveFlash1.view, float(control));
    // The player sits below the control row, so the client is 375 twips taller than the canvas.
    clientHeight_ = ControlRowHeight + control;
    setFixedSize(width(), PictureBox::TwipsToPixels(float(clientHeight_)));
    keepCentred();
}

void frmPreView::keepCentred() {
    if (centred_)
        WindowPlacementOf::CentreOnOpener(this);
}

void frmPreView::LoadSwf(const QString& path) {
    PlayerControl& player = *ShockwaveFlash1.control;
    // "Window" is loaded before the path each time.
    player.Movie(QStringLiteral("Window"));
    player.Movie(path);
    player.Quality(1);
    // A movie that did not load has no frames: the slider stays at 0..0.
    hscFrame->setMaximum(std::max(0, player.TotalFrames() - 1));
    // A movie with frames whose player has no current frame leaves the slider disabled; the timer
    // enables it once the player reports one.
    hscFrame->setEnabled(playerHasFrame() || player.TotalFrames() <= 0);
    UpdatePlayButton();
    Timer1.start(20);
}

void frmPreView::Show() {
    ShowInFront(this);
}

bool frmPreView::playerHasFrame() const {
    return ShockwaveFlash1.control->FrameNum() >= 0;
}

void frmPreView::UpdatePlayButton() {
    const QString caption =
        ShockwaveFlash1.control->IsPlaying() ? QStringLiteral("□") : QStringLiteral("▼");
    // Called on every tick: the button is drawn again only when its caption changes.
    if (m_CmdPlay->Caption() != caption)
        m_CmdPlay->Caption(caption);
}

void frmPreView::m_CmdPlay_Click() {
    PlayerControl& player = *ShockwaveFlash1.control;
    if (player.IsPlaying()) {
        player.Stop();
        // Stopping puts the slider on the frame the player stopped at; its change handler then
        // shows that frame's number and, the player now stopped, seeks the player to that same
        // frame.
        if (player.FrameNum() >= 0)
            hscFrame->setValue(player.FrameNum());
    } else {
        player.Play();
    }
    UpdatePlayButton();
}

void frmPreView::hscFrame_Change() {
    // Shown 1-based: slider value 0 reads "1".
    lblFrameNum->setText(QString::number(hscFrame->value() + 1));
    // While the movie plays the timer moves the slider after the player, so only a stopped player
    // is sent to the slider's frame.
    if (!ShockwaveFlash1.control->IsPlaying())
        ShockwaveFlash1.control->FrameNum(hscFrame->value());
}

void frmPreView::Timer1_Timer() {
    PlayerControl& player = *ShockwaveFlash1.control;
    const std::int32_t frame = player.FrameNum();
    // The minimum is 0, so this is a frame of −1, a player without a current frame; with no frames
    // loaded the label then reads "0".
    if (frame < hscFrame->minimum()) {
        // A loaded movie in a player without a current frame keeps the label as loaded.
        if (player.TotalFrames() <= 0)
            lblFrameNum->setText(QString::number(frame + 1));
    } else {
        hscFrame->setEnabled(true);
        // Through the slider's change handler this also updates the label.
        hscFrame->setValue(frame);
    }
    UpdatePlayButton();
}

void frmPreView::FSCommand(const QString& command, const QString& args) {
    if (command == QLatin1String("VelmoraTrace"))
        mdlMain::AppendTrace(args);
}
