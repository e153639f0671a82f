#pragma once

#include "core/HandlerFailure.h"
#include "model/project/ProjectContent.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsUndoRedo;
class clsUndoRedoData;

// The open project: its symbols, main timeline, movie settings, file path, undo history and the
// recent-file list, with the file commands New, Open, Save and Save As. The main window owns it
// and forwards to it; everything here runs without a window. Questions, warnings and file
// dialogs go through core/prompt.h; what the window must do around the commands (commit the
// pending edit, re-fit the timeline, show the new project) it installs as callbacks.
class clsProject {
public:
    using SymbolCollection = ProjectContent::SymbolCollection;
    using LayerCollection = ProjectContent::LayerCollection;

    static constexpr std::int32_t RecentFileCount = 16;

    clsProject();
    ~clsProject();
    clsProject(const clsProject&) = delete;
    clsProject& operator=(const clsProject&) = delete;

    // The window's part of the commands; each may be left empty.
    struct Window {
        // The active form commits its pending edit and the canvas takes the focus.
        std::function<void()> FocusActiveForm;
        // The movie's end frame is recomputed (fixed last key frames stretch to it) before a save.
        std::function<void()> UpdateEndFrame;
        // A new or opened project is in place: edit the main timeline, row 1, no key frame, and
        // rebuild the symbol list.
        std::function<void()> ProjectReplaced;
        std::function<void()> RecentFilesChanged;
        std::function<void(const QString&)> SetStatusText;
    };
    Window window;

    SymbolCollection& colSymbol() { return content_.colSymbol; }
    const SymbolCollection& colSymbol() const { return content_.colSymbol; }
    const std::shared_ptr<LayerCollection>& colMainLayer() const { return content_.colMainLayer; }
    // Undo and redo restore the main timeline as a new collection.
    void colMainLayer(std::shared_ptr<LayerCollection> value) {
        content_.colMainLayer = std::move(value);
    }
    // Starts the main timeline over as a new project's: its background layer alone.
    void AddBackGroundLayer();
    std::int32_t MainWidth() const { return content_.MainWidth; }
    void MainWidth(std::int32_t value) { content_.MainWidth = value; }
    std::int32_t MainHeight() const { return content_.MainHeight; }
    void MainHeight(std::int32_t value) { content_.MainHeight = value; }
    std::int32_t SWFVersion() const { return content_.SWFVersion; }
    void SWFVersion(std::int32_t value) { content_.SWFVersion = value; }
    // Frames per second.
    float ProjectFrameRate() const { return content_.FrameRate; }
    void ProjectFrameRate(float value) { content_.FrameRate = value; }
    const ProjectContent& Content() const { return content_; }

    // The project file (stored form) and its folder with the trailing "\"; empty for a new
    // project.
    const QString& ProjectPath() const { return ProjectPath_; }
    const QString& ProjectFolder() const { return ProjectFolder_; }
    // The application title, then " Ver." and the version for a new project or the path in
    // square brackets.
    const QString& Caption() const { return Caption_; }

    // The project's undo history (every timeline, or the main one when sprites keep their own).
    const std::shared_ptr<clsUndoRedo>& inMainUndoRedo() const { return inMainUndoRedo_; }
    // Records an edit into the history as the main window does; an error shows the recording
    // warning and leaves the history as the failing call left it.
    void AddUndoRedoData(std::int32_t stage, const QString& tag, const clsUndoRedoData& state);
    // The same into any history (a sprite's own, or the one the window has attached).
    static void AddUndoRedoData(clsUndoRedo& history, std::int32_t stage, const QString& tag,
                                const clsUndoRedoData& state);
    // Changed since the last save (or since New or Open), in any history or by a change that
    // records no undo step.
    bool IsProjectModified() const;
    // A change that records no undo step (the movie size, frame rate or SWF version): the project
    // counts as modified until it is saved, or another project replaces it.
    void MarkProjectModified() { modifiedOutsideHistory_ = true; }
    // Records that the project was saved, in every history.
    void ResetUndoHistoryCount();
    // The sprite was given an undo history of its own (every sprite of `symbols` that has one):
    // when the project is replaced or ends, it lets go of those histories, whatever holds the
    // sprites then. A removed sprite that only histories hold (its own among them) is reached
    // from nothing else the project keeps.
    void KeepHistory(const std::shared_ptr<clsSymbolData>& sprite);
    void KeepHistories(const SymbolCollection& symbols);

