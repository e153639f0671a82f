/*
 * Declares the FileAttributes tag and its two flags. Save packs both into one byte, with metadata
 * as bit 0x10 and network use as bit 0x01.
 */
#pragma once

#include "swf/SWFTag.h"

#include <cstdint>

// FileAttributes (69): the first tag of an SWF 8 movie.
class clsSWFTagFileAttributes : public SWFTag {
public:
    std::int32_t TagNum() const override { return 69; }
    bool blHasMetadata() const { return blHasMetadata_; }
    void blHasMetadata(bool value) { blHasMetadata_ = value; }
    bool blUseNetwork() const { return blUseNetwork_; }
    void blUseNetwork(bool value) { blUseNetwork_ = value; }
    void Save() override;

private:
    bool blHasMetadata_ = false;
    bool blUseNetwork_ = false;
};
