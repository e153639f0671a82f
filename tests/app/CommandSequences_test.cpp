// Seeded random sequences of the project's commands over the project of the loop examples, in
// each history mode: after every command the project holds what the save checks, and a save
// (which reads back what it writes before it writes it) reads back as the window holds it. The fuzz target fuzz_commandsequence runs
// the same commands drawn from its input.
#include "tests/app/CommandSequence.h"
#include "tests/app/SymbolListFixture.h"

#include <random>
#include <string>

using namespace symbollist_test;
using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4};
constexpr int kSteps = 40;

} // namespace

class CommandSequences : public SymbolListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CommandSequences, EveryCommandLeavesAProjectTheSaveWritesAsHeld) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    commandsequence::Driver driver(window, prompt, folder.path());
    // Commands that would have closed a loop, refused: the sequences do try.
    int refused = 0;
    for (const std::uint32_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const commandsequence::Pick pick = [&random](std::uint32_t bound) {
            return bound == 0 ? 0u : std::uint32_t(random() % bound);
        };
        ASSERT_TRUE(driver.Open(seed % 2 == 0, GetParam()));
        QStringList done;
        for (int i = 1; i <= kSteps; ++i) {
            done << driver.Step(pick);
            const QString why = driver.Unwritable();
            const QStringList boxes = driver.TakeBoxes();
            refused += int(boxes.filter(QStringLiteral("循環参照になります。")).size());
            const auto trail = [&] {
                return (done.join(u'\n') + QStringLiteral("\nboxes: ") + boxes.join(u'|'))
                    .toStdString();
            };
            ASSERT_TRUE(why.isEmpty()) << why.toStdString() << "\n" << trail();
            const QString differs = driver.SavedAsHeld();
            ASSERT_TRUE(differs.isEmpty()) << differs.toStdString() << "\n" << trail();
            driver.TakeBoxes();
        }
    }
    EXPECT_GT(refused, 0);
}

// Sprites btnUp and btnOver and a symbol folder inner holding the sprites btnDown and btnHit.
ProjectContent InnerFolderProject() {
    namespace rs = removedsymbols;
    ProjectContent c;
    rs::Sprite(c, "btnUp");
    rs::Sprite(c, "btnOver");
    rs::Folder(c, "inner", 2);
    for (const char* name : {"btnDown", "btnHit"})
        rs::Sprite(c, name)->ParentFolder(c.colSymbol.Item(3));
    return c;
}

// A folder of sprites dropped on a sprite's layer table, the sprite duplicated, the copy edited
// and the folder removed: both sprites' layer folders lose their members and their counts, the
// save reads back as held, and undo brings the copy's layers back without a box.
TEST_P(CommandSequences, RemovingAFolderShownByADuplicatedSpriteSavesAsHeld) {
    namespace rs = removedsymbols;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    commandsequence::Driver driver(window, prompt, folder.path());
    ASSERT_TRUE(driver.Open(InnerFolderProject(), GetParam()));
    const auto& list = window.Project().colSymbol();
    const auto btnUp = rs::Find(list, "btnUp");
    const auto inner = list.Item(3);
    const auto layers = [&list](const Symbol& sprite) {
        return rs::LayersText(list, *SymbolReferences::Layers(*sprite));
    };
    driver.Edit(btnUp);
    driver.Drop(inner, 10);
    ASSERT_EQ(layers(btnUp), u"[b15/2 4<1 5<1]"_s);
    driver.Duplicate(btnUp);
    ASSERT_EQ(list.Count(), 6);
    const auto copy = list.Item(6);
    EXPECT_EQ(layers(copy), u"[b15/2 4<1 5<1]"_s);
    driver.Edit(copy);
    driver.Remove(inner);
    EXPECT_EQ(driver.TakeBoxes(), QStringList());
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(layers(btnUp), u"[b15/0]"_s);
    EXPECT_EQ(layers(copy), u"[b15/0]"_s);
    EXPECT_EQ(driver.SavedAsHeld(), QString());
    EXPECT_EQ(driver.TakeBoxes(), QStringList());

    // One history holds a step for each timeline the removal changed (the removed sprites' own
    // among them): Ctrl+Z steps back through them to the copy's.
    for (int undos = 0; undos < 8 && layers(copy) == u"[b15/0]"_s; ++undos) {
        ASSERT_TRUE(driver.UndoRedo(true));
        EXPECT_EQ(driver.TakeBoxes(), QStringList());
        EXPECT_EQ(driver.SavedAsHeld(), QString());
    }
    const auto down = rs::Find(list, "btnDown");
    const auto hit = rs::Find(list, "btnHit");
    ASSERT_TRUE(down && hit);
    EXPECT_EQ(layers(copy), u"[b15/2 %1<1 %2<1]"_s.arg(rs::PositionOf(list, down),
                                                        rs::PositionOf(list, hit)));
    EXPECT_EQ(driver.SavedAsHeld(), QString());
    EXPECT_EQ(driver.TakeBoxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, CommandSequences, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OneHistoryPerSprite" : "OneHistory");
                         });
