#pragma once
// Random sequences of the project's commands in the loaded main window, driven through the
// functions its menus, the layer table's drop and the property dialogs' OK call: symbol
// removals, layers added from the symbol list (its menu and a drop of its rows), layers copied
// and pasted, a button's states and an animation's pictures set in their dialogs, switches of
// the edited timeline, undos and redos. After each command the project must hold what the save
// checks (no symbol inside itself, no reference outside the list); a save must read back as the
// window holds the project. Used by the seeded test and by its fuzz target, which draw the
// commands from a random generator and from the input bytes.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectReferences.h"
#include "model/project/ProjectWriter.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/LoopProjects.h"
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/main/DragItem.h"
#include "ui/main/EditState.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace commandsequence {

// Draws a number below the bound (0 for a bound of 0 or less).
using Pick = std::function<std::uint32_t(std::uint32_t bound)>;

class Driver {
public:
    Driver(frmMain& window, ScriptedPrompt& prompt, QString folder)
        : window_(window), prompt_(prompt), folder_(std::move(folder)) {}

    // Opens the loop project (with the chain of sprites or without; written at its first use),
    // with one history for the project or one per sprite. A project the last sequence changed
    // is let go, as a user does by answering いいえ.
    bool Open(bool chain, bool perSprite) {
        const QString path =
            folder_ + (chain ? QStringLiteral("/chain.jxv") : QStringLiteral("/loops.jxv"));
        return (QFile::exists(path) || write(loopprojects::LoopProject(chain), path)) &&
               open(path, perSprite) && window_.Project().colSymbol().Count() == 8;
    }
    // The same with a project of the caller's.
    bool Open(const ProjectContent& content, bool perSprite) {
        const QString path = folder_ + QStringLiteral("/sequence.jxv");
        QFile::remove(path);
        return write(content, path) && open(path, perSprite);
    }
    static bool write(const ProjectContent& content, const QString& path) {
        std::int32_t number = 0;
        QString description;
        return ProjectWriter::SaveProject(content, StoredPath::FromNative(path), number,
                                          description);
    }
    bool open(const QString& path, bool perSprite) {
        window_.blUndoRedoSprite = perSprite;
        if (window_.Project().IsProjectModified())
            prompt_.QueueAnswer(prompt::Answer::No);
        window_.Project().OpenProject(StoredPath::FromNative(path));
        prompt_.answers.clear();
        prompt_.messages.clear();
        return window_.Project().ProjectPath() == StoredPath::FromNative(path);
    }

    // Runs one command drawn by `pick`; a line saying what it was. Additions outweigh
    // removals, so that the project keeps symbols to put inside one another; one command edits a
    // sprite and adds a symbol that already shows it (a loop one step away), and layers are
    // removed as well as symbols, so that undos and redos have references to bring back. The
    // heaviest makes what an undo or a redo would bring back show the timeline it belongs to,
    // then takes that step: a loop closed through the history.
    QString Step(const Pick& pick) {
        switch (pick(kCommands)) {
        case 23:
        case 24:
            return duplicate(pick);
        case 25:
        case 26:
            return dropFolder(pick);
        case 27:
            return removeFolder(pick);
        case 0:
            return remove(pick);
        case 1:
            return removeLayer(pick);
        case 2:
        case 3:
            return addByMenu(pick);
        case 4:
            return addByDrop(pick);
        case 5:
        case 6:
            return addContainer(pick);
        case 7:
            return copy(pick);
        case 8:
            return paste(pick);
        case 9:
            return buttonState(pick);
        case 10:
            return pictures(pick);
        case 11:
        case 12:
            return change(pick);
        case 13:
        case 14:
            return step(0, QStringLiteral("undo"));
        case 15:
        case 16:
            return step(1, QStringLiteral("redo"));
        default:
            return throughHistory(pick);
        }
    }

