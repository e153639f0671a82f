// A sprite whose only layer shows a symbol, edited while that symbol is removed from the list:
// the sprite's last layer goes with it, and undo brings the symbol and the layer back. In both
// undo modes the undo says nothing, and the edited timeline shows the layer again, selected.
#include "app/MainTimeline.h"
#include "core/StoredPath.h"
#include "model/symbols/clsPropertySprite.h"
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/SymbolCommandsFixture.h"
#include "ui/main/TimelineEditor.h"

#include <QTemporaryDir>

using namespace symbollist_test;
namespace rs = removedsymbols;
namespace mp = modelproject;

namespace {

struct LastLayerCase {
    const char* what;
    // The sprite, its layer's name and the text the layer shows.
    const char* sprite;
    const char* layer;
    const char* text;
};

const LastLayerCase kLastLayers[] = {
    {"a score text", "btnOver", "{scoreTxt}", "score[0]"},
    {"a static text", "box", "", "古い文字"},
};

class UndoLastLayer : public SymbolCommandsTest,
                      public ::testing::WithParamInterface<std::tuple<LastLayerCase, bool>> {
protected:
    QTemporaryDir folder;
};

TEST_P(UndoLastLayer, BringsTheLayerBackIntoTheEditedTimelineWithoutABox) {
    const auto& [c, perSprite] = GetParam();
    window.blUndoRedoSprite = perSprite;
    const QString path = folder.filePath(QStringLiteral("last.jxv"));
    ASSERT_TRUE(rs::Write(rs::LastLayerProject(), path));
    window.Project().OpenProject(StoredPath::FromNative(path));
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    const Symbol sprite = rs::Find(col(), c.sprite);
    const Symbol text = rs::Find(col(), c.text);
    ASSERT_TRUE(sprite && text);
    const auto& layers = *mp::PropertyOf<clsPropertySprite>(sprite).colLayer();
    ASSERT_EQ(layers.Count(), 1);

    window.ChangeSprite(sprite->Index());
    ASSERT_EQ(window.ColEditLayer().get(), &layers);
    Select(rowOf(text), rowOf(text));
    Run("mnuRemoveSymbolItem");
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(rs::Find(col(), c.text), nullptr);
    ASSERT_EQ(mp::PropertyOf<clsPropertySprite>(sprite).colLayer()->Count(), 0);

    window.mnuUndoRedo(0)->trigger();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(rs::Find(col(), c.text), text) << "the text is back";
    const auto restored = mp::PropertyOf<clsPropertySprite>(sprite).colLayer();
    ASSERT_EQ(restored->Count(), 1);
    EXPECT_EQ(restored->Item(1)->SymbolData(), text);
    EXPECT_EQ(restored->Item(1)->LayerName(), QString::fromUtf8(c.layer));
    // The edited timeline is the sprite's, its layer selected and drawn.
    EXPECT_EQ(window.Edit()->nEditSprite, sprite->Index());
    EXPECT_EQ(window.ColEditLayer(), restored);
    EXPECT_EQ(window.Edit()->nSelLayer, 1);
    EXPECT_EQ(window.Edit()->nSelLayerEnd, 1);
    EXPECT_EQ(window.EditLayer(), restored->Item(1));
    TimelineEditor& editor = window.Timeline().Editor();
    EXPECT_EQ(editor.EditLayer(), restored->Item(1));
    EXPECT_EQ(window.Edit()->nBottomLayer, 1) << "the layer table shows the row";
}

std::string lastLayerName(const ::testing::TestParamInfo<std::tuple<LastLayerCase, bool>>& info) {
    std::string name;
    for (const char ch : std::string(std::get<0>(info.param).what))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name + (std::get<1>(info.param) ? "_PerTimeline" : "_OneHistory");
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, UndoLastLayer,
                         ::testing::Combine(::testing::ValuesIn(kLastLayers), ::testing::Bool()),
                         lastLayerName);

} // namespace
