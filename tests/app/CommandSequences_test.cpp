// Seeded random sequences of the project's commands over the project of the loop examples, in
// each history mode: after every command the project holds what the save checks, and every few
// commands a save reads back as the window holds it. The fuzz target fuzz_commandsequence runs
// the same commands drawn from its input.
#include "tests/app/CommandSequence.h"
#include "tests/app/SymbolListFixture.h"

#include <random>
#include <string>

using namespace symbollist_test;

namespace {

constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4};
constexpr int kSteps = 40;
constexpr int kSaveEvery = 10;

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
            if (i % kSaveEvery == 0) {
                const QString differs = driver.SavedAsHeld();
                ASSERT_TRUE(differs.isEmpty()) << differs.toStdString() << "\n" << trail();
                driver.TakeBoxes();
            }
        }
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, CommandSequences, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OneHistoryPerSprite" : "OneHistory");
                         });