    // Index 0 is the newest; used entries first.
    std::array<QString, RecentFileCount> RecentFiles;
    void AddRecentFile(const QString& path);
    // The items of the submenu "最近使用したファイル(&R)": "&", the index as one hexadecimal
    // digit, "：" and the path, with command 200 + index, for each entry up to the first empty
    // one; a grayed "なし" with command 200 when the list is empty.
    struct MenuItem {
        QString text;
        std::int32_t command;
        bool enabled;
        bool operator==(const MenuItem&) const = default;
    };
    std::vector<MenuItem> RecentFileMenu() const;
    void OpenRecentFile(std::int32_t index);

    // Reads a project file into fresh collections and, when the whole file was read, hands
    // them over; with import false the movie-wide settings are taken over too. The HTML row is
    // applied only after a successful read.
    bool LoadProject(const QString& path, SymbolCollection& symbols,
                     std::shared_ptr<LayerCollection>& layers, std::int32_t& width,
                     std::int32_t& height, bool import);
    // Opens the file at path, or asks for one when path is empty. A failed open leaves the open
    // project as it was.
    void OpenProject(const QString& path);
    // Writes the open project; see ProjectWriter::SaveProject. The last error is kept.
    bool SaveProject(const QString& path);

    // The name of the recovery copy made at `time` of the project file `projectPath` (stored
    // form; empty for a project never saved): "<name>_yyyyMMdd-HHmmss.<extension>", with 無題 for
    // the name of a project never saved and the extension jxvz for a compressed project, jxv for
    // any other; "-2", "-3", ... follow the time while `folder` (native) holds a file of the name.
    static QString RecoveryFileName(const QString& projectPath, const QDateTime& time,
                                    const QString& folder);
    // Writes the project as it stands, asking the window nothing, to a new file of
    // HandlerFailure::RecoveryFolder() (made when missing) named by RecoveryFileName: neither the
    // project's own file nor any other existing file is replaced. The project keeps its path and
    // its modified state.
    HandlerFailure::Recovery SaveRecoveryCopy() const;

    // What New, Open and the window's close begin with: the active form commits its pending
    // edit, then a modified project is asked about ("save?": Yes saves, through Save As when it
    // has no file yet). False when the command must stop: Cancel, or the save did not happen.
    bool ConfirmClose();

    // The file commands.
    void mnuNew();
    void mnuOpen() { OpenProject(QString()); }
    void mnuSave();
    void mnuSaveNew();

private:
    bool modifiedOutsideHistory_ = false;
    void startHistory();
    // Breaks the rings that sprites' own histories make with the symbols they show, for the
    // symbols and main layers about to go, what the main timeline's history keeps and every
    // sprite given a history, then forgets those sprites.
    void letGoOfHistories(const SymbolCollection& symbols,
                          const std::shared_ptr<LayerCollection>& layers);
    // Tells why the project could not be saved as `path` (stored form).
    void showSaveError(const QString& path) const;
    void call(const std::function<void()>& f) const;
    void setProjectPath(const QString& path);

    ProjectContent content_;
    QString ProjectPath_;
    QString ProjectFolder_;
    QString Caption_;
    std::shared_ptr<clsUndoRedo> inMainUndoRedo_;
    // The sprites given a history of their own since New or Open; those gone since are dropped
    // as the list doubles.
    std::vector<std::weak_ptr<clsSymbolData>> historyOwners_;
    std::size_t historyOwnersPruned_ = 0;
    std::int32_t lastErrorNumber_ = 0;
    QString lastErrorDescription_;
};
