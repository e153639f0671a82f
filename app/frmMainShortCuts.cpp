// The main window's short-cut keys: the tables bound to the menu items from the short-cut file,
// hot keys registered while the window is active, their dispatch with each command's guard, keys
// left to text boxes, the look-up for floating tool windows, the short-cut editor, and the other
// messages of the window's hook: the tooltip notifications and the mouse wheel.
#include "app/MainMenus.h"
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/ShowingModal.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/dialogs/frmShortCutEdit.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/SendKey.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mdlHotKey.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <initializer_list>

namespace {

// Tables by position: the first six (File to Symbol list) run from any control; the Layer list,
// Timeline and Canvas tables only from outside a script text. The look-up for floating windows
// skips the Layer list and Timeline tables.
constexpr std::size_t kMenuTables = 6;
constexpr std::size_t kSymbolTable = 5;
constexpr std::size_t kCanvasTable = 8;

bool oneOf(std::intptr_t key, std::initializer_list<int> keys) {
    return std::find(keys.begin(), keys.end(), int(key)) != keys.end();
}

// A menu item's Click: runs its command also while the item is disabled, as the menus that pop
// up enable their items only when shown; the command's guard has decided already.
void click(QAction* item) {
    if (!item)
        return;
    if (item->isCheckable())
        item->toggle();
    emit item->triggered(item->isChecked());
}

bool isNumber(const QString& text) {
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

void frmMain::InitShortCuts() {
    const auto tables = MainMenus::Tables();
    for (std::size_t t = 0; t < ShortCutTable.size(); ++t) {
        ShortCutTable[t].Suffix = QString::fromLatin1(tables[t].suffix);
        ShortCutTable[t].Items.clear();
        for (const MainMenus::Item& item : tables[t].items) {
            ShortCutItem entry;
            entry.CommandName = MainMenus::CommandName(item);
            entry.Section = QString::fromUtf8(item.caption);
            entry.Menu = MenuItem(entry.CommandName);
            ShortCutTable[t].Items.push_back(entry);
        }
    }
    m_inSC = new clsSubClass(this);
    connect(m_inSC, &clsSubClass::WndProc, this,
            [this](QWidget*, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t& lParam,
                   std::intptr_t&, bool&) { m_inSC_WndProc(uMsg, wParam, lParam); });
    m_inSC->SubClass(this);
}

void frmMain::ReleaseShortCuts() {
    if (m_inSC)
        m_inSC->UnSubClass();
    shownTip_.tmrToolTip.stop();
    UnregisterAllShortCuts(true);
    blHotKeyRegistered = false;
}

void frmMain::BindMenuShortCut(ShortCutItem& entry, QAction* menu, const QString& commandName,
                               const QString& suffix) {
    if (!menu)
        return;
    const QString head = mdlShortCutMenu::CaptionHead(menu->text());
    entry.CommandName = commandName.isEmpty() ? menu->objectName() : commandName;
    entry.Menu = menu;
    mdlShortCutMenu::ReadShortCutKey(mdlShortCutMenu::SectionName(entry, suffix), entry.Shift,
                                     entry.Ctrl, entry.Alt, entry.VKey);
    entry.HotKeyId = entry.VKey != 0
                         ? mdlHotKey::RegisterMenuHotKey(this, entry.CommandName, entry.Shift,
                                                         entry.Ctrl, entry.Alt, entry.VKey)
                         : 0;
    entry.CommandId = entry.HotKeyId;
    menu->setText(entry.VKey != 0 ? head + u'\t' +
                                        mdlShortCutMenu::KeyText(entry.Shift, entry.Ctrl, entry.Alt,
                                                                 entry.VKey, false)
                                  : head);
}

void frmMain::BindAllShortCuts() {
    // Hot keys still registered from an earlier binding go first: each keeps its atom balanced.
    UnregisterAllShortCuts(false);
    mdlShortCutMenu::SetShortCutIniPath();
    const auto tables = MainMenus::Tables();
    for (std::size_t t = 0; t < ShortCutTable.size(); ++t) {
        for (std::size_t i = 0; i < ShortCutTable[t].Items.size(); ++i) {
            const MainMenus::Item& item = tables[t].items[i];
            const QString name = MainMenus::CommandName(item);
            BindMenuShortCut(ShortCutTable[t].Items[i], MenuItem(name),
                             item.index >= 0 ? name : QString(), ShortCutTable[t].Suffix);
        }
    }
    blShortCutBound = true;
}

void frmMain::RegisterShortCutTable(::ShortCutTable& table) {
    for (ShortCutItem& entry : table.Items) {
        if (entry.VKey == 0)
            continue;
        entry.HotKeyId = mdlHotKey::RegisterMenuHotKey(this, entry.CommandName, entry.Shift,
                                                       entry.Ctrl, entry.Alt, entry.VKey);
        entry.CommandId = entry.HotKeyId;
    }
}

void frmMain::RegisterAllShortCuts() {
    for (::ShortCutTable& table : ShortCutTable)
        RegisterShortCutTable(table);
}

void frmMain::UnregisterShortCutTable(::ShortCutTable& table, bool release) {
    for (ShortCutItem& entry : table.Items) {
        if (entry.HotKeyId != 0) {
            mdlHotKey::UnregisterMenuHotKey(this, entry.HotKeyId);
            entry.HotKeyId = 0;
        }
        if (release)
            entry.Menu = nullptr;
    }
}

void frmMain::UnregisterAllShortCuts(bool release) {
    for (::ShortCutTable& table : ShortCutTable)
        UnregisterShortCutTable(table, release);
}

std::int32_t frmMain::FindShortCutCommand(const ::ShortCutTable& table, std::int32_t KeyCode,
                                          std::int32_t Shift) const {
    for (const ShortCutItem& entry : table.Items) {
        const std::int32_t mask =
            (entry.Shift ? 1 : 0) | (entry.Ctrl ? 2 : 0) | (entry.Alt ? 4 : 0);
        if (entry.VKey == KeyCode && mask == Shift)
            return entry.CommandId;
    }
    return 0;
}

bool frmMain::ShortCutGuard(const QString& name) {
    TimelineEditor& editor = timeline_->Editor();
    const auto is = [&name](const char* command) { return name == QLatin1String(command); };
    if (is("mnuUndoRedo0") || is("mnuUndoRedo1"))
        return mnuUndoRedo_[is("mnuUndoRedo0") ? 0 : 1]->isEnabled();
    // Symbol list: a current row is one whose hidden INDEX cell holds a number.
    if (is("mnuAddToEvents") || is("mnuCopySymbolItem") || is("mnuRemoveSymbolItem"))
        return m_fgrdSymbol_ && m_fgrdSymbol_->Rows() > 0 && isNumber(m_fgrdSymbol_->Text(0));
    if (is("mnuSymbolFileOpen") || is("mnuSymbolFileEdit") || is("mnuSymbolFileDir"))
        return seams_.symbols && seams_.symbols->IsFileSymbolSelected();
    if (is("mnuSymbolReLoad"))
        return seams_.symbols && seams_.symbols->IsReloadableSymbolSelected();
    if (is("mnuSymbolIDEdit") || is("mnuSymbolProperty"))
        return project_.colSymbol().Count() > 0;
    // Layer list.
    if (is("mnuCutLayer") || is("mnuCopyLayer"))
        return editor.CanCopyLayers();
    if (is("mnuPasteLayer"))
        return editor.colLayerClip().Count() > 0;
    if (is("mnuRemoveLayer") || is("mnuLayerProperty"))
        return editor.CanRemoveLayer();
    // Timeline.
    if (is("mnuCutKeyFrames") || is("mnuCopyKeyFrames") || is("mnuRemoveKeyFrames"))
        return editor.CanEditKeyFrames();
    if (is("mnuPasteKeyFrames") || is("mnuOverWriteKeyFrames") || is("mnuInsertKeyFrames"))
        return editor.CanPasteKeyFrames();
    if (is("mnuAddKeyFrame"))
        return editor.CanEditKeyFrames() && !editor.HasKeyFrameAt(edit_->nSelFrame);
    if (is("mnuShiftRight") || is("mnuShiftLeft"))
        return EditLayer_ && !(EditLayer_->SymbolData() &&
                               EditLayer_->SymbolData()->eType() == SymbolType::Background);
    return true;
}

void frmMain::ExecShortCut(std::int32_t id, bool blPaneCommands) {
    if (id == 0)
        return;
    for (std::size_t t = 0; t < ShortCutTable.size(); ++t) {
        if (t == kMenuTables && !blPaneCommands)
            return;
        for (const ShortCutItem& entry : ShortCutTable[t].Items) {
            if (entry.CommandId != id)
                continue;
            // Copied: the command may rebind the tables.
            const QString name = entry.CommandName;
            const QPointer<QAction> menu = entry.Menu;
            if (ShortCutGuard(name))
                click(menu);
            return;
        }
    }
}

void frmMain::Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
    // While this window is active its hot keys cover the keys.
    if (QApplication::activeWindow() == this)
        return;
    for (std::size_t t = 0; t <= kCanvasTable; ++t) {
        if (t > kSymbolTable && t < kCanvasTable)
            continue;
        if (const std::int32_t id = FindShortCutCommand(ShortCutTable[t], KeyCode, Shift)) {
            ExecShortCut(id, true);
            return;
        }
    }
}

void frmMain::mnuEditShortCut_Click() {
    const prompt::ShowingModal showing(blShowModal);
    frmShortCutEdit editor(
        ShortCutTable, [this](bool enable) { blHotKeyEnable = enable; }, this);
    blShortCutBound = false;
    editor.exec();
}

void frmMain::m_inSC_WndProc(std::uint32_t uMsg, std::intptr_t wParam, std::intptr_t lParam) {
    using namespace modSubClass;
    switch (uMsg) {
    case WM_ACTIVATE:
        // A window taking the activation hears of it before this one hears of losing it, so
        // only the registering waits for blHotKeyEnable: a modal dialog that clears it on its
        // activation still finds the hot keys released.
        if ((wParam & 0xFF) != 0) {
            if (!blHotKeyEnable || blHotKeyRegistered)
                return;
            blHotKeyRegistered = true;
            if (blShortCutBound)
                RegisterAllShortCuts();
            else
                BindAllShortCuts();
        } else if (blHotKeyRegistered) {
            blHotKeyRegistered = false;
            UnregisterAllShortCuts(false);
        }
        return;
    case WM_HOTKEY: {
        const auto modifiers = std::uint32_t(lParam & 0xFFFF);
        const auto key = std::uint32_t((lParam >> 16) & 0xFFFF);
        bool run = true;
        bool blPaneCommands = true;
        // A key the focused text control uses itself is synthesised for it while its hot key
        // is off (synthesised keys are never hot keys anyway). The held modifiers go with it:
        // the key event carries them, not the keyboard.
        const auto passOn = [&](bool release) {
            run = false;
            (void)UnregisterHotKey(this, wParam);
            const std::int32_t shift = ((modifiers & MOD_SHIFT) ? 1 : 0) |
                                       ((modifiers & MOD_CONTROL) ? 2 : 0) |
                                       ((modifiers & MOD_ALT) ? 4 : 0);
            mdlKeyFunc::SendKey(std::int32_t(key), shift, release);
            (void)RegisterHotKey(this, wParam, modifiers, key);
        };
        QWidget* focused = QApplication::focusWidget();
        if (qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused)) {
            blPaneCommands = false;
            if ((modifiers == MOD_CONTROL && oneOf(key, {32, 65, 67, 70, 86, 88, 89, 90})) ||
                modifiers == MOD_SHIFT)
                passOn(false);
        } else if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused)) {
            if (modifiers == MOD_CONTROL && oneOf(key, {67, 86, 88, 90}))
                passOn(true);
        }
        if (run)
            ExecShortCut(std::int32_t(wParam), blPaneCommands);
        return;
    }
    case WM_NOTIFY:
        shownTip_.Notify(lParam);
        return;
    case WM_MOUSEWHEEL: {
        const std::int32_t notches = wheelNotches_.Add(std::int16_t((wParam >> 16) & 0xFFFF));
        if (notches != 0)
            MouseWheelNotches(notches, QPoint(std::int16_t(lParam & 0xFFFF),
                                              std::int16_t((lParam >> 16) & 0xFFFF)));
        return;
    }
    default:
        return;
    }
}

