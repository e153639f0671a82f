#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

// The SWF player control as the program uses it: load a movie by path, quality, background
// colour, play, stop, the current frame, the frame count, whether it plays, looping, and the
// capture of its picture. Our renderer (SwfPlayer) implements it for the canvas and the symbol
// previews; the preview windows use a player that also runs the movie's scripts.
class PlayerControl {
public:
    virtual ~PlayerControl() = default;

    // The movie's path; setting it loads that movie (anything that is no readable movie, such
    // as "Window", leaves the control empty).
    virtual QString Movie() const = 0;
    virtual void Movie(const QString& path) = 0;

    // 1 draws anti-aliased, 0 does not.
    virtual std::int32_t Quality() const = 0;
    virtual void Quality(std::int32_t value) = 0;

    // &HRRGGBB, or -1 for the movie's own background.
    virtual std::int32_t BackgroundColor() const = 0;
    virtual void BackgroundColor(std::int32_t value) = 0;

    virtual void Play() = 0;
    virtual void Stop() = 0;

    // The current frame, 0-based; setting it shows that frame.
    virtual std::int32_t FrameNum() const = 0;
    virtual void FrameNum(std::int32_t frame) = 0;

    virtual std::int32_t TotalFrames() const = 0;
    virtual bool IsPlaying() const = 0;

    // Whether playing goes on from the first frame after the last one.
    virtual bool Loop() const = 0;
    virtual void Loop(bool value) = 0;

    // Draws the control's picture, the current frame at 1:1 with the stage's corner at the
    // rectangle's top-left corner, clipped to the rectangle.
    virtual void OleDraw(QPainter& painter, const QRect& bounds) = 0;

    // The player's version, the major version in the high 16 bits; 0 for a player without one.
    virtual std::int32_t FlashVersion() const { return 0; }
    // The player's name and version as the user reads them; empty for our own renderer.
    virtual QString PlayerName() const { return {}; }
    // Sets a variable of the movie's root; a player that runs no scripts ignores it.
    virtual void SetVariable(const QString& name, const QString& value) {
        static_cast<void>(name);
        static_cast<void>(value);
    }

    // Receives the movie's FSCommand calls (command, arguments).
    using FSCommandHandler = std::function<void(const QString& command, const QString& args)>;
    void OnFSCommand(FSCommandHandler handler) { fsCommand_ = std::move(handler); }

protected:
    void RaiseFSCommand(const QString& command, const QString& args) {
        if (fsCommand_)
            fsCommand_(command, args);
    }

private:
    FSCommandHandler fsCommand_;
};
