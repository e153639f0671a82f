/*
 * Keeps one open project and runs its life cycle: new, open, import through LoadProject, save,
 * save-as, and a recovery copy after a failure. The content, the main timeline's undo history and
 * weak pointers to sprites with their own histories are shared by these steps. On open and on new,
 * the old symbols' histories are let go of before the content is replaced, and a fresh history is
 * started after. Saving goes through ProjectWriter, and its error number and description are kept
 * for the message.
 */
#include "model/project/clsProject.h"

#include "core/CommonDialog.h"
#include "core/MdlFileOperation.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectReferences.h"
#include "model/project/ProjectWriter.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

const QString kModifiedQuestion =
    QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？");

// A path with no native form counts as missing.
bool fileExists(const QString& path) {
    const QString native = StoredPath::ToNative(path);
    return !native.isEmpty() && QFileInfo::exists(native);
}

// The initial layer of a new main timeline: a background held to the end frame.
std::shared_ptr<clsLayer> backgroundLayer() {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(mdlMain::GetSymbolByID({}, -1));
    const std::int32_t i = layer->Add(1, nullptr);
    layer->Object(i)->blFixed(true);
    return layer;
}

// Why a save failed, in the words of this program, by the error's number (the description of a
// file error carries the system's own text); an error without a known number by its description.
QString saveFailureReason(std::int32_t number, const QString& description) {
    // Known file errors get a fixed message whatever their description says. A refused reference
    // keeps its description, which names the symbols, followed by the note. Any other number takes
    // the standard text of that number, or the raw description when there is none.
    switch (number) {
    case vb::err::PermissionDenied:
        return QStringLiteral("このファイルまたはフォルダに書き込む権限がありません。");
    case vb::err::PathNotFound:
        return QStringLiteral("保存先のフォルダが見つかりません。");
    case vb::err::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case vb::err::PathFileAccess:
        return QStringLiteral("このファイルに書き込めません。同じ名前のフォルダがあるか、"
                              "ディスクに書き込めない状態です。");
    case ProjectReferences::kUnwritable:
        return description +
               QStringLiteral("\nプログラムの不具合のため、このままでは保存できません。"
                              "ファイルは変更されていません。");
    default:
        break;
    }
    const QString standard = vb::standardDescription(number);
    return standard.isEmpty() ? description : standard;
}

} // namespace

// The history limit is set before anything is recorded. The background layer must exist before
// startHistory, which records the main layers and reads the first layer's selection.
clsProject::clsProject() : inMainUndoRedo_(std::make_shared<clsUndoRedo>()) {
    inMainUndoRedo_->MaxHistory(ProjectServices::Current().GetUndoRedoMaxCount());
    AddBackGroundLayer();
    setProjectPath(QString());
    startHistory();
}

clsProject::~clsProject() {
    letGoOfHistories(content_.colSymbol, content_.colMainLayer);
}

void clsProject::letGoOfHistories(const SymbolCollection& symbols,
                                  const std::shared_ptr<LayerCollection>& layers) {
    // Removed symbols are held by the layers and by the histories: the main timeline's, and the
    // sprites' own, which may hold one another and nothing else.
    std::vector<std::shared_ptr<clsSymbolData>> from(symbols.begin(), symbols.end());
    // Symbols no longer in the list but still held by a layer, by the main history or by a live
    // sprite's history are gathered too, so that they are reached.
    if (layers)
        for (const auto& layer : *layers)
            from.push_back(layer->SymbolData());
    for (auto& shown : inMainUndoRedo_->Shown())
        from.push_back(std::move(shown));
    for (const auto& owner : historyOwners_)
        if (auto sprite = owner.lock())
            from.push_back(std::move(sprite));
    historyOwners_.clear();
    historyOwnersPruned_ = 0;
    SymbolReferences::LetGoOfHistories(std::move(from));
}

void clsProject::KeepHistory(const std::shared_ptr<clsSymbolData>& sprite) {
    if (!sprite)
        return;
    // Expired entries are pruned only once the list has reached twice its size after the last
    // prune plus 64, which keeps the cost per call constant on average. From 0, the first prune
    // comes at 64 entries; if 10 survive, the next comes at 84.
    if (historyOwners_.size() >= 2 * historyOwnersPruned_ + 64) {
        std::erase_if(historyOwners_, [](const auto& owner) { return owner.expired(); });
        historyOwnersPruned_ = historyOwners_.size();
    }
    historyOwners_.push_back(sprite);
}

