/*
 * Builds one SWF movie: it numbers definitions in a registry it may share with other builders,
 * collects tags per frame and writes the whole file. A definition's ID is its 1-based position in
 * the registry, and after InitSWF the font cache's fonts hold the first IDs. Tags reach frames
 * through AddTag, AddPlaceObj and AddPlaceObjWritten, which grow the frame list as needed; inside
 * a sprite, non-timeline tags wait in parentDefinitions_ until the sprite is added to its parent.
 * Save or CompressSWF then serialises header, fonts, frames and end tags through the mdlSWFTag
 * buffer, which Save empties afterwards.
 */
#include "swf/clsSWFAdmin.h"

#include "core/StoredPath.h"
#include "core/mdlZlib.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "swf/ActionScriptBridge.h"
#include "swf/SWFFontUser.h"
#include "swf/SWFPlaceCounted.h"
#include "swf/SWFPlacement.h"
#include "swf/SWFShapeSource.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagFileAttributes.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagSetBackgroundColor.h"
#include "swf/mdlSWFTag.h"

#include <cstring>

// A fresh registry exists before InitSWF runs, since InitSWF clears and seeds it.
clsSWFAdmin::clsSWFAdmin() : colDefineObj_(std::make_shared<SWFTagList>()) {
    InitSWF();
}

clsSWFAdmin::~clsSWFAdmin() {
    // Only a registry this builder still owns is cleared; a shared one keeps its definitions for
    // the other builders.
    if (ownsRegistry_ && colDefineObj_)
        colDefineObj_->Clear();
}

// IDs are 1-based registry positions, so an ID outside 1..Count gives nullptr rather than an
// error; IncPlaceCount relies on this.
std::shared_ptr<SWFTag> clsSWFAdmin::DefineObj(std::int32_t id) const {
    if (id < 1 || id > colDefineObj_->Count())
        return nullptr;
    return colDefineObj_->Item(id);
}

void clsSWFAdmin::colDefineObj(std::shared_ptr<SWFTagList> registry) {
    // Ownership survives only when the same registry is set again; after adopting another
    // builder's registry, this destructor leaves it alone.
    ownsRegistry_ = registry == colDefineObj_ && ownsRegistry_;
    colDefineObj_ = std::move(registry);
    // Numbering continues after the registry's last entry: with 12 entries, the next definition
    // made here gets ID 13.
    DefineID_ = colDefineObj_->Count();
}

void clsSWFAdmin::FrameCount(std::int32_t n) {
    // A movie has at least one frame: 0 or a negative count becomes 1.
    if (n <= 0)
        n = 1;
    while (frames_.Count() > n)
        frames_.Remove(frames_.Count());
    // Frames are dropped from the end or appended, and every new frame shares writtenTags_ with
    // the others of this movie.
    while (frames_.Count() < n)
        frames_.Add(std::make_shared<clsSWFrame>(writtenTags_));
    FrameCount_ = n;
}

void clsSWFAdmin::growFrames(std::int32_t frame) {
    // Only grows: adding to frame 3 of a 5-frame movie keeps 5 frames.
    if (frame > FrameCount_)
        FrameCount(frame);
}

void clsSWFAdmin::SetFrameLabel(std::int32_t frame, const QString& name, bool blAnchor) {
    // Labels for frames below 1 are ignored.
    if (frame < 1)
        return;
    growFrames(frame);
    frames_(frame)->SetLabelName(name, blAnchor);
}