void frmMain::MouseWheelNotches(std::int32_t notches, const QPoint& global) {
    // The window under the pointer decides, not the focused one.
    const QWidget* under = childAt(mapFromGlobal(global));
    if (!under)
        return;
    const QString name = under->objectName();
    const auto scroll = [notches](QScrollBar* bar) {
        if (!bar)
            return;
        const std::int32_t value = bar->value() - notches;
        if (value >= bar->minimum() && value <= bar->maximum())
            bar->setValue(value);
    };
    if (name == QLatin1String("picCanvas")) {
        auto* scale = findChild<QComboBox*>(QStringLiteral("cboCanvasScale"));
        if (!scale)
            return;
        const std::int32_t index = scale->currentIndex() - notches;
        if (index >= 0 && index < scale->count()) {
            scale->setCurrentIndex(index);
            if (seams_.canvas)
                seams_.canvas->cboCanvasScale_Click();
        }
    } else if (name == QLatin1String("picDataTbl") || name == QLatin1String("picTimeLine")) {
        scroll(findChild<QScrollBar*>(QStringLiteral("vscDataTbl")));
    } else if (name == QLatin1String("picFgrdSymbol")) {
        auto* bar = findChild<QScrollBar*>(QStringLiteral("vscFgrdSymbol"));
        if (bar && !bar->isHidden())
            scroll(bar);
    }
}
