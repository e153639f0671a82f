#include "ui/widgets/SysColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace SysColor {
namespace {

struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role of a system colour index.
Role roleOf(std::uint32_t index) {
    switch (index) {
    case 5:
        return {QPalette::Active, QPalette::Base}; // window background
    case 6:
        return {QPalette::Active, QPalette::Shadow}; // window frame
    case 8:
        return {QPalette::Active, QPalette::Text}; // window text
    case 13:
        return {QPalette::Active, QPalette::Highlight}; // selected item
    case 14:
        return {QPalette::Active, QPalette::HighlightedText}; // selected item text
    case 16:
        return {QPalette::Active, QPalette::Dark}; // button shadow
    case 17:
        return {QPalette::Disabled, QPalette::ButtonText}; // grey text
    case 18:
        return {QPalette::Active, QPalette::ButtonText}; // button text
    case 20:
        return {QPalette::Active, QPalette::Light}; // button highlight
    case 21:
        return {QPalette::Active, QPalette::Shadow}; // 3D dark shadow
    case 22:
        return {QPalette::Active, QPalette::Midlight}; // 3D light
    case 23:
        return {QPalette::Active, QPalette::ToolTipText}; // tip text
    case 24:
        return {QPalette::Active, QPalette::ToolTipBase}; // tip background
    case 7:
    case 9:
    case 10:
    case 11:
    case 19:
        return {QPalette::Active, QPalette::WindowText};
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
        return {QPalette::Active, QPalette::Window};
    default:
        return {QPalette::Active, QPalette::Button}; // 15 button face and others
    }
}

} // namespace

QColor ToQColor(std::uint32_t colour) {
    if (colour & 0x80000000u) {
        const Role r = roleOf(colour & 0xFFu);
        return QGuiApplication::palette().color(r.group, r.role);
    }
    return QColor(int(colour & 255), int(colour >> 8 & 255), int(colour >> 16 & 255));
}

std::uint32_t FromQColor(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

std::uint32_t Resolve(std::uint32_t colour) {
    return (colour & 0x80000000u) ? FromQColor(ToQColor(colour)) : colour;
}

} // namespace SysColor
