/*
 * Writes a preview movie, loads it into the owned player and copies one frame through the capture
 * picture into a picture box. Show writes and loads, ShowFrame only redraws the movie already
 * loaded, and Write only writes.
 */
#include "ui/dialogs/PreviewCapture.h"

#include "ui/widgets/PictureBox.h"

#include <QFile>
#include <QPainter>

bool PreviewCapture::Show(PictureBox& box, const QString& path, const std::function<void()>& write,
                          std::int32_t frame, std::optional<std::int32_t> background) {
    // Removing the file first lets the exists check below prove that `write` produced it.
    QFile::remove(path);
    write();
    box.Cls();
    capture_.UnLoad();
    if (!QFile::exists(path)) {
        player_.Movie(QString());
        box.Refresh();
        return false;
    }
    player_.BackgroundColor(background.value_or(-1));
    player_.Movie(path);
    player_.Stop();
    player_.Quality(1);
    return ShowFrame(box, frame);
}

bool PreviewCapture::ShowFrame(PictureBox& box, std::int32_t frame) {
    box.Cls();
    capture_.UnLoad();
    if (!player_.LoadedMovie()) {
        box.Refresh();
        return false;
    }
    // A frame of 0 or less is set only when the player is not already on it.
    if (frame > 0 || player_.FrameNum() != frame)
        player_.FrameNum(frame);
    const QSize size = player_.StageSize();
    QImage* surface = capture_.CreateDDB(size.width(), size.height());
    if (!surface) {
        box.Refresh();
        return false;
    }
    {
        QPainter painter(surface);
        player_.OleDraw(painter, QRect(QPoint(0, 0), size));
    }
    {
        QPainter painter(&box.Image());
        capture_.StretchDraw(painter, 0, 0, -1, -1, true);
    }
    box.Refresh();
    return true;
}

bool PreviewCapture::Write(const QString& path, const std::function<void()>& write) {
    QFile::remove(path);
    write();
    return QFile::exists(path);
}
