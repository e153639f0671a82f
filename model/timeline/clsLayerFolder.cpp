/*
 * Copies a layer folder's record and moves it to and from a CSV row. Load and Save must keep one
 * cell order, so changing either means changing the other. FolderDepth is neither copied nor
 * saved, so a copy keeps its default.
 */
#include "model/timeline/clsLayerFolder.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"

std::shared_ptr<clsLayerFolder> clsLayerFolder::Copy() const {
    auto copy = std::make_shared<clsLayerFolder>();
    copy->folderName_ = folderName_;
    copy->layerCount_ = layerCount_;
    copy->expand_ = expand_;
    copy->comment_ = comment_;
    return copy;
}

void clsLayerFolder::Load(clsCSV& inCSV) {
    folderName_ = inCSV.Value();
    inCSV.Right();
    layerCount_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    expand_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    comment_ = inCSV.Value();
}

void clsLayerFolder::Save(clsCSV& inCSV) const {
    inCSV.Value(folderName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(layerCount_));
    inCSV.Right();
    inCSV.Value(vb::CStr(expand_));
    inCSV.Right();
    inCSV.Value(comment_);
}
