#pragma once

#include <cstdint>

class QComboBox;

// Combo box helpers of the main module.
namespace mdlMain {

// Selects the first entry whose item data (Qt::UserRole, a whole number) equals `value`. The
// entries are in ascending item-data order, so the walk stops at the first greater one; without
// a match the selection stays.
void SelectComboItemData(QComboBox* combo, std::int32_t value);

// Makes the drop-down list show `count` entries at a time.
void SetComboDropDownCount(QComboBox* combo, std::int32_t count);

// Keeps the drop-down list of `combo` on its screen and at most half the screen's width (never
// narrower than the combo): entries longer than that show shortened in their middle.
void KeepDropDownOnScreen(QComboBox* combo);

// The version of the common controls the widget toolkit may rely on: Qt provides everything of
// version 6.0 (balloon tips, themed controls).
void GetComctlVersion(std::int32_t& major, std::int32_t& minor);

} // namespace mdlMain
