/*
 * Runs the main window's generate command. It proposes a name from the saved project and asks for
 * the movie's path. It then lets the window commit its edits and refresh its end frame and layers,
 * and confirms before overwriting. Finally it calls MakeSWF for the main timeline with the stage
 * size in twips, writes the HTML page when the setting asks for it, and puts the elapsed time in
 * the status text. Any std::exception from the run goes to the standard error box.
 */
#include "generate/mdlSWFAuthoringCommand.h"

#include "core/MdlFileOperation.h"
#include "core/StageSize.h"
#include "core/SteadyClock.h"
#include "core/StoredPath.h"
#include "core/StringBuffer.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/text.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/clsFontAdmin.h"

#include <QFileInfo>

namespace mdlSWFAuthoring {
namespace {

const QString kProcedure = QStringLiteral("Sub mnuAuthoring_Click()");

// Each window step is optional: an empty std::function is skipped, because calling it would throw
// std::bad_function_call.
void call(const std::function<void()>& step) {
    if (step)
        step();
}

} // namespace

void mnuAuthoring_Click(const AuthoringWindow& window) {
    // A saved project proposes its own title in its own folder.
    QString folder, name;
    if (!window.ProjectPath.isEmpty()) {
        folder = StoredPath::ToNative(MdlFileOperation::GetFolderPath(window.ProjectPath));
        name = MdlFileOperation::GetFileTitle(window.ProjectPath) + QStringLiteral(".swf");
    }
    const QString path =
        prompt::SaveFileName(QStringLiteral("SWFファイル生成"),
                             QStringLiteral("SWFファイル (*.swf)|*.swf"), folder, name);
    if (path.isEmpty())
        return;
    // The window steps run only once a path was chosen, so a cancelled dialog leaves the window
    // untouched.
    call(window.FocusActiveForm);
    call(window.UpdateEndFrame);
    call(window.DispLayers);
    if (QFileInfo::exists(path) &&
        prompt::MsgBox(path + QStringLiteral(" は既に存在します。\n上書きしますか？"),
                       prompt::Buttons::YesNo, prompt::Icon::Exclamation) == prompt::Answer::No)
        return;
    if (window.picStatus) {
        window.picStatus->Cls();
        window.picStatus->Refresh();
    }
    try {
        // The generation's own time: not the time its boxes stood open.
        const std::int64_t started = SteadyClock::Now() - prompt::ModalMilliseconds();
        StringBuffer anchors;
        // A window without a symbol collection generates with an empty one instead of
        // dereferencing null.
        const SymbolCollection none;
        MakeSWF(StageSize::Twips(window.MainWidth, kProcedure),
                StageSize::Twips(window.MainHeight, kProcedure), window.ProjectFrameRate,
                window.colSymbol ? *window.colSymbol : none, window.colMainLayer,
                window.inFontAdmin, path, window.picStatus, mdlMain::GetFlgSWFCompress(), 0xFFFFFF,
                &anchors);
        if (mdlMain::GetFlgMakeHTML())
            WriteMoviePage(path, window.MainWidth, window.MainHeight, anchors);
        if (window.SetStatusText)
            window.SetStatusText(
                vb::FormatThousands(SteadyClock::Now() - prompt::ModalMilliseconds() - started) +
                QStringLiteral(" ms"));
    } catch (const std::exception& e) {
        prompt::ShowError(kProcedure, vb::AsVbError(e, kProcedure));
    }
}

} // namespace mdlSWFAuthoring
