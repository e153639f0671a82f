#pragma once

#include "platform/player/SwfPlayer.h"
#include "ui/widgets/clsPicture.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class PictureBox;

// How a symbol dialog shows a symbol as the player draws it: a movie is written into a fixed
// preview file, loaded into a hidden player of the dialog's own, stopped at the wanted frame,
// drawn at the movie's size into a capture picture, and that picture drawn fitted, centred and
// smoothed into the dialog's picture box.
class PreviewCapture {
public:
    // Removes `path`, runs `write` (which writes the movie there) and shows frame `frame`
    // (0-based) of what it wrote in `box`, on `background` (0xRRGGBB) when given, else on the
    // movie's own. The box is left cleared, and false returned, when no movie was written: a
    // file an earlier preview left there is never shown as this one.
    bool Show(PictureBox& box, const QString& path, const std::function<void()>& write,
              std::int32_t frame = 0, std::optional<std::int32_t> background = std::nullopt);

    // Removes `path` and runs `write`, which writes a movie there: true when a movie was
    // written, so that a file an earlier preview left there is never taken for this one.
    static bool Write(const QString& path, const std::function<void()>& write);

    // Shows frame `frame` (0-based) of the movie Show loaded last, without writing anything;
    // false, the box left cleared, when no movie is loaded.
    bool ShowFrame(PictureBox& box, std::int32_t frame);

    player::SwfPlayer& Player() { return player_; }
    // The last capture, at the movie's size.
    clsPicture& Capture() { return capture_; }

private:
    player::SwfPlayer player_;
    clsPicture capture_;
};
