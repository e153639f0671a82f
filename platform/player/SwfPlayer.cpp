#include "platform/player/SwfPlayer.h"

#include <cmath>

namespace player {

SwfPlayer::SwfPlayer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Advance(); });
}

void SwfPlayer::Movie(const QString& path) {
    timer_.stop();
    path_ = path;
    frame_ = 0;
    age_ = 0;
    frameDue_ = true;
    movie_.reset();
    renderer_.reset();
    error_.clear();
    // No path only lets the movie go: there is no file to read.
    if (path.isEmpty()) {
        Notify();
        return;
    }
    const ReadResult read = LoadSwfFile(path);
    if (read.movie) {
        movie_ = read.movie;
        renderer_ = std::make_unique<SwfRenderer>(movie_);
    } else {
        error_ = read.error;
    }
    Notify();
}

void SwfPlayer::Quality(std::int32_t value) {
    quality_ = value;
    Notify();
}

void SwfPlayer::BackgroundColor(std::int32_t value) {
    background_ = value;
    Notify();
}

std::int32_t SwfPlayer::TotalFrames() const {
    return movie_ ? std::int32_t(movie_->timeline.frames.size()) : 0;
}

void SwfPlayer::Play() {
    if (!movie_)
        return;
    const double rate = movie_->frameRate > 0 ? movie_->frameRate : 12;
    timer_.start(std::max(1, int(std::lround(1000 / rate))));
    if (frameDue_) {
        frameDue_ = false;
        RunFrame();
    }
}

void SwfPlayer::RunFrame() {
    // A handler may load another movie: the calls stay with the movie that made them.
    const std::shared_ptr<const SwfMovie> movie = movie_;
    for (const FSCommandCall& call : movie->timeline.frames[std::size_t(frame_)].fsCommands)
        RaiseFSCommand(call.command, call.args);
}

void SwfPlayer::Stop() {
    timer_.stop();
}

void SwfPlayer::FrameNum(std::int32_t frame) {
    if (!movie_)
        return;
    frame_ = std::clamp(frame, 0, TotalFrames() - 1);
    age_ = std::uint64_t(frame_);
    frameDue_ = true;
    Notify();
}

void SwfPlayer::Advance() {
    if (!movie_)
        return;
    if (frame_ + 1 < TotalFrames()) {
        ++frame_;
    } else if (loop_) {
        frame_ = 0;
    } else {
        timer_.stop();
        return;
    }
    ++age_;
    frameDue_ = false;
    RunFrame();
    Notify();
}

QSize SwfPlayer::StageSize() const {
    if (!movie_)
        return {};
    return QSize(int(std::max<std::int64_t>(0, movie_->frameSize.Width()) / 20),
                 int(std::max<std::int64_t>(0, movie_->frameSize.Height()) / 20));
}

RenderOptions SwfPlayer::Options(double scale) const {
    RenderOptions o;
    o.scale = scale;
    o.antialias = quality_ != 0;
    o.offset = QPointF(movie_->frameSize.xMin / 20.0, movie_->frameSize.yMin / 20.0);
    if (background_ >= 0)
        o.background =
            qRgb((background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF);
    return o;
}

QImage SwfPlayer::Picture(double scale) {
    if (!movie_)
        return {};
    const QSize size = StageSize();
    const QSize scaled(std::max(1, int(std::lround(size.width() * scale))),
                       std::max(1, int(std::lround(size.height() * scale))));
    // Drawn into the last call's picture, which the caller has let go by now: a fresh picture
    // of a large stage costs more in first writes to its pages than drawing the frame. Where
    // the caller still holds it, the painter takes a copy first.
    if (picture_.size() != scaled)
        picture_ = QImage(scaled, QImage::Format_ARGB32_Premultiplied);
    renderer_->Render(picture_, std::uint32_t(frame_), age_, Options(scale));
    return picture_;
}

void SwfPlayer::OleDraw(QPainter& painter, const QRect& bounds) {
    if (!movie_ || bounds.isEmpty())
        return;
    painter.save();
    painter.translate(bounds.topLeft());
    renderer_->Render(painter, bounds.size(), std::uint32_t(frame_), age_, Options(1));
    painter.restore();
}

} // namespace player
