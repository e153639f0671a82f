// Symbols from files: the extension decides the kind, the loaders read the file, and the
// symbol takes the lowest free ID. Files come from the open dialog and from desktop drops;
// a dropped folder becomes a symbol folder with its contents.
#include "core/MdlFileOperation.h"
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932Encodable.h"
#include "import/SymbolText.h"
#include "import/image/mdlImageFile.h"
#include "model/project/ProjectServices.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Title shared by every read-failure and refused-name box of this file.
const QString kReadError = QStringLiteral("読み込みエラー");

enum class Kind { None, Bitmap, Vector, Wave, Midi, Text, Movie };

// Example: "photo.PNG" arrives as ext "png" (the caller lowercases it) and is a Bitmap. The fixed
// lists are checked first; Susie plugins are asked only about the other names.
Kind kindOf(const QString& ext, const QString& fileName) {
    const auto in = [&ext](std::initializer_list<const char*> list) {
        for (const char* e : list)
            if (ext == QLatin1String(e))
                return true;
        return false;
    };
    if (in({"jpg", "jpeg", "bmp", "gif", "png"}))
        return Kind::Bitmap;
    if (in({"tkw", "swf", "svg", "svgz"}))
        return Kind::Vector;
    if (in({"mp3", "wav", "rmp"}))
        return Kind::Wave;
    if (in({"mid", "mld", "mmf"}))
        return Kind::Midi;
    if (in({"txt", "text"}))
        return Kind::Text;
    if (in({"flv"}))
        return Kind::Movie;
    if (mdlMain::SusiePlugins && mdlMain::SusiePlugins->IsSupportedExt(fileName))
        return Kind::Bitmap;
    return Kind::None;
}

// A path the file system names a regular file (a link to one counts).
bool isRegularFile(const QString& path) {
    // The error_code overload reports failure as false instead of throwing.
    std::error_code error;
    // encodeName converts the path to the local 8-bit file-system encoding that the std path is
    // built from.
    return std::filesystem::is_regular_file(
        std::filesystem::path(QFile::encodeName(path).toStdString()), error);
}

// A name the project file cannot keep: the box names the whole path.
void refuseName(const QString& path) {
    prompt::MsgBox(QStringLiteral("名前にプロジェクトファイルへ保存できない文字が含まれているため、"
                                  "追加できません。\n") +
                       QDir::toNativeSeparators(path),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation, kReadError);
}

// Shows each file's path in the status box while several are read, and clears it at the end.
class StatusNames {
public:
    // The destructor clears the status text on every way out of the scope, exceptions included.
    explicit StatusNames(SymbolListServices& services) : services_(services) {}
    ~StatusNames() { services_.SetStatusText(QString()); }
    StatusNames(const StatusNames&) = delete;
    StatusNames& operator=(const StatusNames&) = delete;
    void Show(const QString& path) { services_.SetStatusText(QDir::toNativeSeparators(path)); }

private:
    SymbolListServices& services_;
};

// The boxes of files added one after another. Those of the first few files that fail are shown
// as they come. After them a file's boxes wait until it has been read: they are shown when it
// was added after all (a warning), and dropped when it failed, which is counted instead; one box
// at the end tells how many. Questions are always asked at once.
class BatchBoxes final : public prompt::PromptInFront {
public:
    // Only one batch is current. Constructing a batch sets the static pointer and destroying it
    // clears it, so addBatchFile sees it for as long as it lives.
    BatchBoxes() { current_ = this; }
    ~BatchBoxes() override { current_ = nullptr; }
    BatchBoxes(const BatchBoxes&) = delete;
    BatchBoxes& operator=(const BatchBoxes&) = delete;

    // The batch running, if any.
    static BatchBoxes* Current() { return current_; }

