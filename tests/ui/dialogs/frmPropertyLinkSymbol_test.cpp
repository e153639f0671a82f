/*
 * Tests the link-symbol dialog. For each test the fixture sets the SWF version to 6 and restores
 * it afterwards, and registers a maker so that a vector link gets a clsPropertyVector. Tests bind
 * a link symbol with SymbolData and fill the identifier, URL, kind option and ID. They then press
 * OK or Cancel inside RunModal and read the clsPropertyLinkSymbol back. OK's refusals are checked
 * in order and write nothing; the kind can be chosen only while it is unset, and building the
 * dialog under SWF 5 warns.
 */
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySprite.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/widgets/PictureBox.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

class LinkSymbolTest : public ::testing::Test, protected WithApplication {
protected:
    ScriptedPrompt prompt;
    // Links to vector images keep a vector property object.
    PropertyFactory::ScopedKind vectors{SymbolType::Vector,
                                        [] { return std::make_shared<clsPropertyVector>(); }};
    // Captured when the fixture is constructed, before SetUp changes the version, so TearDown puts
    // back the value the test started from.
    std::int32_t savedVersion = mdlSWFTag::CurrentSWFVersion;
    void SetUp() override { mdlSWFTag::CurrentSWFVersion = 6; }
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = savedVersion; }

    // A new link symbol, as the Add command makes it: no kind, the movie's size.
    static std::shared_ptr<clsSymbolData> newLink() {
        // ID 5, no kind, and a size of 550 x 400.
        auto symbol = NewSymbol(SymbolType::LinkSymbol, 5);
        auto& p = PropertyOf<clsPropertyLinkSymbol>(symbol);
        p.Width(550);
        p.height(400);
        return symbol;
    }
};

} // namespace

// A missing identifier is reported first even when the URL is also empty, with focus on the
// identifier box. Next comes a missing URL, then the reserved name "_Preview.SWF", quoted exactly
// as typed; the last two put focus on the URL box. The same name inside a folder passes, and a
// single space counts as an identifier. Accepted cases close the dialog and store the identifier,
// URL and ID 9. Refused ones leave the name empty, the kind 0 and the ID 5.
TEST_F(LinkSymbolTest, OKRefusalsInOrderWriteNothing) {
    struct Case {
        const char* name;
        QString identifier, url;
        QString message; // empty: accepted
        bool focusOnURL;
    };
    const QString noName = QStringLiteral("シンボル読み込み用の識別子を設定して下さい。");
    const QString noURL = QStringLiteral("シンボル読み込み元のURLを設定して下さい。");
    const std::vector<Case> cases = {
        {"both empty", "", "", noName, false},
        {"no URL", "n", "", noURL, true},
        {"reserved, quoted as typed", "n", "_Preview.SWF",
         QStringLiteral("「_Preview.SWF」は予約されています。\n別のURLを設定して下さい。"), true},
        {"reserved name in a folder passes", "n", "folder/_preview.swf", "", false},
        {"one space is an identifier", " ", "lib.swf", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's prompt is shared by all cases, so its messages are cleared before each
        // one.
        prompt.messages.clear();
        auto symbol = newLink();
        frmPropertyLinkSymbol dialog;
        dialog.SymbolData(symbol);
        bool open = false;
        QWidget* focus = nullptr;
        RunModal(dialog, [&] {
            dialog.txtSymbolName->setText(c.identifier);
            dialog.txtURL->setText(c.url);
            TypeInto(dialog.txtID, QStringLiteral("9"));
            dialog.cmdOK->click();
            open = dialog.isVisible();
            focus = QApplication::focusWidget();
            // Cancel ends RunModal when a refused OK left the dialog open.
            dialog.cmdCancel->click();
        });
        const auto& p = PropertyOf<clsPropertyLinkSymbol>(symbol);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(open);
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(p.SymbolName(), c.identifier);
            EXPECT_EQ(p.URL(), c.url);
            EXPECT_EQ(symbol->ID(), 9);
            continue;
        }
        EXPECT_TRUE(open);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, c.message);
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(focus, c.focusOnURL ? dialog.txtURL : dialog.txtSymbolName);
        EXPECT_EQ(p.SymbolName(), QString());
        EXPECT_EQ(p.eSymbolType(), 0);
        EXPECT_EQ(symbol->ID(), 5);
    }
}

