#include "app/frmMain.h"

#include "app/FilterEffectDialogsImpl.h"
#include "app/MainCanvasWindow.h"
#include "app/MainScriptEditorHost.h"
#include "app/MainTimeline.h"
#include "app/PropertyDialogsWindow.h"
#include "app/ShellProjectServices.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMainLayout.h"
#include "core/HandlerFailure.h"
#include "core/ShowingModal.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/WindowPlacementOf.h"
#include "ui/dialogs/frmLoad.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/mToolTips.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace {

// Runs `exposed` once, when the window is first exposed (it shows on the screen).
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, const QString& name, std::function<void()> exposed)
        : QObject(window), exposed_(std::move(exposed)) {
        setObjectName(name);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() &&
            exposed_) {
            std::exchange(exposed_, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> exposed_;
};

// The watch that opens the path the program was started with.
const QString kCommandLineWatch = QStringLiteral("commandLineWatch");
// The watch that lays the panes out once the window is on the screen.
const QString kLayoutWatch = QStringLiteral("layoutWatch");

QString withoutQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

// A control the user types into: it keeps its edit until it is left (the number boxes, the
// panels' text boxes, the script text).
bool holdsTypedEdit(const QWidget& control) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QTextEdit*>(&control) ||
           qobject_cast<const QPlainTextEdit*>(&control) ||
           qobject_cast<const QAbstractSpinBox*>(&control);
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    // The pictures are linked into the program from a static library.
    Q_INIT_RESOURCE(pictures);
    lblEditName_ = new QLabel(this);
    lblEditName_->setAlignment(Qt::AlignCenter);
    QFont bold = lblEditName_->font();
    bold.setBold(true);
    lblEditName_->setFont(bold);
    lblEditName_->setAutoFillBackground(true);
    mnuUndoRedo_[0] = new QAction(QStringLiteral("元に戻す(&U)"), this);
    mnuUndoRedo_[1] = new QAction(QStringLiteral("やり直し(&R)"), this);
    for (QAction* item : mnuUndoRedo_)
        item->setEnabled(false);
    buildPanes();
    // Text symbols are listed by the beginning of their text, cut to the key-frame panel.
    clsSymbolData::SetTextMeasure(&SymbolList::PanelTextWidths);
    timeline_ = std::make_unique<MainTimeline>(*this);
    TimelineRefresh = [this](bool top) { timeline_->Refresh(top); };
    buildMenus();
    canvas_ = std::make_unique<MainCanvasWindow>(*this);
    seams_.canvas = canvas_->SharedCanvas();
    seams_.propertyDialogs = MakePropertyDialogs(*this);
    seams_.filterDialogs = std::make_shared<FilterEffectDialogsImpl>(*this);
    seams_.script = NewMainScriptEditor(*this);
    // The Edit menu's item opens the editor installed here.
    MenuItem(QStringLiteral("mnuScriptEditor"))->setEnabled(true);
    QAction* keywords = MenuItem(QStringLiteral("mnuEditScriptKeyword"));
    keywords->setEnabled(true);
    connect(keywords, &QAction::triggered, this, HandlerFailure::Guarded([this] {
                const prompt::ShowingModal showing(blShowModal);
                seams_.script->ShowKeywordEdit();
            }));
    InitShortCuts();
    attachHistory(project_.inMainUndoRedo());
    // Project files and the save question follow the mode this window runs in.
    ProjectServices::InstallUndoMode(&blUndoRedoSprite);
    project_.window.FocusActiveForm = [this] { FocusActiveForm(); };
    project_.window.UpdateEndFrame = [this] {
        // The saved lengths of held last key frames are the ones the rows then show.
        timeline_->Editor().UpdateEndFrame();
        if (TimelineRefresh)
            TimelineRefresh(false);
    };
    project_.window.SetStatusText = [this](const QString& text) { SetStatusText(text); };
    project_.window.ProjectReplaced = [this] {
        // The copied layers show the replaced project's symbols: pasted here they would name
        // symbols this project lacks, or others of its own, and its file would not open again.
        timeline_->Editor().colLayerClip().Clear();
        // The writer's tags follow the version of the project now open.
        mdlSWFTag::CurrentSWFVersion = project_.SWFVersion();
        ShowCaption();
        // The frame cursor of the project that was open means nothing in this one.
        SetSelFrame(0, 1);
        SetSelFrame(1, 1);
        std::int32_t row = 1;
        std::int32_t key = 0;
        SetLayers(-1, row, key);
        // The rows of another project's list: the selection and the scrolling start afresh.
        if (m_fgrdSymbol_) {
            m_fgrdSymbol_->Clear();
            if (QScrollBar* bar = m_fgrdSymbol_->VScrollBar())
                bar->setValue(0);
        }
        if (seams_.symbols)
            seams_.symbols->RefreshSymbolGrid();
    };
    ShowCaption();
    std::int32_t row = 1;
    std::int32_t key = 0;
    SetLayers(-1, row, key);
}

