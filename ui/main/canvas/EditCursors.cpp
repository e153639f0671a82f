/*
 * Supplies the canvas's cursors. CursorShapeOf maps a cursor number to a standard Qt shape.
 * EditCursor builds one of the four edit-handle cursors from a bitmap resource and its mask, with
 * the hot spot from its table, and falls back to the arrow for any number not in the table. The
 * resources are registered at the start of every EditCursor call, before anything is loaded.
 */
#include "ui/main/canvas/EditCursors.h"

#include <QBitmap>
#include <QString>

static void initCursorResources() {
    // The resources live in a static library: nothing else would pull them into the program.
    Q_INIT_RESOURCE(cursors);
}

Qt::CursorShape CursorShapeOf(std::int32_t number) {
    switch (number) {
    case 5:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QCursor EditCursor(std::int32_t resource) {
    struct HotSpot {
        std::int32_t resource;
        int x;
        int y;
    };
    static constexpr HotSpot hotSpots[] = {
        {CursorRotate, 5, 13},
        {CursorControlPoint, 15, 15},
        {CursorPathPoint, 0, 0},
        {CursorAddPathPoint, 2, 3},
    };
    initCursorResources();
    for (const HotSpot& spot : hotSpots) {
        if (spot.resource != resource)
            continue;
        // The resource number forms both names; for CursorRotate these are ":/cursor/101" and
        // ":/cursor/101_mask".
        const QString name = QStringLiteral(":/cursor/%1").arg(resource);
        return QCursor(QBitmap(name), QBitmap(name + QStringLiteral("_mask")), spot.x, spot.y);
    }
    return QCursor(Qt::ArrowCursor);
}
