#pragma once

#include "core/vb/cp932.h"

#include <QStringView>

namespace vb::cp932 {

// Every character of the text has a code: nothing would become "?" when it is written.
inline bool CanEncode(QStringView text) {
    for (const QChar c : text)
        if (CharCode(c.unicode()) == kNoCode)
            return false;
    return true;
}

} // namespace vb::cp932