void clsProject::KeepHistories(const SymbolCollection& symbols) {
    // Only sprites that already have a history are tracked.
    for (const auto& s : symbols)
        if (s->eType() == SymbolType::Sprite && SymbolReferences::History(*s))
            KeepHistory(s);
}

void clsProject::AddBackGroundLayer() {
    content_.colMainLayer = std::make_shared<LayerCollection>();
    content_.colMainLayer->Add(backgroundLayer());
}

void clsProject::call(const std::function<void()>& f) const {
    if (f)
        f();
}

// An empty path means an untitled project: no folder, and a caption that shows the version text in
// place of a file name.
void clsProject::setProjectPath(const QString& path) {
    ProjectPath_ = path;
    ProjectFolder_ = path.isEmpty() ? QString() : MdlFileOperation::GetFolderPath(path);
    mdlMain::SetProjectFolder(ProjectFolder_);
    Caption_ = path.isEmpty() ? prompt::ApplicationTitle() + QStringLiteral(" Ver.") +
                                    ProjectServices::Current().GetVersionString()
                              : prompt::ApplicationTitle() + QStringLiteral(" [") +
                                    StoredPath::ToDisplay(path) + QStringLiteral("]");
}

void clsProject::AddUndoRedoData(std::int32_t stage, const QString& tag,
                                 const clsUndoRedoData& state) {
    AddUndoRedoData(*inMainUndoRedo_, stage, tag, state);
}