void clsSWFAdmin::InitSWF() {
    // Everything from a previous build is dropped, the cached font tags included, so the next save
    // rebuilds them.
    colInitAction_.Clear();
    colDefineObj_->Clear();
    fontTags_.reset();
    endTags_.clear();
    parentDefinitions_.clear();
    frames_.Clear();
    writtenTags_ = std::make_shared<mdlSWFTag::WrittenTags>();
    FrameCount_ = 0;
    DefineID_ = 0;
    // Font k of the cache takes ID k: with three cached fonts the registry gets three placeholders
    // and the first new definition is ID 4. Each font's first-use frame is reset so that only this
    // build's uses count.
    if (FontAdmin_) {
        DefineID_ = FontAdmin_->FontCount();
        for (std::int32_t k = 1; k <= DefineID_; ++k) {
            FontAdmin_->InitAuthorFrame(k);
            colDefineObj_->Add(FontAdmin_->NewFontPlaceholder());
        }
    }
    // -1 means no background colour; framesSave writes one only for values of 0 or more.
    BackGroundColor_ = -1;
    blStreamingWarning_ = true;
}

std::shared_ptr<clsSWFTagDefineScalingGrid>
clsSWFAdmin::GetNewScalingGrid(std::int32_t id, std::int32_t Xmin, std::int32_t Xmax,
                               std::int32_t Ymin, std::int32_t Ymax) {
    // The grid carries the ID of the definition it applies to, and is neither numbered nor
    // registered here.
    auto tag = std::make_shared<clsSWFTagDefineScalingGrid>();
    tag->ID(id);
    tag->XMin(Xmin);
    tag->XMax(Xmax);
    tag->YMin(Ymin);
    tag->YMax(Ymax);
    return tag;
}

std::shared_ptr<clsSWFTagDoAction> clsSWFAdmin::GetNewDoAction(const QString& script,
                                                               bool& blSuccess) {
    // An empty script gives nullptr without touching blSuccess, so the caller's earlier value
    // stands.
    if (script.isEmpty())
        return nullptr;
    QByteArray compiled;
    blSuccess = ActionScriptBridge::CompileActionScript(compiled, script, Ver_, true);
    // A failed compile, or one that yields no bytes, gives nullptr; in the second case blSuccess
    // is still true.
    if (!blSuccess || compiled.isEmpty())
        return nullptr;
    auto tag = std::make_shared<clsSWFTagDoAction>();
    tag->bufAction(compiled);
    return tag;
}

std::shared_ptr<clsSWFTagRemoveObject> clsSWFAdmin::GetNewRemoveObject(std::int32_t depth,
                                                                       std::int32_t count) {
    // Not a definition: it gets no ID and stays out of the registry.
    auto tag = std::make_shared<clsSWFTagRemoveObject>();
    tag->Depth(depth);
    tag->RemoveCnt(count);
    tag->Ver(2);
    return tag;
}

std::shared_ptr<clsSWFTagImport> clsSWFAdmin::GetNewImport(const QString& url,
                                                           const QString& name) {
    auto tag = std::make_shared<clsSWFTagImport>();
    tag->URL(url);
    // The imported symbol takes the next ID, and the tag is registered at that same position.
    ++DefineID_;
    tag->AddSymbol(DefineID_, name);
    colDefineObj_->Add(tag);
    return tag;
}

std::shared_ptr<clsSWFTagDefineShape> clsSWFAdmin::GetNewShape(std::int32_t version,
                                                               const SWFShapeSource* subShape) {
    auto tag = std::make_shared<clsSWFTagDefineShape>();
    // Numbering before registering keeps ID and registry position equal while DefineID_ matches
    // the registry's count.
    tag->ID(++DefineID_);
    if (!subShape) {
        tag->Ver(version);
        tag->blUsesNonScalingStrokes(false);
        tag->blUsesScalingStrokes(true);
    } else {
        // The sub-shape's version is copied only for movies above SWF 7; otherwise the tag keeps
        // the version it was created with.
        if (mdlSWFTag::CurrentSWFVersion > 7)
            tag->Ver(subShape->Ver());
        tag->blUsesNonScalingStrokes(subShape->blUsesNonScalingStrokes());
        tag->blUsesScalingStrokes(subShape->blUsesScalingStrokes());
        // On this path styles and records come from the sub-shape and `version` is not used.
        tag->colFillStyles(subShape->colFillStyles());
        tag->colLineStyles(subShape->colLineStyles());
        tag->ShapeRecords(subShape->inSWFTShapeRecords());
    }
    colDefineObj_->Add(tag);
    return tag;
}