frmMain::~frmMain() {
    // No window message may reach the handlers of a window half destroyed.
    ReleaseShortCuts();
    ProjectServices::ReleaseUndoMode(&blUndoRedoSprite);
    clsSymbolData::SetTextMeasure({});
    // A window destroyed without being closed leaves no edit movie behind either.
    if (!strEditSwfPath.isEmpty() && QFileInfo::exists(strEditSwfPath))
        (void)QFile::remove(strEditSwfPath);
}

MainCanvas& frmMain::Canvas() const {
    return canvas_->Canvas();
}

void frmMain::ShowCaption() {
    setWindowTitle(project_.Caption());
}

void frmMain::Load(bool startUpMovie, std::function<std::int64_t()> movieClock) {
    loadLog_ = QStringLiteral("DLLの読み込み：完了\n");
    try {
        loadSteps(startUpMovie, std::move(movieClock));
    } catch (const vb::VbError& e) {
        frmLoad_.reset();
        prompt::MsgBox(loadLog_ + QStringLiteral("エラー\n\nErr Number：") +
                           QString::number(e.number()) + u'\n' + e.description(),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        blLoadFailed = true;
    } catch (const std::exception& e) {
        frmLoad_.reset();
        prompt::MsgBox(loadLog_ + QStringLiteral("エラー\n\nErr Number：0\n") +
                           QString::fromUtf8(e.what()),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
        blLoadFailed = true;
    }
    if (blLoadFailed) {
        blLoading = false;
        close();
    }
}

void frmMain::EndStartUpMovie() {
    if (frmLoad_ && !blLoadFailed)
        frmLoad_->WaitForEnd();
    frmLoad_.reset();
    setEnabled(true);
}

void frmMain::logged(const QString& label, const std::function<void()>& step) {
    loadLog_ += label;
    if (onLoadStep)
        onLoadStep(label);
    step();
    loadLog_ += QStringLiteral("完了\n");
}

void frmMain::loadSteps(bool startUpMovie, std::function<std::int64_t()> movieClock) {
    blLoading = true;
    if (startUpMovie && mdlMain::GetFlgLoadMovie()) {
        setEnabled(false);
        logged(QStringLiteral("ロードムービー表示："), [this, &movieClock] {
            frmLoad_ = std::make_unique<frmLoad>(nullptr, std::move(movieClock));
            frmLoad_->show();
            QCoreApplication::processEvents();
        });
    }
    ShowCaption();
    logged(QStringLiteral("フォントの列挙："), [] { mdlMain::BuildFontList(); });
    logged(QStringLiteral("各編集フォームのロード："), [this] {
        if (seams_.panels)
            seams_.panels->LoadFramePanels();
    });
    blUndoRedoSprite = mdlMain::GetUndoRedoType() == 1;
    edit_->nGridWidth = mdlMain::GetGridWidth();
    edit_->blMouseSelect = mdlMain::GetFlgMouseSelect();
    edit_->blSameKeyFrameSelect = mdlMain::GetFlgSameKeyFrameSelect();
    if (ShellProjectServices* services = ShellProjectServices::Installed())
        services->blWaveDisp(mdlMain::GetFlgWaveDisp());
    SetSelFrame(0, 1);
    SetSelFrame(1, 1);
    edit_->blCursorFrameDisp = mdlMain::GetFlgCursorFrameDisp();
    logged(QStringLiteral("ini読み込み："), [this] { LoadSettings(); });
    edit_->nCanvasBlank = mdlMain::GetFlgCanvasBlank() ? mdlMain::GetCanvasBlank() : 0;
    SetToolTips();
    logged(QStringLiteral("シンボル用リストクラス初期化："), [this] { InitSymbolGrid(); });
    logged(QStringLiteral("背景レイヤー追加："), [this] { project_.AddBackGroundLayer(); });
    CreatePaneFrames();
    logged(QStringLiteral("各スプリッターの設定："), [this] { SetSplitters(); });
    logged(QStringLiteral("ツールバーのボタン画像読込："), [this] { SetToolBarButtons(); });
    logged(QStringLiteral("メインのレイヤーをセット："), [this] {
        std::int32_t row = 1;
        std::int32_t key = 0;
        SetLayers(-1, row, key);
    });
    SetPaneButtons();
    logged(QStringLiteral("各位置調整："), [this] { RestorePaneSizes(); });
    logged(QStringLiteral("レイヤーテーブル背景描画："),
           [this] { timeline_->Editor().DrawDataTblHeader(); });
    logged(QStringLiteral("アンドゥデータ初期設定："), [this] { AddUndoRedoData(0, QString()); });
    // While loading, the toggle applies the stored visibility of the key-frame pane.
    m_CmdEditVisible_Click();
    blLoading = false;
    logged(QStringLiteral("ウィンドウサイズ設定："), [this] { restorePlacement(); });
    // The panes are laid out for the restored size now, whether or not the window is shown yet
    // (a window given its old size again gets no resize). The client area of a window not yet
    // shown is laid out at the window's normal size.
    if (QLayout* own = layout())
        own->activate();
    Form_Resize();
    if (mdlMain::GetScriptEditorVisible())
        logged(QStringLiteral("スクリプトエディターのドッキング："), [this] {
            if (seams_.script) {
                // Opened at start it edits no key frame yet: locked and grey, its caption
                // naming no script, as the Edit menu's command opens it without one.
                seams_.script->ScriptType(3);
                seams_.script->Show();
            }
        });
    blLoadFailed = false;
    loaded_ = true;
    loadLog_.clear();
    blHotKeyEnable = true;
}

void frmMain::restorePlacement() {
    blLayoutReady = false;
    const QList<QRect> screens = WindowPlacementOf::AvailableAreas();
    const QRect first = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.front();
    // With no place stored the window opens as large as its panes need, at the corner of the
    // screen's free area and within it, never smaller than the size it was designed at.
    resize(WholeSize()
               .boundedTo(first.size() - frameAllowance())
               .expandedTo(QSize(DesignedWidth, DesignedHeight)));
    mdlMain::WindowPlacement now = WindowPlacementOf::PlacementOf(this);
    now.zoomed = false;
    const mdlMain::WindowPlacement stored =
        mdlMain::LoadWindowPlacement(QStringLiteral("Window"), now, first.width(), first.height());
    // Wide arithmetic: stored numbers may be anything.
    const qint64 width = qint64(stored.right) - stored.left;
    const qint64 height = qint64(stored.bottom) - stored.top;
    const QRect rect(stored.left, stored.top, int(std::clamp<qint64>(width, 0, 1 << 16)),
                     int(std::clamp<qint64>(height, 0, 1 << 16)));
    const QSize fallback(std::min(first.width(), 1024), std::min(first.height(), 768));
    // A window not yet shown has no frame: what the desktop puts round it is counted once it is
    // shown (keepFrameOnScreen), as the stored place was taken.
    const QSize frame =
        isVisible() ? WindowPlacementOf::FrameOf(this).size() - size() : QSize(0, 0);
    const QRect placed =
        fittedPlace(WindowPlacementOf::PlaceOnScreens(rect, screens, fallback), frame);
    restoredSize_ = placed.size();
    WindowPlacementOf::Place(this, placed);
    frameToCheck_ = true;
    if (stored.zoomed)
        setWindowState(windowState() | Qt::WindowMaximized);
    blLayoutReady = true;
}

QRect frmMain::fittedPlace(QRect placed, const QSize& frame) const {
    // The frame, its title bar and the menu bar stand within the free area of the screen the
    // place lies on most, the window no smaller than its panes need.
    const QList<QRect> screens = WindowPlacementOf::AvailableAreas();
    const auto shared = [&placed](const QRect& screen) {
        const QRect on = screen & placed;
        return qint64(on.width()) * on.height();
    };
    QRect area = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.front();
    for (const QRect& screen : screens)
        if (shared(screen) > shared(area))
            area = screen;
    placed.setSize(placed.size().boundedTo(area.size() - frame).expandedTo(minimumSize()));
    placed = WindowPlacementOf::CentredOn(QRect(placed.topLeft(), placed.size() + frame),
                                          placed.size() + frame, area);
    placed.setSize(placed.size() - frame);
    return placed;
}

void frmMain::keepFrameOnScreen() {
    // Once, when the desktop has framed the restored window in its normal state. The frame is
    // asked for only then: read in the middle of a change of state it would be kept stale.
    if (!frameToCheck_ || !isVisible())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        frameToCheck_ = false;
        return;
    }
    const QRect shown = WindowPlacementOf::FrameOf(this);
    const QSize frame = shown.size() - size();
    if (frame.isNull())
        return;
    frameToCheck_ = false;
    // A window sized otherwise since keeps the size it was given.
    if (size() != restoredSize_)
        return;
    const QRect now(shown.topLeft(), size());
    const QRect fitted = fittedPlace(now, frame);
    if (fitted != now)
        WindowPlacementOf::Place(this, fitted);
}

mdlMain::WindowPlacement frmMain::normalPlacement() const {
    mdlMain::WindowPlacement p = WindowPlacementOf::PlacementOf(this);
    if (isVisible() &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        // A desktop may frame a maximised window otherwise than a normal one (without its
        // borders): the normal place's corner is counted with the normal frame.
        const QRect normal = normalGeometry();
        p.left = normal.left() - normalFrameOffset_.x();
        p.top = normal.top() - normalFrameOffset_.y();
        p.right = p.left + normal.width();
        p.bottom = p.top + normal.height();
    }
    return p;
}

void frmMain::noteNormalFrame() {
    // In the normal state only, as the window system keeps the normal geometry. A window that
    // was never shown normal keeps no offset: its normal geometry is the frame's corner it was
    // placed at.
    if (!isVisible() || (windowState() & ~Qt::WindowActive))
        return;
    if (const QRect frame = WindowPlacementOf::FrameOf(this); frame != geometry())
        normalFrameOffset_ = geometry().topLeft() - frame.topLeft();
    keepFrameOnScreen();
}

QSize frmMain::frameAllowance() const {
    // A window shown has its frame; one not yet shown gets a title bar and borders like these.
    if (isVisible()) {
        if (const QSize shown = WindowPlacementOf::FrameOf(this).size(); shown != size())
            return shown - size();
    }
    return frameGuess();
}

QSize frmMain::frameGuess() const {
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    return {2 * border,
            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 2 * border};
}

void frmMain::deleteTemporaryFiles() {
    // The page goes with its movie only: a page without one may be the user's own.
    if (!strPreviewSwfPath.isEmpty() && QFileInfo::exists(strPreviewSwfPath)) {
        (void)QFile::remove(strPreviewSwfPath);
        strPreviewSwfPath.clear();
        if (!strPreviewHtmlPath.isEmpty() && QFileInfo::exists(strPreviewHtmlPath))
            (void)QFile::remove(strPreviewHtmlPath);
        strPreviewHtmlPath.clear();
    }
    if (!strEditSwfPath.isEmpty() && QFileInfo::exists(strEditSwfPath)) {
        (void)QFile::remove(strEditSwfPath);
        strEditSwfPath.clear();
    }
    const QDir waves(mdlMain::WaveFileFolder());
    for (const QString& name :
         waves.entryList({QStringLiteral("_wav*.tmp")}, QDir::Files | QDir::Hidden))
        (void)QFile::remove(waves.filePath(name));
}

void frmMain::LoadSettings() {
    project_.MainWidth(mdlMain::GetCanvasWidth());
    project_.MainHeight(mdlMain::GetCanvasHeight());
    project_.ProjectFrameRate(mdlMain::GetFPS());
    const std::int32_t version = mdlMain::GetSWFVersion();
    project_.SWFVersion(version);
    mdlSWFTag::CurrentSWFVersion = version;
    // Entries up to and including the first empty one.
    for (std::int32_t i = 0; i < clsProject::RecentFileCount; ++i) {
        project_.RecentFiles[std::size_t(i)] = mdlMain::GetRecentFile(i);
        if (project_.RecentFiles[std::size_t(i)].isEmpty())
            break;
    }
    SetRecentFileMenu();
    canvas_->Canvas().LoadSettings();
}

void frmMain::SaveSettings() {
    SavePaneSizes();
    mdlMain::SaveCanvasWidth(project_.MainWidth());
    mdlMain::SaveCanvasHeight(project_.MainHeight());
    mdlMain::SaveFPS(project_.ProjectFrameRate());
    mdlMain::SaveSWFVersion(mdlSWFTag::CurrentSWFVersion);
    mdlMain::SaveWindowPlacement(QStringLiteral("Window"), normalPlacement());
    // Entries from 0 up to the first empty one, which clears a longer list left from before.
    for (std::int32_t i = 0; i < clsProject::RecentFileCount; ++i) {
        const QString& path = project_.RecentFiles[std::size_t(i)];
        mdlMain::SaveRecentFile(i, path);
        if (path.isEmpty())
            break;
    }
    canvas_->Canvas().SaveSettings();
    SavePaneState();
}

void frmMain::LinkExecute(const QString& text) {
    // Opened under a box or dialog, the project would change beneath the question it asks (a
    // Save As would write the other project under the name chosen for this one).
    if (prompt::ModalOpen())
        return;
    // Handed over as a path of this system; the project keeps the stored form.
    project_.OpenProject(StoredPath::FromNative(withoutQuotes(text)));
    ShowCaption();
}

void frmMain::FocusActiveForm() {
    // Taking the focus away runs the control's validation, which commits or refuses its edit.
    // The focus lies in the form last activated: this window (with the docked editor) or the
    // floating script editor. Only a box the user types into holds an edit until it is left; a
    // pane (layer table, timeline, canvas, symbol list) applies its clicks and keys at once and
    // keeps the focus: a press on it, which comes here, gave it the focus for the keys after it.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !holdsTypedEdit(*focused))
        return;
    const QWidget* form = focused->window();
    if (form == this || (seams_.script && form == seams_.script->FloatingWindow()))
        focused->clearFocus();
}

void frmMain::Form_Deactivate() {
    // A number box skips its check when its window loses the activation: another window of the
    // program taking over checks it here. The check runs once the activation has moved, outside
    // of Qt's switch. Another program taking over leaves the box alone: it keeps its edit and the
    // text it returns to, and checks them when it is left.
    const QPointer<QWidget> focused = focusWidget();
    if (!focused)
        return;
    QTimer::singleShot(0, this, [this, focused] {
        // A box or dialog of the program asks its own question; a closed window has no edit; no
        // active window of the program means another program took over.
        if (!focused || focusWidget() != focused || !isVisible() || prompt::ModalOpen() ||
            QApplication::activeModalWidget() || !QApplication::activeWindow())
            return;
        if (clsNumTextBox::ValidateControl(focused)) {
            activateWindow();
            raise();
        }
    });
}

bool frmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate)
        Form_Deactivate();
    if (e->type() == QEvent::WindowStateChange)
        noteNormalFrame();
    if (e->type() == QEvent::WindowActivate && seams_.script &&
        seams_.script->blScriptEditorRefocus()) {
        // The docked editor lost the focus right after its completion list.
        seams_.script->blScriptEditorRefocus(false);
        seams_.script->rtxtScriptSetFocus();
    }
    // The path the program was started with opens once the window is up: on its first exposure
    // or its first activation, whichever comes first (without a window manager nothing may ever
    // activate it), and only once.
    const auto openCommandLine = [this] {
        if (strCommandLine.isEmpty())
            return;
        const QString path = StoredPath::FromNative(withoutQuotes(strCommandLine));
        strCommandLine.clear();
        project_.OpenProject(path);
        ShowCaption();
    };
    if (e->type() == QEvent::Show && !strCommandLine.isEmpty() && windowHandle() &&
        !windowHandle()->findChild<QObject*>(kCommandLineWatch, Qt::FindDirectChildrenOnly)) {
        new ExposureWatch(windowHandle(), kCommandLineWatch, [this, openCommandLine] {
            QTimer::singleShot(0, this, openCommandLine);
        });
    }
    if (e->type() == QEvent::WindowActivate)
        openCommandLine();
    // Once on the screen, the panes are fitted to the size the desktop gave the window.
    if (e->type() == QEvent::Show && windowHandle() &&
        !windowHandle()->findChild<QObject*>(kLayoutWatch, Qt::FindDirectChildrenOnly))
        new ExposureWatch(windowHandle(), kLayoutWatch, [this] {
            QTimer::singleShot(0, this, HandlerFailure::Guarded([this] {
                noteNormalFrame();
                Form_Resize();
            }));
        });
    return QMainWindow::event(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // The same question as before New and Open, after the pending edit is committed. An error
    // here refuses the close (QuilloApplication::notify): the window stays with the work.
    if (!windowLost_ && !blLoadFailed && !project_.ConfirmClose()) {
        e->ignore();
        return;
    }
    // The user's answer stands: a later step that fails is reported and the close goes on, or
    // a step failing at every close would keep the program from ever ending.
    try {
        closeSession();
    } catch (...) {
        HandlerFailure::ReportCurrent();
    }
    e->accept();
}