    // The commands by name, as a user gives them.
    // アイテムを複製 of the symbol's row.
    void Duplicate(const std::shared_ptr<clsSymbolData>& s) {
        if (selectSymbol(s))
            runSymbolMenu("mnuCopySymbolItem");
    }
    // 編集(S): the sprite's timeline, or the main one for none.
    void Edit(const std::shared_ptr<clsSymbolData>& sprite) {
        window_.ChangeSprite(sprite ? sprite->Index() : -1);
    }
    // The symbol's row (a folder's with its members) dropped on the edited layer table.
    void Drop(const std::shared_ptr<clsSymbolData>& s, float y) {
        if (selectSymbol(s))
            dropAt(y);
    }
    // Del on the symbol's row, agreeing to what it asks.
    void Remove(const std::shared_ptr<clsSymbolData>& s) {
        if (!selectSymbol(s))
            return;
        for (int i = 0; i < 4; ++i)
            prompt_.QueueAnswer(prompt::Answer::Yes);
        runSymbolMenu("mnuRemoveSymbolItem");
        prompt_.answers.clear();
    }
    // Ctrl+Z (or Ctrl+Y); false when there is nothing to undo (redo).
    bool UndoRedo(bool undo) {
        QAction* action = window_.mnuUndoRedo(undo ? 0 : 1);
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    // What the save refuses the project for; empty when it writes it. A box saying that a
    // symbol contains itself (shown by a preview or a switch) counts too.
    QString Unwritable() const {
        for (const auto& m : prompt_.messages)
            if (m.text.contains(QStringLiteral("自分自身を含んでいます")))
                return m.text;
        return ProjectReferences::Unwritable(window_.Project().Content());
    }

    // What the program's reader would stop at in the file a save writes now (the plain form, in
    // memory: nothing is written); empty when it would read it.
    QString Unreadable() const {
        clsCSV csv;
        const QString folder = folder_ + u'/';
        ProjectWriter::WriteTable(csv, window_.Project().Content(), folder_);
        return ProjectReader::ReadBackFault(csv.FileBytes(), folder, window_.Project().Content());
    }

    // Saves the project and reads the file back; empty when it holds what the window held,
    // else the lines of both.
    QString SavedAsHeld() {
        const QStringList held = removedsymbols::Describe(window_.Project().colSymbol(),
                                                          *window_.Project().colMainLayer());
        const QString path = folder_ + QStringLiteral("/saved.jxv");
        QFile::remove(path);
        if (!window_.Project().SaveProject(StoredPath::FromNative(path)))
            return QStringLiteral("not saved: ") + prompt_.Texts().join(u'|');
        const QStringList read = removedsymbols::ReadBack(path);
        if (read == held)
            return {};
        return QStringLiteral("held:\n") + held.join(u'\n') + QStringLiteral("\nread:\n") +
               read.join(u'\n');
    }

    // The boxes shown since the last call, then forgotten.
    QStringList TakeBoxes() {
        const QStringList texts = prompt_.Texts();
        prompt_.messages.clear();
        prompt_.answers.clear();
        return texts;
    }

private:
    static constexpr std::uint32_t kCommands = 28;

    auto& symbols() const { return window_.Project().colSymbol(); }
    TimelineEditor& editor() const { return window_.Timeline().Editor(); }

    std::shared_ptr<clsSymbolData> anyOf(const Pick& pick, std::int32_t type) const {
        std::vector<std::shared_ptr<clsSymbolData>> found;
        for (const auto& s : symbols())
            if (type == 0 || s->eType() == type)
                found.push_back(s);
        if (found.empty())
            return nullptr;
        return found[pick(std::uint32_t(found.size()))];
    }
    QString name(const std::shared_ptr<clsSymbolData>& s) const {
        return s ? s->Value() : QStringLiteral("main");
    }

    // Selects the grid rows from a drawn row over up to two more; false for an empty grid.
    bool selectRows(const Pick& pick) {
        clsFlexGrid* grid = window_.m_fgrdSymbol();
        if (!grid || grid->Rows() == 0)
            return false;
        const std::int32_t row = std::int32_t(pick(std::uint32_t(grid->Rows())));
        const std::int32_t last = std::min(row + std::int32_t(pick(3)), grid->Rows() - 1);
        grid->Row(row);
        grid->RowSel(last);
        return true;
    }
    // Selects the grid row of the symbol; false when no row shows it.
    bool selectSymbol(const std::shared_ptr<clsSymbolData>& s) {
        clsFlexGrid* grid = window_.m_fgrdSymbol();
        for (std::int32_t r = 0; grid && r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QString::number(s->Index())) {
                grid->Row(r);
                grid->RowSel(r);
                return true;
            }
        return false;
    }
    // Runs the symbol menu's item when it is offered for the selection.
    bool runSymbolMenu(const char* item) {
        window_.SymbolListPane()->SetSymbolMenu();
        QAction* action = window_.MenuItem(QString::fromLatin1(item));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Selects a drawn row of the edited timeline, when it has any.
    void selectLayer(const Pick& pick, std::int32_t count) {
        const auto layers = window_.ColEditLayer();
        if (layers && layers->Count() > 0)
            editor().SelectLayers(std::int32_t(pick(std::uint32_t(layers->Count()))) + 1, 0, count);
    }

    QString remove(const Pick& pick) {
        const auto s = anyOf(pick, 0);
        if (!s || !selectSymbol(s))
            return QStringLiteral("remove: none");
        for (int i = 0; i < 4; ++i)
            prompt_.QueueAnswer(pick(4) == 0 ? prompt::Answer::No : prompt::Answer::Yes);
        runSymbolMenu("mnuRemoveSymbolItem");
        prompt_.answers.clear();
        return QStringLiteral("remove ") + name(s);
    }
    // Selects the rows of a drawn symbol, or drawn rows.
    bool selectToAdd(const Pick& pick) {
        const auto s = pick(2) == 0 ? anyOf(pick, 0) : nullptr;
        return s ? selectSymbol(s) : selectRows(pick);
    }
    QString addByMenu(const Pick& pick) {
        if (!selectToAdd(pick))
            return QStringLiteral("add: none");
        selectLayer(pick, 1);
        runSymbolMenu("mnuAddToEvents");
        return QStringLiteral("add rows ") + QString::number(window_.m_fgrdSymbol()->Row());
    }
    // Drops the selected rows of the symbol list on the layer table at a drawn height.
    float dropRows(const Pick& pick) {
        const float y = float(pick(160));
        dropAt(y);
        return y;
    }
    void dropAt(float y) {
        DragItem& item = editor().lblDragItem();
        item.Caption = QStringLiteral("m_fgrdSymbol");
        editor().picDataTbl_DragDrop(item, 10, y);
        item.Caption.clear();
    }
    QString addByDrop(const Pick& pick) {
        if (!selectToAdd(pick))
            return QStringLiteral("drop: none");
        const float y = dropRows(pick);
        return QStringLiteral("drop rows ") + QString::number(window_.m_fgrdSymbol()->Row()) +
               QStringLiteral(" at y ") + QString::number(double(y));
    }
    // Edits a drawn sprite and adds a symbol that shows it at any depth (by the menu or a
    // drop); a sprite that nothing shows is added into a drawn sprite instead.
    QString addContainer(const Pick& pick) {
        const auto sprite = anyOf(pick, SymbolType::Sprite);
        if (!sprite)
            return QStringLiteral("container: none");
        std::vector<std::shared_ptr<clsSymbolData>> containers;
        for (const auto& s : symbols())
            if (s != sprite && s->eType() != SymbolType::SymbolFolder && shows(*s, *sprite))
                containers.push_back(s);
        const auto target = containers.empty() ? anyOf(pick, SymbolType::Sprite)
                                               : containers[pick(std::uint32_t(containers.size()))];
        const auto edited = containers.empty() ? target : sprite;
        const auto added = containers.empty() ? sprite : target;
        window_.ChangeSprite(edited ? edited->Index() : -1);
        if (!added || !selectSymbol(added))
            return QStringLiteral("container: none");
        selectLayer(pick, 1);
        const bool drop = pick(2) == 0;
        if (drop) {
            dropRows(pick);
        } else {
            runSymbolMenu("mnuAddToEvents");
        }
        return QStringLiteral("edit ") + name(edited) +
               (drop ? QStringLiteral(", drop ") : QStringLiteral(", add ")) + name(added);
    }
    // Whether `symbol` refers to `shown` at any depth.
    static bool shows(const clsSymbolData& symbol, const clsSymbolData& shown) {
        std::vector<const clsSymbolData*> seen{&symbol};
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (const auto& s : SymbolReferences::Referenced(*seen[i])) {
                if (s.get() == &shown)
                    return true;
                if (std::find(seen.begin(), seen.end(), s.get()) == seen.end())
                    seen.push_back(s.get());
            }
        return false;
    }
    // A copy of a drawn sprite (often one whose layers hold a layer folder), button or animation
    // at the end of the list.
    QString duplicate(const Pick& pick) {
        constexpr std::int32_t kinds[] = {SymbolType::Sprite, SymbolType::Sprite,
                                          SymbolType::Button, SymbolType::Koma};
        std::vector<std::shared_ptr<clsSymbolData>> withFolders;
        for (const auto& s : symbols())
            if (const auto layers = SymbolReferences::Layers(*s))
                if (std::any_of(layers->begin(), layers->end(), [](const auto& layer) {
                        return mdlMain::LayerFolderCount(*layer).has_value();
                    }))
                    withFolders.push_back(s);
        const auto s = !withFolders.empty() && pick(2) == 0
                           ? withFolders[pick(std::uint32_t(withFolders.size()))]
                           : anyOf(pick, kinds[pick(4)]);
        if (!s)
            return QStringLiteral("duplicate: none");
        Duplicate(s);
        return QStringLiteral("duplicate ") + name(s);
    }
    // A drawn symbol folder dropped on the layer table of the edited timeline or a drawn one.
    QString dropFolder(const Pick& pick) {
        const auto folder = anyOf(pick, SymbolType::SymbolFolder);
        if (!folder)
            return QStringLiteral("drop folder: none");
        if (pick(2) == 0)
            change(pick);
        const float y = float(pick(160));
        Drop(folder, y);
        return QStringLiteral("drop folder ") + name(folder) + QStringLiteral(" at y ") +
               QString::number(double(y));
    }
    // A drawn symbol folder removed with its members.
    QString removeFolder(const Pick& pick) {
        const auto folder = anyOf(pick, SymbolType::SymbolFolder);
        if (!folder)
            return QStringLiteral("remove folder: none");
        Remove(folder);
        return QStringLiteral("remove folder ") + name(folder);
    }
    QString removeLayer(const Pick& pick) {
        selectLayer(pick, 1 + std::int32_t(pick(2)));
        return removeSelectedLayers();
    }
    QString removeSelectedLayers() {
        for (int i = 0; i < 4; ++i)
            prompt_.QueueAnswer(prompt::Answer::Yes);
        editor().mnuRemoveLayer_Click();
        prompt_.answers.clear();
        return QStringLiteral("remove row ") + QString::number(window_.Edit()->nSelLayer);
    }
    QString copy(const Pick& pick) {
        selectLayer(pick, 1 + std::int32_t(pick(2)));
        editor().mnuCopyLayer_Click();
        return QStringLiteral("copy row ") + QString::number(window_.Edit()->nSelLayer);
    }
    QString paste(const Pick& pick) {
        selectLayer(pick, 1);
        editor().mnuPasteLayer_Click();
        return QStringLiteral("paste at row ") + QString::number(window_.Edit()->nSelLayer);
    }
    // Runs the symbol's property dialog; `drive` acts on it and clicks OK. A dialog left open
    // (a refused OK) is cancelled. The timer goes with the call: a dialog that did not open
    // leaves nothing to act on a later one.
    template <class Dialog>
    void inDialog(const std::shared_ptr<clsSymbolData>& s,
                  const std::function<void(Dialog&)>& drive) {
        if (!selectSymbol(s))
            return;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &window_, [drive] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            drive(*dialog);
            dialog->cmdOK->click();
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        timer.start(0);
        runSymbolMenu("mnuSymbolProperty");
    }
    QString buttonState(const Pick& pick) {
        const auto button = anyOf(pick, SymbolType::Button);
        if (!button)
            return QStringLiteral("state: none");
        const std::uint32_t which = pick(4);
        const std::uint32_t entry = pick(16);
        inDialog<frmPropertyButton>(button, [which, entry](frmPropertyButton& d) {
            QComboBox* lists[] = {d.cboUpID, d.cboDownID, d.cboOverID, d.cboAreaID};
            QComboBox* list = lists[which];
            if (list->count() > 0)
                list->setCurrentIndex(int(entry % std::uint32_t(list->count())));
        });
        return QStringLiteral("state ") + QString::number(which) + QStringLiteral(" of ") +
               name(button) + QStringLiteral(" entry ") + QString::number(entry);
    }
    QString pictures(const Pick& pick) {
        const auto koma = anyOf(pick, SymbolType::Koma);
        if (!koma)
            return QStringLiteral("pictures: none");
        const bool insert = pick(2) == 0;
        const std::uint32_t entry = pick(16);
        inDialog<frmPropertyKoma>(koma, [insert, entry](frmPropertyKoma& d) {
            QListWidget* list = insert ? d.lstSymbol : d.lstKomas;
            if (list->count() == 0)
                return;
            list->clearSelection();
            list->item(int(entry % std::uint32_t(list->count())))->setSelected(true);
            (insert ? d.cmdInsert : d.cmdRemove)->click();
        });
        return QString::fromLatin1(insert ? "picture added to " : "picture removed from ") +
               name(koma) + QStringLiteral(" entry ") + QString::number(entry);
    }
    // Whether the list holds the symbol (removed ones are restored at undo, not listed).
    bool listed(const std::shared_ptr<clsSymbolData>& s) const {
        return s && s->Index() >= 1 && s->Index() <= symbols().Count() &&
               symbols().Item(s->Index()) == s;
    }
    // Gives a drawn sprite's history a step that would bring back a drawn button or (one
    // history per sprite) sprite that does not show it: the layer showing it removed, or else
    // added and undone.
    QString wayThroughHistory(const Pick& pick) {
        const bool own = window_.blUndoRedoSprite && pick(2) == 0;
        const auto shown = anyOf(pick, own ? SymbolType::Sprite : SymbolType::Button);
        std::vector<std::shared_ptr<clsSymbolData>> free;
        for (const auto& s : symbols())
            if (shown && s != shown && s->eType() == SymbolType::Sprite && !shows(*shown, *s))
                free.push_back(s);
        if (free.empty())
            return QStringLiteral("way through history: none");
        const auto sprite = free[pick(std::uint32_t(free.size()))];
        window_.ChangeSprite(sprite->Index());
        const QString edited = QStringLiteral("edit ") + name(sprite) + QStringLiteral(", ");
        const auto& layers = *window_.ColEditLayer();
        for (std::int32_t r = 1; r <= layers.Count(); ++r)
            if (layers.Item(r)->SymbolData() == shown) {
                editor().SelectLayers(r, 0, 1);
                return edited + removeSelectedLayers();
            }
        if (!selectSymbol(shown))
            return edited + QStringLiteral("add: none");
        runSymbolMenu("mnuAddToEvents");
        return edited + QStringLiteral("add ") + name(shown) + QStringLiteral(", ") +
               step(0, QStringLiteral("undo"));
    }
    // A symbol that a step of the edited timeline's history would bring back into the sprite
    // of that step, made to show the sprite in the meantime: in its own timeline (a sprite, one
    // history per sprite; in one history that step would come first) or by a button's state
    // (not a step); then that undo or redo. With no such step, one is made first. (An
    // animation's dialog offers no sprite as a picture.)
    QString throughHistory(const Pick& pick) {
        struct Way {
            bool undo;
            std::shared_ptr<clsSymbolData> sprite;
            std::shared_ptr<clsSymbolData> shown;
        };
        std::vector<Way> ways;
        const auto history = window_.m_cUndoRedo();
        for (const bool undo : {true, false}) {
            const auto next = history ? history->Next(undo) : nullptr;
            const auto sprite = next ? next->inSprite() : nullptr;
            if (!listed(sprite))
                continue;
            for (const auto& layer : *next->ColEditLayer()) {
                const auto& s = layer->SymbolData();
                if (listed(s) && s != sprite && !shows(*s, *sprite) &&
                    (s->eType() == SymbolType::Button ||
                     (s->eType() == SymbolType::Sprite && window_.blUndoRedoSprite)))
                    ways.push_back({undo, sprite, s});
            }
        }
        if (ways.empty())
            return wayThroughHistory(pick);
        const Way way = ways[pick(std::uint32_t(ways.size()))];
        const std::int32_t position = way.sprite->Index();
        QString made;
        if (way.shown->eType() == SymbolType::Sprite) {
            window_.ChangeSprite(way.shown->Index());
            if (selectSymbol(way.sprite))
                runSymbolMenu("mnuAddToEvents");
            window_.ChangeSprite(position);
            made = QStringLiteral("added into ");
        } else {
            const std::uint32_t which = pick(4);
            inDialog<frmPropertyButton>(way.shown, [which, position](frmPropertyButton& d) {
                QComboBox* lists[] = {d.cboUpID, d.cboDownID, d.cboOverID, d.cboAreaID};
                lists[which]->setCurrentIndex(lists[which]->findData(position));
            });
            made = QStringLiteral("state ") + QString::number(which) + QStringLiteral(" of ");
        }
        return name(way.sprite) + QStringLiteral(" ") + made + name(way.shown) +
               QStringLiteral(", ") +
               step(way.undo ? 0 : 1, way.undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    }
    QString change(const Pick& pick) {
        const auto sprite = pick(4) == 0 ? nullptr : anyOf(pick, SymbolType::Sprite);
        Edit(sprite);
        return QStringLiteral("edit ") + name(sprite);
    }
    QString step(int index, const QString& what) {
        return UndoRedo(index == 0) ? what : what + QStringLiteral(": none");
    }

    frmMain& window_;
    ScriptedPrompt& prompt_;
    QString folder_;
};

} // namespace commandsequence