std::shared_ptr<clsSWFTagDefineShape> clsSWFAdmin::GetNewMorphShape(const SWFShapeSource& start,
                                                                    const SWFShapeSource& end) {
    auto tag = std::make_shared<clsSWFTagDefineShape>();
    tag->ID(++DefineID_);
    // -2 only when the start shape's version is at least 4 and the movie is SWF 8 or later;
    // otherwise -1.
    tag->Ver(start.Ver() < 4 || mdlSWFTag::CurrentSWFVersion < 8 ? -1 : -2);
    tag->blUsesNonScalingStrokes(start.blUsesNonScalingStrokes());
    tag->blUsesScalingStrokes(start.blUsesScalingStrokes());
    // The start shape fills the first set of styles and records and the end shape the second; the
    // end shape's version and stroke flags are not consulted.
    tag->colFillStyles(start.colFillStyles());
    tag->colLineStyles(start.colLineStyles());
    tag->ShapeRecords(start.inSWFTShapeRecords());
    tag->colFillStyles2(end.colFillStyles());
    tag->colLineStyles2(end.colLineStyles());
    tag->ShapeRecords2(end.inSWFTShapeRecords());
    colDefineObj_->Add(tag);
    return tag;
}

namespace {

// The tags a sprite's body may hold besides its End: ShowFrame, PlaceObject, RemoveObject,
// DoAction, StartSound, SoundStreamHead, SoundStreamBlock, PlaceObject2, RemoveObject2,
// FrameLabel, SoundStreamHead2, VideoFrame (the pictures of a stream the sprite shows),
// PlaceObject3, StartSound2.
bool timelineTag(std::int32_t code) {
    switch (code) {
    case 1:
    case 4:
    case 5:
    case 12:
    case 15:
    case 18:
    case 19:
    case 26:
    case 28:
    case 43:
    case 45:
    case 61:
    case 70:
    case 89:
        return true;
    // Every other code counts as a definition and, inside a sprite, is held back for the parent.
    default:
        return false;
    }
}

} // namespace

bool clsSWFAdmin::AddTag(std::int32_t frame, std::shared_ptr<SWFTag> tag, bool blDefine) {
    // Frames are 1-based: frame 0 or a null tag is rejected with false and nothing is added.
    if (frame < 1 || !tag)
        return false;
    const std::int32_t code = tag->TagNum();
    // Adding a sprite first hoists the definitions its own builder held back into this frame as
    // definitions, so they come before the sprite that uses them. When this builder is itself
    // inside a sprite, the recursive AddTag holds them again, passing them up to a top-level
    // builder.
    if (code == 39) {
        const auto* sprite = dynamic_cast<const clsSWFTagDefineSprite*>(tag.get());
        if (sprite && sprite->inSWF()) {
            // Moved out and cleared first, so the sprite's builder keeps none of them and they
            // cannot be hoisted twice.
            auto held = std::move(sprite->inSWF()->parentDefinitions_);
            sprite->inSWF()->parentDefinitions_.clear();
            for (auto& definition : held)
                AddTag(frame, std::move(definition), true);
        }
    }
    // Inside a sprite only timeline tags stay here; anything else is kept for the parent and
    // reported as added.
    if (inSprite_ && !timelineTag(code)) {
        parentDefinitions_.push_back(std::move(tag));
        return true;
    }
    growFrames(frame);
    // For the three text tag codes checked below, a definition that uses font k records this frame
    // as the font's first use unless an earlier one is known; framesSave places the font's
    // definition by it.
    if (blDefine) {
        if (code == 11 || code == 33 || code == 37) {
            const auto* text = dynamic_cast<const SWFFontUser*>(tag.get());
            if (text && FontAdmin_) {
                const std::int32_t k = text->FontID();
                // Font IDs outside the cache's range are not recorded.
                if (k >= 1 && k <= FontAdmin_->FontCount())
                    FontAdmin_->AuthorFrame(k, frame);
            }
        }
    }
    frames_(frame)->AddTag(std::move(tag), blDefine);
    return true;
}

