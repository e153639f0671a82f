#include "ui/widgets/ComboUtil.h"

#include <QComboBox>

#include <algorithm>

namespace mdlMain {

void SelectComboItemData(QComboBox* combo, std::int32_t value) {
    for (int i = 0; i < combo->count(); ++i) {
        const std::int32_t data = combo->itemData(i).toInt();
        if (data == value) {
            combo->setCurrentIndex(i);
            return;
        }
        if (data > value)
            return;
    }
}

void SetComboDropDownCount(QComboBox* combo, std::int32_t count) {
    combo->setMaxVisibleItems(std::max<std::int32_t>(count, 1));
}

void GetComctlVersion(std::int32_t& major, std::int32_t& minor) {
    major = 6;
    minor = 0;
}

} // namespace mdlMain
