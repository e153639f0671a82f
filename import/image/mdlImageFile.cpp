/*
 * Keeps the program-wide plug-in collection and its pattern list, loads an image through clsDib's
 * own decoder or through a plug-in that accepts the file, and builds the open-dialog filters.
 * Until StartSusiePlugins runs, SusiePlugins is null and every file goes to the built-in decoder.
 */
#include "import/image/mdlImageFile.h"

#include "core/MdlFileOperation.h"
#include "core/StoredPath.h"
#include "core/modMemory.h"
#include "model/settings/mdlMainSettings.h"

#include <QFileInfo>

namespace mdlMain {

std::unique_ptr<CollectionSusie> SusiePlugins;
QString SusieFilterList;

namespace {

const QString kBitmapPatterns = QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif");

QString filter(const QString& description, const QString& patterns) {
    const QString list = SusieFilterList.isEmpty() ? patterns : patterns + QLatin1Char(';') + SusieFilterList;
    // The description must end with " (": the list appears once inside the parentheses and once
    // after the "|".
    return description + list + QStringLiteral(")|") + list;
}

} // namespace

void StartSusiePlugins() {
    SusiePlugins = std::make_unique<CollectionSusie>();
    // Cleared first, so a start without plug-ins leaves no old patterns.
    SusieFilterList.clear();
    if (!GetFlgLoadSusie())
        return;
    const QString folder = StoredPath::ToNative(GetSusiePath());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    SusiePlugins->AddSPI(folder, true, QString());
    SusieFilterList = SusiePlugins->GetCommonDialogString();
}

void ReleaseSusiePlugins() { SusiePlugins.reset(); }

std::unique_ptr<clsDib> LoadImageFile(const QString& path, bool blDeleteDIB) {
    bool builtIn = false;
    if (!GetFlgSusiePriority()) {
        const QString ext = MdlFileOperation::GetFileExt(path).toLower();
        // Matching with the trailing ";" keeps "jp" from hitting "*.jpg". When plug-ins take
        // priority, every file is offered to them first.
        builtIn = (kBitmapPatterns + QLatin1Char(';'))
                      .contains(QLatin1Char('.') + ext + QLatin1Char(';'));
    }
    auto dib = std::make_unique<clsDib>();
    bool loaded = false;
    std::shared_ptr<clsSusie> plugin;
    if (!builtIn && SusiePlugins)
        plugin = SusiePlugins->SetFile(StoredPath::ToNative(path), 1);
    // When no plug-in accepts the file, the built-in decoder is tried.
    if (!plugin) {
        loaded = dib->LoadFromFile(path, blDeleteDIB);
    } else {
        // A plug-in that took the file but cannot decode it leaves both handles 0: no image.
        modMemory::Handle info = 0, bits = 0;
        plugin->DecodePicture(1, 0, 0, QString(), &info, &bits);
        loaded = dib->SethMemDib(info, bits);
        // Both handles are freed after SethMemDib, including when loading failed.
        modMemory::FreeLocal(info);
        modMemory::FreeLocal(bits);
    }
    return loaded ? std::move(dib) : nullptr;
}

QString GetImageFileFilter() {
    return filter(QStringLiteral("画像ファイル ("),
                  kBitmapPatterns + QStringLiteral(";*.swf;*.tkw;*.svg;*.svgz"));
}

QString GetBitmapFileFilter() {
    return filter(QStringLiteral("ビットマップ画像ファイル ("), kBitmapPatterns);
}

} // namespace mdlMain