void clsSWFAdmin::AddColInitAction(std::int32_t frame) {
    // With nothing pending, nothing is added and no frame is grown.
    if (colInitAction_.IsEmpty())
        return;
    // For a frame below 1 the pending init actions are dropped, since the list is cleared either
    // way.
    if (frame >= 1) {
        growFrames(frame);
        frames_(frame)->AddColInitAction(colInitAction_);
    }
    colInitAction_.Clear();
}

void clsSWFAdmin::AddInitAction(std::shared_ptr<clsSWFTagDoAction> action, std::int32_t orderNum) {
    // A null action is ignored; otherwise it waits in colInitAction_ until AddColInitAction hands
    // the list to a frame.
    if (!action)
        return;
    action->OrderNum(orderNum);
    colInitAction_.Add(std::move(action));
}

void clsSWFAdmin::IncPlaceCount(std::int32_t firstID, std::int32_t count) {
    // ID 0 means the placement places no definition.
    if (firstID == 0)
        return;
    // Counts one use for each ID from firstID to firstID + count - 1, e.g. 5 and 6 for firstID 5
    // and count 2; IDs missing from the registry or not place-counted are skipped.
    for (std::int32_t id = firstID; id < firstID + count; ++id) {
        auto* counted = dynamic_cast<SWFPlaceCounted*>(DefineObj(id).get());
        if (counted)
            counted->PlaceCnt(counted->PlaceCnt() + 1);
    }
}

bool clsSWFAdmin::AddPlaceObj(std::int32_t frame, std::shared_ptr<SWFTag> placeObject) {
    if (frame < 1 || !placeObject)
        return false;
    growFrames(frame);
    // A tag that is not a placement is still added, but no use is counted.
    const auto* placement = dynamic_cast<const SWFPlacement*>(placeObject.get());
    frames_(frame)->AddTag(placeObject, false);
    if (placement)
        IncPlaceCount(placement->PlaceID(), placement->PlaceCnt());
    return true;
}

bool clsSWFAdmin::AddPlaceObjWritten(std::int32_t frame, clsSWFTagPlaceObject& placeObject) {
    if (frame < 1)
        return false;
    growFrames(frame);
    // A tween's in-betweens go to one frame after another, each frame met once per layer: what
    // the next two frames will need is fetched while this one is written.
    if (frame + 2 <= FrameCount_)
        frames_(frame + 2)->PrefetchFields();
    if (frame + 1 <= FrameCount_)
        frames_(frame + 1)->PrefetchControlEnd();
    frames_(frame)->AddWrittenControl(placeObject);
    IncPlaceCount(placeObject.PlaceID(), placeObject.PlaceCnt());
    return true;
}

void clsSWFAdmin::AddTagEnd(std::shared_ptr<SWFTag> tag) {
    // End tags are written after the last frame, in the order added.
    endTags_.push_back(std::move(tag));
}

void clsSWFAdmin::SetDimension(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin,
                               std::int32_t Ymax, std::int32_t margin) {
    // The margin widens every side: 0..100 with a margin of 10 becomes -10..110.
    Xmin_ = Xmin - margin;
    Xmax_ = Xmax + margin;
    Ymin_ = Ymin - margin;
    Ymax_ = Ymax + margin;
}

void clsSWFAdmin::FramesSave() {
    framesSave({});
}

