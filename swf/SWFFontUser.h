#pragma once

#include <cstdint>

// A text definition (DefineText, DefineText2, DefineEditText): the font it uses, by its
// position in the font cache, which is also the font's character ID.
class SWFFontUser {
public:
    virtual ~SWFFontUser() = default;
    virtual std::int32_t FontID() const = 0;
};