void clsProject::AddUndoRedoData(clsUndoRedo& history, std::int32_t stage, const QString& tag,
                                 const clsUndoRedoData& state) {
    // A history that cannot record is reported here and the error is not passed on, so the caller
    // goes on.
    try {
        history.Record(stage, tag, state);
    } catch (const vb::VbError& e) {
        prompt::MsgBox(QStringLiteral("アンドゥデータ登録中にエラーが発生しました。Err Number：") +
                           QString::number(e.number()) + QStringLiteral("\n") + e.description(),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    }
}

void clsProject::startHistory() {
    // The first state, stage 0, is the main timeline with layer 1 selected and that layer's
    // selected object, or 0 when there is no layer. Starting it also clears the flag for changes
    // made outside the history.
    modifiedOutsideHistory_ = false;
    clsUndoRedoData state;
    state.ColEditLayer(content_.colMainLayer);
    state.SelIndex = 1;
    state.ObjIndex =
        content_.colMainLayer->IsEmpty() ? 0 : content_.colMainLayer->Item(1)->SelectIndex();
    AddUndoRedoData(0, QString(), state);
}

bool clsProject::IsProjectModified() const {
    if (modifiedOutsideHistory_ || inMainUndoRedo_->Modified())
        return true;
    // Sprite histories count only in the one-history-per-sprite mode, the same rule
    // ResetUndoHistoryCount uses.
    if (!ProjectServices::Current().blUndoRedoSprite())
        return false;
    for (const auto& s : content_.colSymbol) {
        if (s->eType() != SymbolType::Sprite)
            continue;
        if (const auto history = SymbolReferences::History(*s); history && history->Modified())
            return true;
    }
    return false;
}

void clsProject::ResetUndoHistoryCount() {
    modifiedOutsideHistory_ = false;
    // Each history has its count zeroed and its saved point set; the sprites' histories are reset
    // only in the per-sprite mode.
    const auto reset = [](clsUndoRedo& history) {
        history.TotalHistory(0);
        history.SetSaved();
    };
    reset(*inMainUndoRedo_);
    if (!ProjectServices::Current().blUndoRedoSprite())
        return;
    for (const auto& s : content_.colSymbol)
        if (s->eType() == SymbolType::Sprite)
            if (const auto history = SymbolReferences::History(*s))
                reset(*history);
}

void clsProject::AddRecentFile(const QString& path) {
    std::int32_t i = 0;
    // The scan stops at an entry equal to the path (ignoring case), at the first empty slot, or at
    // the last slot, which is then dropped. The entries above it move down one place. With A, B, C
    // and path B, i stops at 1, A moves to 1 and B goes to 0, giving B, A, C.
    while (i < RecentFileCount - 1 && !RecentFiles[i].isEmpty() &&
           RecentFiles[i].compare(path, Qt::CaseInsensitive) != 0)
        ++i;
    for (; i > 0; --i)
        RecentFiles[i] = RecentFiles[i - 1];
    RecentFiles[0] = path;
    call(window.RecentFilesChanged);
}

std::vector<clsProject::MenuItem> clsProject::RecentFileMenu() const {
    std::vector<MenuItem> items;
    // Each label's access key is the index in upper-case hex, so the eleventh entry gets A, and
    // its command number is 200 plus the index. With no files, a single disabled item holds 200.
    for (std::int32_t i = 0; i < RecentFileCount && !RecentFiles[i].isEmpty(); ++i)
        items.push_back({QStringLiteral("&") + QString::number(i, 16).toUpper() +
                             QStringLiteral("：") + StoredPath::ToDisplay(RecentFiles[i]),
                         200 + i, true});
    if (items.empty())
        items.push_back({QStringLiteral("なし"), 200, false});
    return items;
}

void clsProject::OpenRecentFile(std::int32_t index) {
    if (index >= 0 && index < RecentFileCount && !RecentFiles[index].isEmpty())
        OpenProject(RecentFiles[index]);
}

bool clsProject::LoadProject(const QString& path, SymbolCollection& symbols,
                             std::shared_ptr<LayerCollection>& layers, std::int32_t& width,
                             std::int32_t& height, bool import) {
    // The file is read into a separate content, so a failed read leaves the project and the
    // outputs untouched.
    ProjectContent read;
    if (!ProjectReader::LoadProject(path, import, read))
        return false;
    ProjectServices& services = ProjectServices::Current();
    if (read.HTML)
        services.SetHTML(*read.HTML);
    if (!import) {
        content_.FrameRate = read.FrameRate;
        content_.SWFVersion = read.SWFVersion;
        services.CurrentSWFVersion(read.SWFVersion);
        // The font administrator is renewed before the text symbols' outlines are set into it.
        services.NewFontAdmin(read.SWFVersion < 5);
        for (const auto& s : read.colSymbol)
            if (s->eType() == SymbolType::Text)
                services.SetOutLine(*s);
    }
    // On open, the outputs still hold the old project, so their histories are let go of before
    // they are overwritten; an import lets go of nothing.
    if (!import)
        letGoOfHistories(symbols, layers);
    KeepHistories(read.colSymbol);
    symbols = std::move(read.colSymbol);
    layers = std::move(read.colMainLayer);
    width = read.MainWidth;
    height = read.MainHeight;
    return true;
}

bool clsProject::ConfirmClose() {
    // A value being typed is part of the project the question is about.
    call(window.FocusActiveForm);
    if (!IsProjectModified())
        return true;
    switch (prompt::MsgBox(kModifiedQuestion, prompt::Buttons::YesNoCancel,
                           prompt::Icon::Exclamation)) {
    case prompt::Answer::Cancel:
        return false;
    // Yes saves, and the close goes on only when nothing is left modified. A failed save, or a
    // cancelled save-as dialog, keeps the project open. No falls to the default and lets the close
    // go on.
    case prompt::Answer::Yes:
        mnuSave();
        return !IsProjectModified();
    default:
        return true;
    }
}

void clsProject::OpenProject(const QString& path) {
    if (!ConfirmClose())
        return;
    QString file = path;
    // A given path must exist; an empty one asks for a file, and cancelling the dialog ends the
    // open.
    if (!file.isEmpty()) {
        if (!fileExists(file)) {
            prompt::MsgBox(QStringLiteral("ファイルが見つかりません。\n\n") +
                               StoredPath::ToDisplay(file),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            return;
        }
    } else {
        CommonDialog dialog;
        dialog.DialogTitle = QStringLiteral("プロジェクトを開く");
        file = mdlMain::ShowFileDialog(
            dialog, QStringLiteral("JXVファイル (*.jxv;*.jxvz)|*.jxv;*.jxvz"), true, 0, 0);
        if (file.isEmpty())
            return;
    }
    if (!LoadProject(file, content_.colSymbol, content_.colMainLayer, content_.MainWidth,
                     content_.MainHeight, false))
        return;
    // Only after a successful load do the new path, the window's refresh and a fresh history
    // follow, before the file joins the recent list.
    setProjectPath(file);
    call(window.ProjectReplaced);
    startHistory();
    AddRecentFile(file);
}

bool clsProject::SaveProject(const QString& path) {
    // Pending input is committed and the end frame is brought up to date before the content is
    // written. The error is kept for showSaveError.
    call(window.FocusActiveForm);
    call(window.UpdateEndFrame);
    return ProjectWriter::SaveProject(content_, path, lastErrorNumber_, lastErrorDescription_);
}

QString clsProject::RecoveryFileName(const QString& projectPath, const QDateTime& time,
                                     const QString& folder) {
    // The copy keeps the project's form (jxvz or jxv) and its title, or a fixed title when the
    // project is untitled, followed by a timestamp. While that name is taken in the folder, -2, -3
    // and so on are tried in turn.
    const bool compressed =
        MdlFileOperation::GetFileExt(projectPath).toLower() == QLatin1String("jxvz");
    const QString title = projectPath.isEmpty() ? QStringLiteral("無題")
                                                : MdlFileOperation::GetFileTitle(projectPath);
    const QString stem = title + u'_' + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension = compressed ? QStringLiteral(".jxvz") : QStringLiteral(".jxv");
    const QDir dir(folder);
    QString name = stem + extension;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = stem + u'-' + QString::number(n) + extension;
    return name;
}

HandlerFailure::Recovery clsProject::SaveRecoveryCopy() const {
    HandlerFailure::Recovery copy;
    const QString folder = HandlerFailure::RecoveryFolder();
    // When the folder cannot be made, the folder itself stands as the file of the failure.
    if (!QDir().mkpath(folder)) {
        copy.file = folder;
        copy.reason = QStringLiteral("フォルダを作成できません。");
        return copy;
    }
    copy.file =
        QDir(folder).filePath(RecoveryFileName(ProjectPath_, QDateTime::currentDateTime(), folder));
    std::int32_t number = 0;
    QString description;
    // A standard exception is turned into an error number and description, so a failure yields a
    // reason instead of escaping.
    try {
        copy.written = ProjectWriter::SaveRecoveryProject(
            content_, StoredPath::FromNative(copy.file), number, description, copy.unreadable);
    } catch (const std::exception& e) {
        // The project may be left half changed by the error being reported.
        const vb::VbError error = vb::AsVbError(e, QStringLiteral("SaveRecoveryCopy"));
        number = error.number();
        description = error.description();
    }
    // A reason is set only when nothing was written; the writer may still fill unreadable for a
    // copy that was written.
    if (!copy.written)
        copy.reason = saveFailureReason(number, description);
    return copy;
}

void clsProject::showSaveError(const QString& path) const {
    QString text = QStringLiteral("保存できませんでした。\n") + StoredPath::ToDisplay(path);
    if (const QString reason = saveFailureReason(lastErrorNumber_, lastErrorDescription_);
        !reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    prompt::MsgBox(text, prompt::Buttons::OKOnly, prompt::Icon::Critical);
}

void clsProject::mnuNew() {
    if (!ConfirmClose())
        return;
    ProjectServices& services = ProjectServices::Current();
    mdlMain::WavFileCounter = 1;
    setProjectPath(QString());
    // The font administrator follows the SWF version still held by content_ from the closed
    // project. The old histories are let go of before the symbols and layers are replaced.
    services.NewFontAdmin(content_.SWFVersion < 5);
    letGoOfHistories(content_.colSymbol, content_.colMainLayer);
    content_.colSymbol = SymbolCollection();
    AddBackGroundLayer();
    call(window.ProjectReplaced);
    startHistory();
}

void clsProject::mnuSave() {
    if (ProjectPath_.isEmpty()) {
        mnuSaveNew();
        return;
    }
    if (!SaveProject(ProjectPath_)) {
        showSaveError(ProjectPath_);
        return;
    }
    // Only a successful save marks the histories as saved; after a failure the project stays
    // modified.
    ResetUndoHistoryCount();
    if (window.SetStatusText)
        window.SetStatusText(QStringLiteral("保存しました"));
}

void clsProject::mnuSaveNew() {
    CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("名前を付けて保存");
    std::int32_t filter = 0;
    // The dialog starts on the current name without its extension, and on the JXVZ filter (index
    // 1) when the current file is jxvz.
    const auto dot = ProjectPath_.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        dialog.FileName = ProjectPath_.left(dot);
        if (ProjectPath_.mid(dot + 1).toLower() == QLatin1String("jxvz"))
            filter = 1;
    } else {
        dialog.FileName = ProjectPath_;
    }
    const QString path = mdlMain::ShowFileDialog(
        dialog, QStringLiteral("JXVファイル (*.jxv)|*.jxv|JXVZファイル (*.jxvz)|*.jxvz"), false,
        filter, 0);
    if (path.isEmpty())
        return;
    if (fileExists(path) &&
        prompt::MsgBox(StoredPath::ToDisplay(path) +
                           QStringLiteral(" は既に存在します。\n上書きしますか？"),
                       prompt::Buttons::YesNo, prompt::Icon::Exclamation) == prompt::Answer::No)
        return;
    if (!SaveProject(path)) {
        showSaveError(path);
        return;
    }
    // The path becomes the project's only after the save succeeds.
    setProjectPath(path);
    ResetUndoHistoryCount();
    AddRecentFile(path);
}
