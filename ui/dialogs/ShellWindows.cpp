/*
 * Keeps the main window's single progress window and single reusable preview window in guarded
 * pointers, which turn null when their widgets are destroyed. It also plays modal previews and
 * opens the help file. InstallShellWindows must run before Progress returns a window. PreView
 * makes its window on demand, and that window deletes itself when closed.
 */
#include "ui/dialogs/ShellWindows.h"

#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSize>

namespace ShellWindows {

namespace {

QPointer<frmProgress>& progressWindow() {
    static QPointer<frmProgress> window;
    return window;
}

QPointer<frmPreView>& previewWindow() {
    static QPointer<frmPreView> window;
    return window;
}

constexpr std::int32_t kNormalWindow = 1;

} // namespace

void InstallShellWindows(QWidget* owner, PlayerFactory factory) {
    InstallPlayerFactory(std::move(factory));
    // A repeated install keeps the existing progress window and only installs the factory and the
    // progress target again.
    if (!progressWindow()) {
        // Hidden until a reader shows it.
        progressWindow() = new frmProgress(owner);
    }
    progress::Install(progressWindow());
    // When the window is destroyed, progress is given no window, so reports stop going to it.
    QObject::connect(progressWindow(), &QObject::destroyed, [] { progress::Install(nullptr); });
}

frmProgress* Progress() {
    return progressWindow();
}

frmPreView* PreView(QWidget* owner) {
    if (!previewWindow()) {
        previewWindow() = new frmPreView(owner);
        // Deleted on close, so the QPointer empties and the next call makes a fresh window.
        previewWindow()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return previewWindow();
}

frmPreView* LoadedPreView() {
    return previewWindow();
}

void PlayModalPreView(QWidget* owner, const QString& path, QSize size) {
    frmPreView window(owner);
    window.CanvasWidth(size.width());
    window.CanvasHeight(size.height());
    window.LoadSwf(path);
    window.exec();
}

void ShowHelp() {
    const QString file = QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("Quillo.chm"));
    if (QFileInfo(file).isFile()) {
        mdlMain::OpenWithShell(0, QStringLiteral("open"), QDir::toNativeSeparators(file), {}, {},
                               kNormalWindow);
        return;
    }
    prompt::MsgBox(
        QStringLiteral("Helpファイルが見つかりません。\nQuillo配布URLよりダウンロードして下さい。"),
        prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

} // namespace ShellWindows
