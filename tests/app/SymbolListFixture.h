#pragma once
// The loaded main window with a symbol list of the test's own, and the grid driven by the mouse
// as the platform delivers it.
#include "app/frmMain.h"
#include "import/vector/clsPropertyVector.h"
#include "import/video/MoviePreviewWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/QuietPropertyDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/SymbolPropertyDialogs.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace symbollist_test {

using Symbol = std::shared_ptr<clsSymbolData>;

// One entry of a list: a symbol of `type` (a sprite unless given) named `name`, or a folder
// holding the next `members` entries (nested ones included).
struct Entry {
    const char* name;
    std::int32_t id = 0;
    std::int32_t type = SymbolType::Sprite;
    std::int32_t members = 0;
    bool expand = true;
};
inline Entry S(const char* name, std::int32_t id, std::int32_t type = SymbolType::Sprite) {
    return {name, id, type};
}
inline Entry F(const char* name, std::int32_t members, bool expand = true) {
    return {name, -1, SymbolType::SymbolFolder, members, expand};
}

// Symbols of the entries with their folder links, in list order.
inline std::vector<Symbol> Build(const std::vector<Entry>& entries) {
    std::vector<Symbol> out;
    std::vector<std::pair<Symbol, std::int32_t>> open; // folders and the members still to come
    for (const Entry& e : entries) {
        while (!open.empty() && open.back().second == 0)
            open.pop_back();
        auto s = std::make_shared<clsSymbolData>();
        s->eType(e.type);
        s->ID(e.id);
        s->ObjectName(QString::fromUtf8(e.name));
        if (!open.empty())
            s->ParentFolder(open.back().first);
        for (auto& [folder, rest] : open)
            --rest;
        if (auto* sprite = dynamic_cast<clsPropertySprite*>(s->PropertyData().get()))
            sprite->SpriteName(QString::fromUtf8(e.name));
        if (auto* folder = dynamic_cast<clsPropertySymbolFolder*>(s->PropertyData().get())) {
            folder->FolderName(QString::fromUtf8(e.name));
            folder->LayerCount(e.members);
            folder->Expand(e.expand);
            open.emplace_back(s, e.members);
        }
        out.push_back(s);
    }
    return out;
}

// The IDs of the list from position `from` on, joined by spaces.
inline QString SymbolIds(const vb::List<Symbol>& list, std::int32_t from = 1) {
    QStringList ids;
    for (std::int32_t p = from; p <= list.Count(); ++p)
        ids << QString::number(list.Item(p)->ID());
    return ids.join(u' ');
}

// The names of the list in order, joined by spaces.
inline QString Names(const vb::List<Symbol>& list) {
    QStringList names;
    for (const auto& s : list)
        names << s->ObjectName();
    return names.join(u' ');
}

// Records the renumbering dialog's inputs and answers from a queue (cancelled when empty).
class ScriptedSymbolDialogs : public QuietPropertyDialogs {
public:
    struct IDAnswer {
        bool cancel = false;
        std::int32_t mode = 0;
        std::int32_t number = 0;
    };
    std::deque<IDAnswer> answers;
    std::vector<std::array<std::int32_t, 3>> inputs; // MinID, MaxID, IDCount

    bool frmSymbolID(std::int32_t MinID, std::int32_t MaxID, std::int32_t IDCount,
                     std::int32_t& IDMode, std::int32_t& IDNum) override {
        inputs.push_back({MinID, MaxID, IDCount});
        if (answers.empty())
            return true;
        const IDAnswer a = answers.front();
        answers.pop_front();
        IDMode = a.mode;
        IDNum = a.number;
        return a.cancel;
    }
};

class SymbolListTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallServicesOnce();
        // The preview movies go to a folder of this file's own: other tests install services
        // with folders they remove.
        static QTemporaryDir previews;
        clsPropertyVector::PreviewFolder(previews.path());
        MoviePreview::Install(std::make_shared<MoviePreviewWriter>(previews.path()));
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
        list = window.SymbolListPane();
        ASSERT_NE(list, nullptr);
        grid = window.m_fgrdSymbol();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(list->Grid(), grid);
        box = grid->PictureBox();
        box->resize(300, 400);
    }

    // The entries become the project's list, shown by a rebuild.
    std::vector<Symbol> Show(const std::vector<Entry>& entries) {
        auto symbols = Build(entries);
        auto& col = window.Project().colSymbol();
        col.Clear();
        for (const auto& s : symbols)
            col.Add(s);
        list->RefreshSymbolGrid();
        return symbols;
    }
    vb::List<Symbol>& col() { return window.Project().colSymbol(); }
    // A cell of every row, joined by "|".
    QString Column(std::int32_t c) const {
        QStringList cells;
        for (std::int32_t r = 0; r < grid->Rows(); ++r)
            cells << grid->TextMatrix(r, c);
        return cells.join(u'|');
    }
    void Select(std::int32_t row, std::int32_t rowSel) {
        grid->Row(row);
        grid->RowSel(rowSel);
    }
    // Pixels of the grid's box: rows 16 high under a header of 16.
    static int RowY(std::int32_t row) { return 16 + row * 16 + 8; }
    // The icon of a row at folder depth d.
    static int IconX(std::int32_t depth) { return 84 + 13 * depth + 6; }
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, y), box->mapToGlobal(QPointF(x, y)), button, held,
                          modifiers);
        QApplication::sendEvent(box, &event);
    }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, x, y, button);
        Mouse(QEvent::MouseButtonRelease, x, y, button);
    }
    void DoubleClick(int x, int y) {
        Click(x, y);
        Mouse(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    }
    void Key(int key) { QTest::keyClick(box, Qt::Key(key)); }

    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    SymbolList* list = nullptr;
    clsFlexGrid* grid = nullptr;
    PictureBox* box = nullptr;
};

} // namespace symbollist_test
