#pragma once
// The symbol list window fixture with the list's consistency rules and property dialogs that
// answer from a script.
#include "model/symbols/clsPropertyText.h"
#include "tests/app/SymbolListFixture.h"

#include <functional>
#include <map>
#include <set>

namespace symbollist_test {

// What is wrong with the list's folder structure: every folder's LayerCount is the number of
// symbols after it whose parent chain leads to it, blocks are contiguous, each symbol's parent
// is the innermost folder whose block holds it, and after a rebuild each Index is the position.
// Empty when the list is sound.
inline QString Inconsistency(const vb::List<Symbol>& list, bool indexes = true) {
    std::vector<std::pair<Symbol, std::int32_t>> open; // folders and the members still to come
    for (std::int32_t i = 1; i <= list.Count(); ++i) {
        const Symbol& s = list.Item(i);
        while (!open.empty() && open.back().second == 0)
            open.pop_back();
        const Symbol expected = open.empty() ? nullptr : open.back().first;
        const QString name = s->ObjectName().isEmpty() ? s->Value() : s->ObjectName();
        if (s->ParentFolder() != expected)
            return QStringLiteral("parent of %1 at %2").arg(name).arg(i);
        if (indexes && s->Index() != i)
            return QStringLiteral("Index of %1 is %2, not %3").arg(name).arg(s->Index()).arg(i);
        for (auto& entry : open)
            --entry.second;
        if (s->eType() == SymbolType::SymbolFolder) {
            const std::int32_t n = s->PropertyData()->LayerCount();
            if (n < 0 || i + n > list.Count())
                return QStringLiteral("count of %1 runs past the list").arg(name);
            for (const auto& entry : open)
                if (entry.second < n)
                    return QStringLiteral("block of %1 leaves its folder").arg(name);
            open.emplace_back(s, n);
        }
    }
    return {};
}

// Property dialogs that record each call and answer it with a script: `edit` may change the
// symbol as the user would, `cancel` is the answer. Calls without a script are confirmed.
class ScriptedNewDialogs : public ScriptedSymbolDialogs {
public:
    struct Call {
        QString dialog;
        Symbol symbol;
        bool modal = false; // blShowModal counted as an open dialog while it was shown
        bool fonts = false; // a font administrator was handed over
    };
    std::vector<Call> calls;
    std::function<void(clsSymbolData&)> edit;
    bool cancel = false;
    std::set<std::int32_t> missing; // types whose dialog is not offered

    bool HasPropertyDialog(std::int32_t type) const override { return !missing.contains(type); }
    bool frmPropertySprite(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>& f,
                           const SymbolSelection& s) override {
        return answer(QStringLiteral("frmPropertySprite"), s.SymbolData, f != nullptr);
    }
    bool frmPropertyButton(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>& f,
                           const SymbolSelection& s) override {
        return answer(QStringLiteral("frmPropertyButton"), s.SymbolData, f != nullptr);
    }
    bool frmPropertyKoma(const SymbolCollection&, const SymbolSelection& s) override {
        return answer(QStringLiteral("frmPropertyKoma"), s.SymbolData, false);
    }
    bool frmPropertyLinkSymbol(const std::shared_ptr<clsSymbolData>& s) override {
        return answer(QStringLiteral("frmPropertyLinkSymbol"), s, false);
    }
    bool frmPropertyEmpMovie(const SymbolSelection& s) override {
        return answer(QStringLiteral("frmPropertyEmpMovie"), s.SymbolData, false);
    }
    bool frmPropertyText(const SymbolCollection&, const SymbolSelection& s) override {
        return answer(QStringLiteral("frmPropertyText"), s.SymbolData, false);
    }

private:
    bool answer(const QString& dialog, const Symbol& symbol, bool fonts) {
        calls.push_back({dialog, symbol, prompt::ModalOpen(), fonts});
        if (!cancel && edit)
            edit(*symbol);
        return cancel;
    }
};

class SymbolEditingTest : public SymbolListTest {
protected:
    void SetUp() override {
        SymbolListTest::SetUp();
        window.Seams().propertyDialogs = dialogs;
        // The menu reads the dialogs when it enables its items.
        list->SetSymbolMenu();
    }
    void TearDown() override { window.Seams().propertyDialogs.reset(); }

    std::shared_ptr<ScriptedNewDialogs> dialogs = std::make_shared<ScriptedNewDialogs>();
};

} // namespace symbollist_test
