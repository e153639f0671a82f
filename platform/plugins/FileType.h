#pragma once

#include <QString>

#include <cstdint>

namespace spi {

// The type of a file by its signature: 0 BMP, 1 PNG, 2 JPEG, 3 GIF, 16 LZH, 17 ZIP; -1 for any
// other file or one that cannot be read.
std::int32_t GetFileInformation(const QString& path);

} // namespace spi