    // Runs `add` for one file; its result.
    template <typename Add>
    bool File(Add add) {
        // A failure counts toward the shown ones only if it raised at least one box. A silent
        // failure, such as a cancelled text dialog, uses up none of the three.
        const std::int64_t asked = asked_;
        if (shownFailures_ < kShownFailures) {
            const bool added = add();
            if (!added && asked_ > asked)
                ++shownFailures_;
            return added;
        }
        // From the fourth such failure on, OK-only boxes raised during add are held in held_.
        held_.clear();
        holding_ = true;
        bool added = false;
        try {
            added = add();
        } catch (...) {
            holding_ = false;
            throw;
        }
        holding_ = false;
        // Example: a file added with a held warning shows that warning now. A failed file with
        // held boxes adds one to unshown_. A failed file without boxes is not counted.
        if (added) {
            for (const prompt::Message& m : held_)
                prompt::Ask(m);
        } else if (!held_.empty()) {
            ++unshown_;
        }
        held_.clear();
        return added;
    }

    // The box that counts the failed files whose boxes were not shown.
    void Summary() {
        if (unshown_ == 0)
            return;
        // The count is reset, so a second Summary shows nothing.
        const std::int64_t n = std::exchange(unshown_, 0);
        prompt::MsgBox(QStringLiteral("ほかに%1個のファイルを読み込めませんでした。").arg(n),
                       prompt::Buttons::OKOnly, prompt::Icon::Critical, kReadError);
    }

    prompt::Answer Ask(const prompt::Message& message) override {
        // Every box counts, held or not; File compares this counter before and after add.
        ++asked_;
        if (holding_ && message.buttons == prompt::Buttons::OKOnly) {
            held_.push_back(message);
            // A held box answers with its default for its buttons, as if OK had been pressed.
            return prompt::DefaultAnswer(message.buttons, message.defaultButton);
        }
        return PromptInFront::Ask(message);
    }

private:
    static constexpr int kShownFailures = 3;
    static inline BatchBoxes* current_ = nullptr;
    std::int64_t asked_ = 0;
    int shownFailures_ = 0;
    bool holding_ = false;
    std::vector<prompt::Message> held_;
    std::int64_t unshown_ = 0;
};

// Adds one file of a batch, its boxes as the batch shows them.
bool addBatchFile(SymbolList& list, const QString& path, std::int32_t& position) {
    const auto add = [&] { return list.AddSymbolFromFile(path, position); };
    BatchBoxes* batch = BatchBoxes::Current();
    // Outside a batch the file's boxes are shown as they come.
    return batch ? batch->File(add) : add();
}

} // namespace

bool SymbolList::IsStorableName(const QString& name) {
    // A name is refused if it contains a backslash or cannot be encoded in CP932.
    return !name.contains(u'\\') && vb::cp932::CanEncode(name);
}

