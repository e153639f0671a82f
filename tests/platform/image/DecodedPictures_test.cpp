// Large pictures as a camera or an editor leaves them, decoded into memory that the system backs
// with huge pages where it can: each 4 KiB page first written costs a fault, and a photograph's
// picture is tens of megabytes.
#include "platform/image/JpegCodec.h"
#include "platform/image/PngReader.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

namespace {

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Whether the system backs with huge pages just the blocks that ask for them.
bool hugePagesOnAdvice() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && setting.readAll().contains("[madvise]");
}

// The page faults of writing a fresh block of `bytes` that asks for nothing.
long freshBlockFaults(qsizetype bytes) {
    const long before = pageFaults();
    const QByteArray block(bytes, '\1');
    const volatile char last = block[bytes - 1];
    static_cast<void>(last);
    return pageFaults() - before;
}

TEST(DecodedPictures, LargePictureTakesFewPageFaults) {
    if (!hugePagesOnAdvice())
        GTEST_SKIP() << "huge pages are not given on advice";
    constexpr int kWidth = 4000;
    constexpr int kHeight = 3000;
    // Blue, green, red per pixel: 34 MiB. A picture decoded into fresh small pages takes about
    // as many faults as a fresh block of its size; in huge pages, the whole huge pages inside
    // it take one each.
    const long fresh = freshBlockFaults(qsizetype{kWidth} * kHeight * 3);
    struct Case {
        const char* format;
        std::function<bool(QByteArrayView)> decode;
    };
    const Case cases[] = {
        {"jpg", [](QByteArrayView b) { return image::ReadJpeg(b).has_value(); }},
        {"png", [](QByteArrayView b) { return image::ReadPng(b).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TempDir dir;
        const QByteArray file = imagemagick::Make(
            {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
             QStringLiteral("xc:orange")},
            QString::fromLatin1(c.format) + u':' + dir.file(QStringLiteral("big")));
        ASSERT_FALSE(file.isEmpty());
        ASSERT_TRUE(c.decode(file));
        const long before = pageFaults();
        ASSERT_TRUE(c.decode(file));
        EXPECT_LT(pageFaults() - before, fresh / 2) << "a fresh block: " << fresh;
    }
}

} // namespace