// A new link starts on option 0 with all options enabled. Choosing option 3 and pressing OK stores
// the Sprite kind with a clsPropertySprite object. The inner block destroys the first dialog
// before reopening, and the reopened dialog shows option 3, disables every option, and shows the
// stored identifier and URL.
TEST_F(LinkSymbolTest, TheKindIsChosenOnceAndShownDisabledAfterwards) {
    auto symbol = newLink();
    {
        frmPropertyLinkSymbol dialog;
        dialog.SymbolData(symbol);
        EXPECT_TRUE(dialog.optType[0]->isChecked());
        for (QRadioButton* option : dialog.optType)
            EXPECT_TRUE(option->isEnabled());
        EXPECT_EQ(dialog.txtWidth->text(), QStringLiteral("550"));
        EXPECT_EQ(dialog.txtSymbolName->text(), QString());
        RunModal(dialog, [&] {
            dialog.optType[3]->click();
            dialog.txtSymbolName->setText(QStringLiteral("clip"));
            dialog.txtURL->setText(QStringLiteral("lib.swf"));
            dialog.cmdOK->click();
        });
    }
    const auto& p = PropertyOf<clsPropertyLinkSymbol>(symbol);
    EXPECT_EQ(p.eSymbolType(), SymbolType::Sprite);
    EXPECT_NE(dynamic_cast<const clsPropertySprite*>(p.objPropertyData().get()), nullptr);
    frmPropertyLinkSymbol again;
    again.SymbolData(symbol);
    EXPECT_TRUE(again.optType[3]->isChecked());
    for (QRadioButton* option : again.optType)
        EXPECT_FALSE(option->isEnabled());
    EXPECT_EQ(again.txtSymbolName->text(), QStringLiteral("clip"));
    EXPECT_EQ(again.txtURL->text(), QStringLiteral("lib.swf"));
}

TEST_F(LinkSymbolTest, OptionsMapToKindsBothWays) {
    // Types maps each option index to a kind. Each kind must check its own option, and must show
    // the size frame unless it is the sound. The captions are checked in option order.
    for (std::size_t i = 0; i < frmPropertyLinkSymbol::Types.size(); ++i) {
        SCOPED_TRACE(i);
        auto symbol = NewSymbol(SymbolType::LinkSymbol, 5);
        PropertyOf<clsPropertyLinkSymbol>(symbol).eSymbolType(frmPropertyLinkSymbol::Types[i]);
        frmPropertyLinkSymbol dialog;
        dialog.SymbolData(symbol);
        EXPECT_TRUE(dialog.optType[i]->isChecked());
        // Only the sound has no size on the canvas.
        EXPECT_EQ(dialog.picFraSize->isVisibleTo(&dialog),
                  frmPropertyLinkSymbol::Types[i] != SymbolType::Sound);
    }
    const QStringList captions{"ビットマップ画像", "ベクタ画像", "テキスト", "スプライト",
                               "サウンド"};
    frmPropertyLinkSymbol dialog;
    for (std::size_t i = 0; i < dialog.optType.size(); ++i)
        EXPECT_EQ(dialog.optType[i]->text(), captions[int(i)]);
    EXPECT_EQ(dialog.txtURL->toolTip(),
              QStringLiteral("読み込み対象となるswfファイルのURLを設定します"));
}

// A sound link keeps its stored 33 x 44 through OK, even though its size frame is hidden.
TEST_F(LinkSymbolTest, ASoundKeepsTheSizeItShowed) {
    auto symbol = NewSymbol(SymbolType::LinkSymbol, 5);
    auto& p = PropertyOf<clsPropertyLinkSymbol>(symbol);
    p.eSymbolType(SymbolType::Sound);
    p.Width(33);
    p.height(44);
    p.SymbolName(QStringLiteral("s"));
    p.URL(QStringLiteral("u.swf"));
    frmPropertyLinkSymbol dialog;
    dialog.SymbolData(symbol);
    RunModal(dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_FALSE(dialog.blCancel());
    EXPECT_EQ(p.eSymbolType(), SymbolType::Sound);
    EXPECT_EQ(p.Width(), 33);
    EXPECT_EQ(p.height(), 44);
}

TEST_F(LinkSymbolTest, CancelAfterChoosingAKindLeavesNone) {
    // Clicking option 4 and then Cancel leaves the kind 0 and creates no property object, so
    // choosing an option by itself writes nothing.
    auto symbol = newLink();
    frmPropertyLinkSymbol dialog;
    dialog.SymbolData(symbol);
    RunModal(dialog, [&] {
        dialog.optType[4]->click();
        dialog.cmdCancel->click();
    });
    EXPECT_TRUE(dialog.blCancel());
    EXPECT_EQ(PropertyOf<clsPropertyLinkSymbol>(symbol).eSymbolType(), 0);
    EXPECT_EQ(PropertyOf<clsPropertyLinkSymbol>(symbol).objPropertyData(), nullptr);
}

TEST_F(LinkSymbolTest, OpeningBelowSWF5Warns) {
    struct Case {
        std::int32_t version;
        bool warned;
    };
    // The warning comes from constructing the dialog: version 4 raises one message, while 5 and 8
    // raise none. The version is set per case, and TearDown restores it.
    for (const Case& c : {Case{4, true}, Case{5, false}, Case{8, false}}) {
        SCOPED_TRACE(c.version);
        prompt.messages.clear();
        mdlSWFTag::CurrentSWFVersion = c.version;
        frmPropertyLinkSymbol dialog;
        ASSERT_EQ(prompt.messages.size(), c.warned ? 1u : 0u);
        if (!c.warned)
            continue;
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("リンクシンボルはSWF5以降の機能です。\nSWF4では使用できません。\n"
                                 "SWFファイル生成時に参照されません。"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    }
}