void frmMain::closeSession() {
    // Closed while the program still writes settings: its placement is kept.
    if (frmTrace* trace = frmTrace::Loaded())
        trace->close();
    // The editors' tool windows close first; the script editor commits nothing on the way.
    bool scriptEditorOpen = false;
    if (seams_.script) {
        if (seams_.script->IsLoaded()) {
            seams_.script->ScriptType(3);
            seams_.script->Unload();
            scriptEditorOpen = true;
        }
        seams_.script->UnloadInputCandidate();
    }
    if (!blLoadFailed && loaded_)
        mdlMain::SaveScriptEditorVisible(scriptEditorOpen);
    delete hToolTip_;
    hToolTip_ = nullptr;
    ReleaseToolBarButtons();
    deleteTemporaryFiles();
    if (seams_.panels) {
        seams_.panels->UnloadFramePanels();
        seams_.panels->EraseEasingClipboard();
    }
    if (!blLoadFailed && loaded_)
        SaveSettings();
    ReleaseShortCuts();
}

void frmMain::WindowLost() {
    if (!blLoadFailed && project_.IsProjectModified()) {
        HandlerFailure::Recovery copy;
        try {
            copy = project_.SaveRecoveryCopy();
        } catch (const std::exception& error) {
            copy.reason = QString::fromUtf8(error.what());
        }
        if (copy.written) {
            auto warning = qWarning().noquote();
            warning << "Quillo: the main window was destroyed; the project was saved to"
                    << copy.file;
            if (!copy.unreadable.isEmpty())
                warning << "but the program cannot open that file as it stands:" << copy.unreadable;
        } else {
            qWarning().noquote() << "Quillo: the main window was destroyed; the project could "
                                    "not be saved:"
                                 << copy.file << copy.reason;
        }
    }
    windowLost_ = true;
    close();
    // Also out of a dialog's own loop, and with tool windows still open.
    QCoreApplication::quit();
}
