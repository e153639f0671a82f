#pragma once

#include <QString>

#include <cstdint>

// The symbol type codes (clsSymbolData::eType) and the type texts that project files store.
namespace SymbolType {

inline constexpr std::int32_t Background = 1;
inline constexpr std::int32_t FrameLabel = 2;
inline constexpr std::int32_t Bitmap = 3;
inline constexpr std::int32_t Text = 4;
inline constexpr std::int32_t Sound = 5;
inline constexpr std::int32_t Vector = 6;
inline constexpr std::int32_t Sprite = 7;
inline constexpr std::int32_t Movie = 8;
inline constexpr std::int32_t MovieEmpty = 9;
inline constexpr std::int32_t FrameAction = 10;
inline constexpr std::int32_t Button = 11;
inline constexpr std::int32_t Koma = 12;
inline constexpr std::int32_t SymbolFolder = 13;
inline constexpr std::int32_t SymbolFolderOpen = 14; // only ever answered by eTypeEx
inline constexpr std::int32_t LayerFolder = 15;
inline constexpr std::int32_t LinkSymbol = 16;

// The type text of a code ("画像", "ﾃｷｽﾄ", ...); "不明" for 14 and every code without a kind.
QString TypeTextOf(std::int32_t code);

// The code of a stored type text (exact comparison); 0 for any other text.
std::int32_t CodeOfTypeText(QStringView text);

// True for the kinds that keep their settings in a property object.
bool HasPropertyObject(std::int32_t code);

} // namespace SymbolType
