#pragma once

#include <QString>

#include <cstdint>

// The texts of the About box.
namespace frmVersionInfo {

// "Flashプラグイン：" and the player's major version in the high 16 bits, as a shortest decimal
// (9 × 65536 + 32768 reads 9.5).
QString FlashVersionText(std::int32_t flashVersion);

// One library line: the name field (13 characters) as given, the version left-aligned in 9
// characters (padded with blanks or cut), then the credit.
QString DllVersionLine(const QString& nameField, const QString& version, const QString& credit);

// A version resource's text with blanks removed and commas turned into points ("1, 2, 0, 3" reads
// 1.2.0.3).
QString FileVersionText(const QString& resourceVersion);

} // namespace frmVersionInfo
