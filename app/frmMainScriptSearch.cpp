// The main window's side of the script search: the walker over its edited timeline, its symbols
// and its main timeline.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "ui/main/ScriptSearch.h"

namespace {

ScriptSearch::Window searchWindow(frmMain& window, bool blUndoRedoSprite) {
    ScriptSearch::Window w;
    w.edit = window.Edit();
    w.editor = &window.Timeline().Editor();
    w.colSymbol = &window.Project().colSymbol();
    w.colMainLayer = window.Project().colMainLayer();
    w.ColEditLayer = [&window] { return window.ColEditLayer(); };
    w.EditLayer = [&window] { return window.EditLayer(); };
    w.SetLayers = [&window](std::int32_t sprite, std::int32_t row, std::int32_t key) {
        window.SetLayers(sprite, row, key);
    };
    w.ShowEditFrame = [&window] { window.ShowEditFrame(); };
    // With one history for all timelines the first edit there can be undone to this state.
    w.Switched = [&window, blUndoRedoSprite] {
        if (!blUndoRedoSprite)
            window.AddUndoRedoData(2, QString());
    };
    return w;
}

} // namespace

bool frmMain::SeekScriptText(const QString& strSeek, bool blWhole, std::int32_t compMethod) {
    return ScriptSearch::SeekScriptText(searchWindow(*this, blUndoRedoSprite), strSeek, blWhole,
                                        compMethod);
}

bool frmMain::SeekScriptTextRev(const QString& strSeek, bool blWhole, std::int32_t compMethod) {
    return ScriptSearch::SeekScriptTextRev(searchWindow(*this, blUndoRedoSprite), strSeek, blWhole,
                                           compMethod);
}
