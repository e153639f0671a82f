// Projects as users make them, at the benchmarks' sizes: generated without a box.
#include "tests/generate/GenerationFixture.h"
#include "tests/support/UserLikeProject.h"

#include <QFileInfo>

namespace {

class UserLikeProjects : public GenerationTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserLikeProjects, GenerateWholeWithoutABox) {
    project = userlike::MakeProject(GetParam());
    const movietags::Movie movie = generate();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_TRUE(movie.ok);
    EXPECT_GT(movie.frameCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, UserLikeProjects, ::testing::Values(1, 4, 16));

} // namespace
