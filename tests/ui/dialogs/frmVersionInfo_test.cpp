#include "ui/dialogs/frmVersionInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutTexts, FlashVersionInShortestDecimal) {
    EXPECT_EQ(frmVersionInfo::FlashVersionText(9 * 65536), QStringLiteral("Flashプラグイン：9"));
    EXPECT_EQ(frmVersionInfo::FlashVersionText(9 * 65536 + 32768),
              QStringLiteral("Flashプラグイン：9.5"));
    EXPECT_EQ(frmVersionInfo::FlashVersionText(0), QStringLiteral("Flashプラグイン：0"));
}

TEST(AboutTexts, LibraryLinesPadOrCutTheVersionToNineCharacters) {
    EXPECT_EQ(frmVersionInfo::DllVersionLine(QStringLiteral("zlib.dll    ："),
                                             QStringLiteral("1.3"), QStringLiteral("(C) authors")),
              QStringLiteral("zlib.dll    ：1.3      (C) authors"));
    EXPECT_EQ(frmVersionInfo::DllVersionLine(QStringLiteral("stools.dll  ："),
                                             QStringLiteral("1.2.13.4567"), QStringLiteral("x")),
              QStringLiteral("stools.dll  ：1.2.13.45x"));
    EXPECT_EQ(frmVersionInfo::FileVersionText(QStringLiteral("1, 2, 0, 3")),
              QStringLiteral("1.2.0.3"));
}

} // namespace