// 1 is a read failure and 2 an open failure. Any other number is an unknown format.
void SymbolList::fileMessage(std::int32_t number) {
    switch (number) {
    case 1:
        prompt::MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Critical, kReadError);
        break;
    case 2:
        prompt::MsgBox(
            QStringLiteral("ファイルのオープンに失敗しました。\nファイルが使用中の場合は、"
                           "閉じてから読み込んで下さい。"),
            prompt::Buttons::OKOnly, prompt::Icon::Critical, kReadError);
        break;
    default:
        prompt::MsgBox(QStringLiteral("不明な形式のファイルが指定されました。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation, kReadError);
        break;
    }
}

// position 0 appends at insertPosition. A nonzero position inserts there and is updated to the
// inserted place. On failure a nonzero position is lowered by one, so the caller's ++position
// leaves it unchanged: 5 becomes 4, then 5 again.
bool SymbolList::AddSymbolFromFile(const QString& path, std::int32_t& position) {
    const auto failed = [&position] {
        if (position != 0)
            --position;
        return false;
    };
    if (!IsStorableName(QFileInfo(path).fileName())) {
        refuseName(path);
        return failed();
    }
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->FilePathName(StoredPath::FromNative(path));
    // The extension is read from the stored path and lowercased, so kindOf matches any letter
    // case.
    const QString ext = MdlFileOperation::GetFileExt(symbol->FilePathName()).toLower();
    ProjectServices& loaders = ProjectServices::Current();
    bool ok = false;
    try {
        switch (kindOf(ext, QFileInfo(path).fileName())) {
        case Kind::Bitmap:
            symbol->eType(SymbolType::Bitmap);
            ok = loaders.LoadSymbolBitmap(*symbol);
            break;
        case Kind::Vector:
            symbol->eType(SymbolType::Vector);
            ok = loaders.LoadSymbolVector(*symbol);
            break;
        case Kind::Wave:
            symbol->eType(SymbolType::Sound);
            ok = loaders.ReadWaveInfo(*symbol);
            break;
        case Kind::Midi:
            symbol->eType(SymbolType::Sound);
            ok = loaders.ReadMidiInfo(*symbol, ext);
            // The warning does not stop the add: the symbol is still added.
            if (ok && loaders.CurrentSWFVersion() > 4) {
                const auto* sound = dynamic_cast<clsPropertySound*>(symbol->PropertyData().get());
                prompt::MsgBox(
                    sound->SubFormatName() +
                        QStringLiteral("形式のサウンドファイルはSWF4でしか使用できません。"
                                       "\n正しく再生されません。"),
                    prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            }
            break;
        case Kind::Text: {
            symbol->eType(SymbolType::Text);
            auto* text = dynamic_cast<clsPropertyText*>(symbol->PropertyData().get());
            // A text load that fails leaves ok false and ends in the read-failure box.
            if (!mdlMain::LoadSymbolText(*text, symbol->FilePathName()))
                break;
            // A cancelled dialog adds nothing and says nothing.
            if (!AddTextSymbol(symbol))
                return failed();
            ok = true;
            break;
        }
        case Kind::Movie: {
            symbol->eType(SymbolType::Movie);
            const std::int32_t code = loaders.LoadSymbolMovie(*symbol);
            // Code 1 is an open failure with its own box. 0 succeeds, and any other value gets the
            // read-failure box.
            if (code == 1) {
                fileMessage(2);
                return failed();
            }
            ok = code == 0;
            break;
        }
        case Kind::None:
            fileMessage(3);
            return failed();
        }
    } catch (const std::exception&) {
        // A loader that fails on this file fails this file only.
        ok = false;
    }
    if (!ok) {
        fileMessage(1);
        return failed();
    }
    // An ID is taken only after loading succeeded, so a failed file uses none.
    symbol->ID(GetFreeID());
    if (position != 0)
        position = InsertSymbolAt(position, symbol, false, false);
    else
        AddSymbolRow(symbol, insertPosition());
    if (loaders.blWaveDisp()) {
        const auto* sound = dynamic_cast<clsPropertySound*>(symbol->PropertyData().get());
        // Display data is made only while wave display is on, for a sound whose wave was read with
        // format 2 or 3.
        if (sound && sound->blWavRead() && (sound->eFormat() == 2 || sound->eFormat() == 3))
            loaders.MakeWaveDisplayData(*symbol);
    }
    // Adding records no undo step.
    services_.Project().MarkProjectModified();
    return true;
}

void SymbolList::AddFolderSymbols(const QString& path, std::int32_t& position) {
    QString folderPath = path;
    // Trailing slashes go so the last component names the folder: "/a/b//" becomes "/a/b", and "/"
    // stays.
    while (folderPath.size() > 1 && folderPath.endsWith(u'/'))
        folderPath.chop(1);
    const QString name = QFileInfo(folderPath).fileName();
    if (!IsStorableName(name)) {
        refuseName(folderPath);
        return;
    }
    const auto makeFolder = [](const QString& folderName) {
        auto folder = std::make_shared<clsSymbolData>();
        folder->FilePathName(QString());
        folder->eType(SymbolType::SymbolFolder);
        dynamic_cast<clsPropertySymbolFolder*>(folder->PropertyData().get())
            ->FolderName(folderName);
        return folder;
    };
    const auto folder = makeFolder(name);
    position = InsertSymbolAt(position, folder, false, false);
    // Marked modified as soon as the folder exists, even if it ends up empty.
    services_.Project().MarkProjectModified();
    // The placeholder stands as the folder's last member: everything read goes before it.
    const auto placeholder = makeFolder(QStringLiteral("Dummy"));
    // Inserted into the new folder. Each file below is inserted at position, ahead of the
    // placeholder.
    position = InsertSymbolAt(position, placeholder, true, false);
    const auto removePlaceholder = [this, &placeholder, &position] {
        auto& list = colSymbol();
        // Found by pointer identity. position becomes its old index, the place just after the
        // folder's contents, where the next sibling goes.
        for (std::int32_t i = list.Count(); i >= 1; --i)
            if (list.Item(i) == placeholder) {
                RemoveSymbolAt(i);
                position = i;
                return;
            }
    };
    try {
        // Name order, letter case ignored: the file system gives no stable order of its own.
        const QFileInfoList entries = QDir(folderPath)
                                          .entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name | QDir::IgnoreCase);
        QStringList folders;
        for (const QFileInfo& entry : entries) {
            // Names starting with a dot are skipped, even though Hidden is listed.
            if (entry.fileName().startsWith(u'.'))
                continue;
            if (entry.isDir()) {
                // A link to a folder may lead back up the tree: never followed.
                if (!entry.isSymLink())
                    folders << entry.filePath();
            } else if (isRegularFile(entry.filePath())) {
                services_.SetStatusText(QDir::toNativeSeparators(entry.filePath()));
                // The result is not checked: a failed file has already lowered position, so the
                // increment still lands right.
                addBatchFile(*this, entry.filePath(), position);
                ++position;
            }
        }
        // Subfolders come after all files of this folder, each nested as its own symbol folder.
        for (const QString& sub : folders)
            AddFolderSymbols(sub, position);
    } catch (...) {
        removePlaceholder();
        throw;
    }
    removePlaceholder();
}

void SymbolList::mnuAddSymbolItem_File_Click() {
    const QString fixed = QStringLiteral(
        "*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.tkw;*.svg;*.svgz;*.mp3;*.wav;*.rmp;*.mid;*.mld;"
        "*.mmf;*.txt;*.text;*.flv");
    // Description and pattern alternate, separated by "|".
    const QString filter =
        QStringLiteral("追加可能なファイル (") + fixed + QStringLiteral(")|") + fixed + u'|' +
        mdlMain::GetImageFileFilter() + u'|' +
        QStringLiteral("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)|*.mp3;*.wav;*.rmp;"
                       "*.mid;*.mld;*.mmf") +
        u'|' + QStringLiteral("テキストファイル (*.txt;*.text)|*.txt;*.text") + u'|' +
        QStringLiteral("動画ファイル (*.flv)|*.flv") + QStringLiteral("|全てのファイル (*.*)|*.*");
    const QStringList files = prompt::OpenFileNames(QStringLiteral("ファイル追加"), filter);
    if (files.isEmpty())
        return;
    // A single file is appended at the insert position, and its boxes are shown directly with no
    // batch.
    if (files.size() == 1) {
        std::int32_t position = 0;
        AddSymbolFromFile(files.front(), position);
        SetSymbolMenu();
        return;
    }
    addPaths(files);
}

void SymbolList::addPaths(const QStringList& paths) {
    // Files go in at the current position, or at 1 when there is none.
    std::int32_t position = currentPosition();
    if (position == 0)
        position = 1;
    {
        // Scoped so the status is cleared and the batch ended before the grid is refreshed.
        StatusNames status(services_);
        auto boxes = std::make_unique<BatchBoxes>();
        try {
            for (const QString& path : paths) {
                const QFileInfo info(path);
                if (isRegularFile(path)) {
                    status.Show(path);
                    addBatchFile(*this, path, position);
                    ++position;
                } else if (info.isDir()) {
                    AddFolderSymbols(path, position);
                }
            }
            // The count box comes before the batch ends.
            boxes->Summary();
            boxes.reset();
        } catch (const std::exception& e) {
            // Files added before the error stay, so the grid is refreshed before the error box.
            boxes->Summary();
            boxes.reset();
            RefreshSymbolGrid();
            prompt::ShowError(QStringLiteral("Sub AddSymbolFiles()"),
                              vb::AsVbError(e, QStringLiteral("AddSymbolFiles")));
            SetSymbolMenu();
            return;
        }
    }
    RefreshSymbolGrid();
    SetSymbolMenu();
}

void SymbolList::m_fgrdSymbol_OLEDragDrop(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return;
    QStringList paths;
    // Only local file URLs become paths. A drop with none adds nothing.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!paths.isEmpty())
        addPaths(paths);
}
