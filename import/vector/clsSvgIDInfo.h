#pragma once

#include <cstdint>

// Where an element with an id lies in the document text (1-based positions): from the "<" that
// opens it up to just after its end.
class clsSvgIDInfo {
public:
    std::int32_t SIndex() const { return SIndex_; }
    void SIndex(std::int32_t value) { SIndex_ = value; }
    std::int32_t EIndex() const { return EIndex_; }
    void EIndex(std::int32_t value) { EIndex_ = value; }

private:
    std::int32_t SIndex_ = 0;
    std::int32_t EIndex_ = 0;
};
