#pragma once

#include "platform/player/PlayerControl.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace player {

// Plays a movie's timelines at its frame rate without running its scripts (actions are read
// and passed over, but for the FSCommands of the main timeline's straight-line actions, which
// it raises as playing reaches their frames), and draws its frames with SwfRenderer.
class SwfPlayer : public PlayerControl {
public:
    SwfPlayer();

    QString Movie() const override { return path_; }
    void Movie(const QString& path) override;
    std::int32_t Quality() const override { return quality_; }
    void Quality(std::int32_t value) override;
    std::int32_t BackgroundColor() const override { return background_; }
    void BackgroundColor(std::int32_t value) override;
    void Play() override;
    void Stop() override;
    std::int32_t FrameNum() const override { return frame_; }
    void FrameNum(std::int32_t frame) override;
    std::int32_t TotalFrames() const override;
    bool IsPlaying() const override { return timer_.isActive(); }
    bool Loop() const override { return loop_; }
    void Loop(bool value) override { loop_ = value; }
    void OleDraw(QPainter& painter, const QRect& bounds) override;

    // Why the last movie set did not load ("" when it did).
    QString LoadError() const { return error_; }
    // The loaded movie, null when none is.
    std::shared_ptr<const SwfMovie> LoadedMovie() const { return movie_; }
    // The stage in pixels.
    QSize StageSize() const;
    // The current frame at `scale` (fitted views), the stage's corner at the image's corner.
    QImage Picture(double scale = 1);

    // Moves one frame on, as the timer does.
    void Advance();

    // Called when the picture changed: another frame, movie, quality or background.
    std::function<void()> Changed;

private:
    void Notify() {
        if (Changed)
            Changed();
    }
    // Raises the FSCommands of the current frame.
    void RunFrame();
    RenderOptions Options(double scale) const;

    QString path_;
    QString error_;
    std::shared_ptr<const SwfMovie> movie_;
    std::unique_ptr<SwfRenderer> renderer_;
    QImage picture_; // the last Picture, drawn over by the next
    std::int32_t quality_ = 1;
    std::int32_t background_ = -1;
    std::int32_t frame_ = 0;
    std::uint64_t age_ = 0; // frames shown since the movie was loaded or a frame was set
    bool loop_ = true;
    // The current frame was set without being played into: Play runs its commands first.
    bool frameDue_ = false;
    QTimer timer_;
};

} // namespace player
