/*
 * Writes the four-byte FileAttributes body: one flag byte, then three zero bytes.
 */
#include "swf/clsSWFTagFileAttributes.h"

#include "swf/mdlSWFTag.h"

void clsSWFTagFileAttributes::Save() {
    mdlSWFTag::SetTagHeader(TagNum(), 4, false);
    mdlSWFTag::SetBytes(1, (blHasMetadata_ ? 0x10 : 0) | (blUseNetwork_ ? 0x01 : 0));
    mdlSWFTag::SetBytes(3, 0);
}
