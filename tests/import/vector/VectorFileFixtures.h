#pragma once

#include "VectorDump.h"
#include "import/vector/clsVectorData.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

// The vector files of tests/fixtures/vector and the check of a reader's sub-shapes against
// their readable forms.
namespace vectorfile {

inline QString Fixture(const char* name) {
    return QStringLiteral(QUILLO_FIXTURES_DIR "/vector/") + QString::fromLatin1(name);
}

inline QByteArray FixtureBytes(const char* name) {
    QFile file(Fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// One sub-shape: its version and the texts of vectordump.
struct ShapeText {
    std::int32_t ver;
    const char* records;
    const char* fills;
    const char* lines;
};

inline void ExpectShapes(const clsVectorData& image, std::initializer_list<ShapeText> expected) {
    ASSERT_EQ(image.colShapeData()->Count(), static_cast<std::int32_t>(expected.size()));
    std::int32_t i = 1;
    for (const auto& e : expected) {
        const auto& shape = *image.ShapeDataTbl(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(shape.Ver(), e.ver);
        EXPECT_EQ(vectordump::Records(*shape.inSWFTShapeRecords()), QString::fromUtf8(e.records));
        EXPECT_EQ(vectordump::Fills(shape), QString::fromUtf8(e.fills));
        EXPECT_EQ(vectordump::Lines(shape), QString::fromUtf8(e.lines));
        ++i;
    }
}

} // namespace vectorfile
