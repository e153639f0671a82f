#pragma once

#include "import/vector/clsPropertyVector.h"
#include "platform/player/DisplayList.h"
#include "platform/player/SwfReader.h"
#include "ui/dialogs/SymbolPropertyDialog.h"

#include <QDir>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

namespace buttondialogs {

// The main window as the button dialogs see it: previews go into the symbol previews' folder,
// the preview window only records what it was asked to show.
class FakeTarget : public SymbolDialogTarget {
public:
    QString PreviewFolder() const override { return clsPropertyVector::PreviewFolder(); }
    std::int32_t CanvasBackgroundColor() const override { return 0xFFFFFF; }
    void blShowModal(bool) override {}
    QSize MainSize() const override { return stage; }
    float ProjectFrameRate() const override { return 12; }
    void PreView(QWidget*, const QString& path, QSize size) override {
        shown.emplace_back(path, size);
    }

    QString ButtonPrev() const {
        return QDir(PreviewFolder()).filePath(QStringLiteral("ButtonPrev.swf"));
    }

    QSize stage{550, 400};
    std::vector<std::pair<QString, QSize>> shown;
};

// The placements of frame 1 of a movie file; empty when it does not read.
inline std::vector<player::DisplayObject>
FirstFrame(const QString& path, std::shared_ptr<const player::SwfMovie>* movie = nullptr) {
    const player::ReadResult read = player::LoadSwfFile(path);
    if (!read.movie)
        return {};
    if (movie)
        *movie = read.movie;
    return player::DisplayListAt(read.movie->timeline, 0);
}

} // namespace buttondialogs