void clsSWFAdmin::framesSave(const std::function<void()>& afterFrame) {
    // Runs after every frame; CompressSWF uses it to hand full buffers to the deflater.
    const auto saveFrame = [&](std::int32_t frame) {
        frames_(frame)->Save();
        if (afterFrame)
            afterFrame();
    };
    // The background colour goes first, before any font or frame.
    if (BackGroundColor_ >= 0) {
        clsSWFTagSetBackgroundColor background;
        background.Color(BackGroundColor_);
        background.Save();
    }
    // Font tags are built once and reused by later saves until InitSWF resets them.
    if (!fontTags_) {
        fontTags_.emplace();
        const std::int32_t fonts = FontAdmin_ ? FontAdmin_->FontCount() : 0;
        for (std::int32_t k = 1; k <= fonts; ++k) {
            const std::int32_t first = FontAdmin_->AuthorFrame(k);
            // A font that no definition of this movie uses is not written.
            if (first == 0)
                continue;
            // The cache names a font "<face>_<style>".
            const QString name = FontAdmin_->FontName(k);
            // Split at the last underscore, so a face containing underscores stays whole:
            // "My_Face_BoIt" gives face "My_Face", italic and bold.
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            const QString face = cut < 0 ? name : name.left(cut);
            const QString style = cut < 0 ? QString() : name.mid(cut + 1);
            auto tag = FontAdmin_->NewDefineFont2(k, face, style.contains(QLatin1String("It")),
                                                  style.contains(QLatin1String("Bo")));
            (*fontTags_)[first == 1 ? 0 : 1].push_back(std::move(tag));
        }
    }
    // With no frames only the background, if any, is written; the font tags are built but not
    // saved.
    if (FrameCount_ == 0)
        return;
    for (const auto& tag : (*fontTags_)[0])
        tag->Save();
    saveFrame(1);
    for (const auto& tag : (*fontTags_)[1])
        tag->Save();
    for (std::int32_t frame = 2; frame <= FrameCount_; ++frame)
        saveFrame(frame);
    for (const auto& tag : endTags_)
        tag->Save();
}

namespace {

// The body after the 8-byte file header: rectangle, rate, frame count and FileAttributes.
void saveBodyHead(std::int32_t version, const RECT& stage, float rate, std::int32_t frames) {
    mdlSWFTag::SetRect(stage.left, stage.right, stage.top, stage.bottom);
    // The frame rate is 8.8 fixed point: 12 fps gives 3072.
    mdlSWFTag::SetBytes(2, vb::CLng(static_cast<double>(rate) * 256.0));
    mdlSWFTag::SetBytes(2, frames);
    // FileAttributes is written only for SWF 8 and later.
    if (version >= 8)
        clsSWFTagFileAttributes().Save();
}

} // namespace

QByteArray clsSWFAdmin::CompressSWF() {
    // Pieces of about this many bytes go to the deflating thread.
    constexpr std::int32_t kPiece = 1 << 20;
    // The first 8 bytes: "CWS", the version and a zero length, patched once the body's size is
    // known.
    mdlZlib::DeflateStream stream(QByteArray("CWS") + static_cast<char>(Ver_) +
                                  QByteArray(4, '\0'));
    const auto handOver = [&](std::int32_t atLeast) {
        const std::int32_t n = mdlSWFTag::BytePos;
        // A buffer below atLeast stays to grow further, and an empty buffer is never handed over.
        if (n < atLeast || n == 0)
            return;
        stream.Add(mdlSWFTag::SWFBuffer.left(n));
        // The buffer is reused from its start, zero again as the writers expect.
        std::memset(mdlSWFTag::SWFBuffer.data(), 0, static_cast<size_t>(n) + 1);
        mdlSWFTag::BytePos = 0;
    };
    mdlSWFTag::InitSWFBuffer();
    saveBodyHead(Ver_, RECT{Xmin_, Ymin_, Xmax_, Ymax_}, FrameRate_, FrameCount_);
    // After each frame a buffer of 1 MiB or more goes to the stream, so the whole body is never
    // held at once.
    framesSave([&] { handOver(kPiece); });
    mdlSWFTag::SetEndTag();
    // atLeast 1 flushes whatever remains, the end tag included.
    handOver(1);
    // The recorded length is the uncompressed size: 8 header bytes plus every body byte fed in.
    const std::int64_t length = 8 + stream.TotalIn();
    QByteArray file;
    const std::int32_t rc = stream.Finish(file);
    // A zlib failure or a length beyond 32 bits throws; Save then empties the buffer and rethrows.
    if (rc != 0 || length > INT32_MAX)
        throw vb::VbError(mdlSWFTag::kError, QStringLiteral("CompressSWF"),
                          QStringLiteral("zlib error %1").arg(rc));
    // Little-endian into bytes 4..7: a length of 300 gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>(length >> (8 * i) & 0xFF);
    return file;
}

