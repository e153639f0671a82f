#pragma once
// The main window of PaneWindow.h with the short-cut keys the program ships with (Ctrl+S saves,
// Ctrl+Z undoes), and the symbol list's rows found by symbol.
#include "tests/app/PaneWindow.h"
#include "tests/app/ShippedShortCuts.h"

class ShortCutPaneWindowTest : public PaneWindowTest {
protected:
    void SetUp() override {
        InstallShippedShortCuts(program);
        PaneWindowTest::SetUp();
    }
    void TearDown() override {
        PaneWindowTest::TearDown();
        mdlMain::SetProgramFolder(QString());
    }
    // The symbol list's row of a symbol; -1 when none shows it.
    std::int32_t symbolRow(const std::shared_ptr<clsSymbolData>& s) {
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        for (std::int32_t r = 0; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0) == QString::number(s->Index()))
                return r;
        return -1;
    }
    // Appends a symbol to the project's list, its ID its position.
    void list(const std::shared_ptr<clsSymbolData>& s) {
        auto& symbols = window->Project().colSymbol();
        symbols.Add(s);
        s->Index(symbols.Count());
        s->ID(s->Index());
    }

    QTemporaryDir program;
};
