#pragma once

#include "platform/player/PlayerControl.h"

#include <QMap>
#include <QWebEngineView>

#include <optional>

namespace webplayer {

// The player control of the movie windows that run the movie's scripts: the browser player in a
// web view of its own page. Loading is asynchronous: a movie set by Movie() starts once the page
// is ready, and variables set before that are handed to it as movie parameters.
//
// The browser player knows no current frame and cannot seek by itself: the movie is served with
// the frame bridge (MovieBridge.h). FrameNum answers the main timeline's frame as the page last
// reported it (it asks every 20 ms while the movie runs, and tells only changes), or -1 while
// the movie cannot tell (not started, or no bridge: before version 4, ActionScript 3). Setting
// it sends the timeline there, from where it plays on when the player runs. IsPlaying means "not
// paused". TotalFrames is the header's frame count until the player reports the movie's own.
//
// A still movie (MovieFacts::still) is paused by the page once its frame is drawn: running it
// would only draw that frame again and again. IsPlaying keeps the user's state.
class WebPlayer : public QWebEngineView, public PlayerControl {
public:
    explicit WebPlayer(QWidget* parent = nullptr);
    ~WebPlayer() override;

    QString Movie() const override { return movie_; }
    void Movie(const QString& path) override;
    std::int32_t Quality() const override { return quality_; }
    void Quality(std::int32_t value) override;
    std::int32_t BackgroundColor() const override { return background_; }
    void BackgroundColor(std::int32_t value) override { background_ = value; }
    void Play() override;
    void Stop() override;
    std::int32_t FrameNum() const override { return frame_; }
    void FrameNum(std::int32_t frame) override;
    std::int32_t TotalFrames() const override { return totalFrames_; }
    bool IsPlaying() const override { return playing_; }
    bool Loop() const override { return loop_; }
    void Loop(bool value) override { loop_ = value; }
    void OleDraw(QPainter& painter, const QRect& bounds) override;
    std::int32_t FlashVersion() const override;
    // "Ruffle", the version its package beside the program gives, and the web engine.
    QString PlayerName() const override;
    void SetVariable(const QString& name, const QString& value) override;

    // True once the player reported the current movie's metadata (it is running).
    bool MovieStarted() const { return started_; }
    // The last error the page reported for the current movie, if any.
    QString LastError() const { return error_; }

private:
    class Page;
    void pageMessage(const QString& message);
    void startMovie();
    void run(const QString& script);

    int id_;
    Page* page_;
    bool pageReady_ = false;
    QString movie_;
    bool hasMovie_ = false; // a movie file was set
    bool pending_ = false;  // a movie waits for the page
    bool started_ = false;
    QMap<QString, QString> parameters_;
    std::int32_t quality_ = 1;
    std::int32_t background_ = -1;
    std::int32_t totalFrames_ = 0;
    bool playing_ = false;
    bool loop_ = true;
    bool still_ = false;
    QString fonts_; // the player's settings of the movie's faces (PlayerFontSettings)
    std::int32_t frame_ = -1;
    // Numbers the seeks; the page's reports carry the last one it took, and a report from before
    // the latest seek is passed over (it may still show the frame left).
    int seek_ = 0;
    QString error_;
    int generation_ = 0; // makes every load's address new, so nothing cached is shown
};

} // namespace webplayer