void clsSWFAdmin::Save(const QString& path, WholeFile::Sync sync) {
    // Players inflate a CWS file only from SWF 6.
    if (blCompress_ && Ver_ < 6)
        prompt::MsgBox(QStringLiteral("SWF%1では、SWF圧縮できません").arg(Ver_),
                       prompt::Buttons::OKOnly, prompt::Icon::Information);
    // Below SWF 6 the message above is shown and the uncompressed path runs instead.
    if (blCompress_ && Ver_ >= 6) {
        QByteArray file;
        try {
            file = CompressSWF();
        } catch (...) {
            // On failure the global buffer is emptied before rethrowing, so no partial output
            // stays behind.
            mdlSWFTag::SWFBuffer = QByteArray();
            mdlSWFTag::BytePos = 0;
            mdlSWFTag::BitPos = 7;
            throw;
        }
        // The compressed file replaces the buffer, with BytePos at its end, as the write below
        // expects.
        mdlSWFTag::SWFBuffer = std::move(file);
        mdlSWFTag::BytePos = static_cast<std::int32_t>(mdlSWFTag::SWFBuffer.size());
        mdlSWFTag::BitPos = 7;
    } else {
        mdlSWFTag::InitSWFBuffer();
        mdlSWFTag::SetByteArray("FWS");
        mdlSWFTag::SetBytes(1, Ver_);
        // The length's position is remembered and zero written there, to be patched once the whole
        // file is in the buffer.
        const std::int32_t lengthAt = mdlSWFTag::BytePos;
        mdlSWFTag::SetBytes(4, 0);
        saveBodyHead(Ver_, RECT{Xmin_, Ymin_, Xmax_, Ymax_}, FrameRate_, FrameCount_);
        FramesSave();
        mdlSWFTag::SetEndTag();

        const std::int32_t length = mdlSWFTag::BytePos;
        // The buffer is cut to what was written, the length goes to its place, and BytePos returns
        // to the end.
        mdlSWFTag::SWFBuffer.truncate(length);
        mdlSWFTag::BytePos = lengthAt;
        mdlSWFTag::SetBytes(4, length);
        mdlSWFTag::BytePos = length;
    }

    // The file is replaced only once every byte is written; a failure reaches the caller with
    // its reason (a full disk, a missing folder, no permission) and the file's name.
    const QString native = StoredPath::ToNative(path);
    // Empties the shared buffer on every exit from here, whether Write returns or either throw
    // happens.
    struct EmptyBuffer {
        ~EmptyBuffer() {
            mdlSWFTag::SWFBuffer = QByteArray();
            mdlSWFTag::BytePos = 0;
            mdlSWFTag::BitPos = 7;
        }
    } emptyBuffer;
    // A path with no native form fails with a path/file access error that names the path.
    if (native.isEmpty())
        throw vb::VbError(vb::err::PathFileAccess, QStringLiteral("Save"),
                          vb::standardDescription(vb::err::PathFileAccess) + QStringLiteral("\n") +
                              path);
    WholeFile::Write(native, mdlSWFTag::SWFBuffer, QStringLiteral("Save"), sync);
}
