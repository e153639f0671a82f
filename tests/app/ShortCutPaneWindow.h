#pragma once
// The main window of PaneWindow.h with the short-cut keys the program ships with (Ctrl+S saves,
// Ctrl+Z undoes), the symbol list's rows found by symbol, and the small projects the window tests
// of removal, undo, paste and save build: a sprite S on the main timeline, a text inside it.
#include "model/project/ProjectServices.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/app/PaneWindow.h"
#include "tests/app/ShippedShortCuts.h"

class ShortCutPaneWindowTest : public PaneWindowTest {
protected:
    using Symbol = std::shared_ptr<clsSymbolData>;

    void SetUp() override {
        InstallShippedShortCuts(program);
        PaneWindowTest::SetUp();
    }
    void TearDown() override {
        PaneWindowTest::TearDown();
        mdlMain::SetProgramFolder(QString());
    }
    // The window shown and activated through the desktop, as a user's click activates it.
    bool activated() {
        using namespace desktopwindows;
        return QTest::qWaitForWindowExposed(window.get()) && Activate(Id(window.get())) &&
               QTest::qWaitForWindowActive(window.get());
    }
    // The symbol list's row of a symbol; -1 when none shows it.
    std::int32_t symbolRow(const Symbol& s) {
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        for (std::int32_t r = 0; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0) == QString::number(s->Index()))
                return r;
        return -1;
    }
    // The rows of the symbol list from `first`'s to `last`'s chosen with the mouse (Shift held
    // for the last), then Del; true once the list holds fewer symbols.
    bool removeWithDel(const Symbol& first, const Symbol& last) {
        using namespace desktopwindows;
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        const std::int32_t top = symbolRow(first);
        const std::int32_t bottom = symbolRow(last);
        if (top < 0 || bottom < 0 || !toSymbolRow(top, 40) || !Click() ||
            !waitFor([&] { return grid.Row() == top && grid.RowSel() == top; }))
            return false;
        if (bottom != top &&
            !(toSymbolRow(bottom, 40) &&
              run(QStringLiteral("xdotool"),
                  {QStringLiteral("keydown"), QStringLiteral("shift"), QStringLiteral("click"),
                   QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("shift")})
                  .has_value() &&
              waitFor([&] { return grid.RowSel() == bottom; })))
            return false;
        const std::int32_t symbols = window->Project().colSymbol().Count();
        return Keys({QStringLiteral("Delete")}) &&
               waitFor([&] { return window->Project().colSymbol().Count() < symbols; });
    }
    bool removeWithDel(const Symbol& s) { return removeWithDel(s, s); }
    // Ctrl+O, the file chosen in the open dialog: the window holds the project read from it.
    bool reopen(const QString& path) {
        using namespace desktopwindows;
        auto& col = window->Project().colSymbol();
        const auto before = col.IsEmpty() ? nullptr : col.Item(1);
        prompt.QueueFiles({path});
        if (!Keys({QStringLiteral("ctrl+o")}))
            return false;
        return waitFor([&] {
            return prompt.files.empty() && !QApplication::activeModalWidget() &&
                   (col.IsEmpty() || col.Item(1) != before);
        });
    }
    // Appends a symbol to the project's list, its ID its position.
    void list(const Symbol& s) {
        auto& symbols = window->Project().colSymbol();
        symbols.Add(s);
        s->Index(symbols.Count());
        s->ID(s->Index());
    }
    // A text あ in ＭＳ ゴシック at 20 px, its outlines in the font cache as the canvas draws it;
    // not listed.
    static Symbol outlinedText() {
        using namespace modelproject;
        auto X = NewSymbol(SymbolType::Text);
        auto& text = PropertyOf<clsPropertyText>(X);
        text.FontName(QStringLiteral("ＭＳ ゴシック"));
        text.FontSize(20);
        text.InitialText(QStringLiteral("あ"));
        ProjectServices::Current().UpdateTextSymbolSize(*X);
        return X;
    }
    // A sprite S of `width` x `height` pixels without layers; not listed.
    static Symbol spriteS(std::int32_t width = 100, std::int32_t height = 100) {
        using namespace modelproject;
        auto S = NewSymbol(SymbolType::Sprite);
        auto& sprite = PropertyOf<clsPropertySprite>(S);
        sprite.SpriteName(QStringLiteral("S"));
        sprite.Width(width);
        sprite.height(height);
        return S;
    }
    // A new first layer of the main timeline showing `s` from frame 1 to 10; its key frame.
    modelproject::Key showOnMain(const Symbol& s) {
        const auto shown = std::make_shared<clsLayer>();
        shown->SymbolData(s);
        const auto key = modelproject::AddKey(shown, 1, 10);
        window->Project().colMainLayer()->AddBefore(shown, 1);
        return key;
    }
    // The symbol list shows the project as built, row 1 of the main timeline edited.
    void showBuilt() {
        window->SymbolListPane()->RefreshSymbolGrid();
        select(-1, 1, 1);
    }

    QTemporaryDir program;
};
