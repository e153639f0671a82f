#pragma once

#include "core/WholeFile.h"
#include "swf/FitTextLetter.h"
#include "swf/SWFButtonSource.h"
#include "swf/SWFFontCache.h"
#include "swf/SWFSpriteSource.h"
#include "swf/SWFTag.h"
#include "swf/SoundFormat.h"
#include "swf/SoundStreamCutter.h"
#include "swf/StreamedAudio.h"
#include "swf/TweenPath.h"
#include "swf/clsSWFTagDefineButton.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagRemoveObject.h"
#include "swf/clsSWFTagSoundStreamBlock.h"
#include "swf/clsSWFTagSoundStreamHead.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFrame.h"

#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class clsPropertyBmp;
class clsPropertyMovie;
class clsPropertyMovieEmp;
class clsSWFTagDefineBitsJPEG;
class clsSWFTagDefineBitsLossless;
class clsSWFTagDefineVideoStream;
class clsSymbolData;

// Builds one SWF movie: header values, the numbered definitions (character ID n is the n-th item
// of colDefineObj; a sprite's child builder shares its parent's registry), the frames and the
// init actions waiting for a frame; Save writes the whole file.
class SWFShapeSource;
class clsLayerObjElement;
class clsSWFTagDefineShape;
class clsFontAdmin;
class clsFontObject;
class clsPropertyText;
class clsSWFTagCSMTextSettings;
class clsSWFTagDefineEditText;
class clsSWFTagDefineFont;
class clsSWFTagDefineText;
class clsSWFTShapeRecords;
class clsSWFTagPlaceObject;

// What the tween writer needs of the tweened symbol: its type (6 vector, 8 FLV movie, 12
// frame-by-frame, others placed as they are) and whether a vector morphs into another shape.
struct SWFTweenSymbol {
    std::int32_t eTypeEx = 0;
    bool blMorph = false;
};

class clsSWFAdmin {
public:
    clsSWFAdmin();
    // A builder that made its registry empties it: sprites in the registry own child builders
    // that share it, and the cycle would otherwise keep them all alive.
    ~clsSWFAdmin();
    clsSWFAdmin(const clsSWFAdmin&) = delete;
    clsSWFAdmin& operator=(const clsSWFAdmin&) = delete;

    // The version byte of the file header.
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    // RGB, red in the low byte; -1 writes no SetBackgroundColor.
    std::int32_t BackGroundColor() const { return BackGroundColor_; }
    void BackGroundColor(std::int32_t value) { BackGroundColor_ = value; }
    float FrameRate() const { return FrameRate_; }
    void FrameRate(float value) { FrameRate_ = value; }
    // Write a CWS file (from SWF 5).
    bool blCompress() const { return blCompress_; }
    void blCompress(bool value) { blCompress_ = value; }
    // The font cache whose used fonts become DefineFont2 tags; call InitSWF after setting it.
    const std::shared_ptr<SWFFontCache>& FontAdmin() const { return FontAdmin_; }
    void FontAdmin(std::shared_ptr<SWFFontCache> value) { FontAdmin_ = std::move(value); }

    // The definition with that ID; none for an ID outside the registry.
    std::shared_ptr<SWFTag> DefineObj(std::int32_t id) const;
    const std::shared_ptr<SWFTagList>& colDefineObj() const { return colDefineObj_; }
    // Shares `registry`; DefineID becomes its item count.
    void colDefineObj(std::shared_ptr<SWFTagList> registry);

    std::int32_t FrameCount() const { return FrameCount_; }
    // n <= 0 gives 1 frame; new frames are empty, shrinking drops the last ones.
    void FrameCount(std::int32_t n);

    vb::List<std::shared_ptr<clsSWFTagDoAction>>& colInitAction() { return colInitAction_; }
    void colInitAction(vb::List<std::shared_ptr<clsSWFTagDoAction>> value) {
        colInitAction_ = std::move(value);
    }

    // The last character ID handed out.
    std::int32_t DefineID() const { return DefineID_; }
    void DefineID(std::int32_t value) { DefineID_ = value; }

    // The one-time warning about overlapping streaming sounds may still be shown.
    bool blStreamingWarning() const { return blStreamingWarning_; }
    void blStreamingWarning(bool value) { blStreamingWarning_ = value; }

    // A frame below 1 is ignored; the frame count grows to the frame.
    void SetFrameLabel(std::int32_t frame, const QString& name, bool blAnchor);
    // Starts a new movie in this object: clears the lists and frames, reserves IDs 1..N for the
    // N fonts of the font cache. Never called on a child builder (it clears the shared registry).
    void InitSWF();

    // Factories. Numbered ones take the next ID and register the tag in colDefineObj.
    std::shared_ptr<clsSWFTagDefineScalingGrid>
    GetNewScalingGrid(std::int32_t id, std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin,
                      std::int32_t Ymax);
    // Compiles `script` for Ver (UTF-8 source); none for an empty script (blSuccess untouched),
    // a failed compile (blSuccess false) or one that yields no actions.
    std::shared_ptr<clsSWFTagDoAction> GetNewDoAction(const QString& script, bool& blSuccess);
    std::shared_ptr<clsSWFTagRemoveObject> GetNewRemoveObject(std::int32_t depth,
                                                              std::int32_t count);
    // Numbered: the imported symbol gets the new ID.
    std::shared_ptr<clsSWFTagImport> GetNewImport(const QString& url, const QString& name);

    // Shapes. Numbered. Without a sub-shape: an empty shape of `version` with scaling strokes;
    // with one (its objects shared, not copied): its version from SWF 8, else version 3.
    std::shared_ptr<clsSWFTagDefineShape> GetNewShape(std::int32_t version,
                                                      const SWFShapeSource* subShape);
    // Numbered. DefineMorphShape2 from SWF 8 when the start needs shape version 4, else
    // DefineMorphShape.
    std::shared_ptr<clsSWFTagDefineShape> GetNewMorphShape(const SWFShapeSource& start,
                                                           const SWFShapeSource& end);

    // Bitmaps. A bitmap symbol is defined as its bitmap tag and then the rectangle shape that
    // shows it; placements name the shape. Numbered: the tag gets the next ID.
    // Lossless data of 8, 16 or 32 bits per pixel (clsSWFTagDefineBitsLossless::SetBitmap).
    std::shared_ptr<clsSWFTagDefineBitsLossless> GetNewBitmap(const QByteArray& data,
                                                              std::int32_t bitCount,
                                                              std::int32_t width,
                                                              std::int32_t height);
    // The JPEG stream of the property, with its alpha plane when it has one.
    std::shared_ptr<clsSWFTagDefineBitsJPEG> GetNewJpeg(const clsPropertyBmp& bitmap);
    // Numbered: a DefineShape of a width x height pixel rectangle filled with the bitmap
    // (clipped), its upper left corner at the origin; not added to a frame.
    std::shared_ptr<clsSWFTagDefineShape>
    GetNewBitmapShape(std::int32_t bitmapID, std::int32_t width, std::int32_t height);

    // Video streams. Numbered. A movie symbol's stream takes the frame count, codec, size and
    // smoothing of its property; an empty video's stream has no frames, codec 0 and no
    // smoothing.
    std::shared_ptr<clsSWFTagDefineVideoStream> GetNewVideoStream(const clsPropertyMovie& movie);
    std::shared_ptr<clsSWFTagDefineVideoStream>
    GetNewVideoStreamEmp(const clsPropertyMovieEmp& movie);

    // Sound tags. The property overloads take any sound property object (SoundFormat::Of).
    // Numbered: the DefineSound gets the next ID. Its data is read from the file again.
    std::shared_ptr<clsSWFTagDefineSound> GetNewSound(const SoundFormat& sound,
                                                      const QString& path);
    template <class SoundProperty>
    std::shared_ptr<clsSWFTagDefineSound> GetNewSound(const SoundProperty& p, const QString& path) {
        return GetNewSound(SoundFormat::Of(p), path);
    }
    // Levels: 32768 = full; points and lengths: 44.1 kHz samples; out point < 0: none.
    std::shared_ptr<clsSWFTagStartSound>
    GetNewStartSound(std::int32_t soundID, bool blPlay, std::int32_t loops, std::int32_t volumeL,
                     std::int32_t volumeR, std::int64_t inPoint, std::int64_t outPoint,
                     std::int64_t fadeIn, std::int64_t fadeOut);
    std::shared_ptr<clsSWFTagSoundStreamHead> GetNewSoundStreamHead(const SoundFormat& sound);
    template <class SoundProperty>
    std::shared_ptr<clsSWFTagSoundStreamHead> GetNewSoundStreamHead(const SoundProperty& p) {
        return GetNewSoundStreamHead(SoundFormat::Of(p));
    }
    // A block of `count` bytes of `data` from `start`; a range outside the data raises error 9.
    std::shared_ptr<clsSWFTagSoundStreamBlock>
    GetNewSoundStreamBlock(const QByteArray& data, std::int64_t start, std::int32_t count,
                           std::int32_t samples, std::int32_t seek, std::int32_t format);
    // Puts the block into the frame (growing the frame count); false, after the one-time
    // overlap warning, when the frame had a block.
    bool AddTagSoundBlock(std::int32_t frame, std::shared_ptr<clsSWFTagSoundStreamBlock> block);
    // Streams an MP3 or PCM sound file from `playFrame` (an existing frame) to `stopFrame` (-1:
    // the last frame), starting `startSample` samples in: a SoundStreamHead in the play frame and
    // one block per frame. Other formats get the head only.
    void AddTagStreaming(std::int32_t playFrame, std::int32_t stopFrame, std::int64_t startSample,
                         const SoundFormat& sound, const QString& path);
    // The same for a sound symbol: its file and the format of its sound property. A symbol
    // without a sound property streams nothing.
    void AddTagStreaming(std::int32_t playFrame, std::int32_t stopFrame, std::int64_t startSample,
                         const clsSymbolData& symbol);
    // A block of the audio blocks `first` to `last` of a movie's audio; `count` must be their
    // total length (else error 9).
    std::shared_ptr<clsSWFTagSoundStreamBlock>
    GetNewSoundStreamBlock2(const StreamedAudio& audio, std::int32_t first, std::int32_t last,
                            std::int32_t count, std::int32_t samples, std::int32_t seek,
                            std::int32_t format);
    // Streams the audio of a movie from `playFrame` to `stopFrame` (-1: the last frame) like
    // AddTagStreaming, from the block playing at the movie's start time. Audio other than MP3
    // gets the head only.
    void AddTagStreaming2(std::int32_t playFrame, std::int32_t stopFrame,
                          const StreamedAudio& audio);
    // The same for a loaded movie (any object StreamedAudio::Of takes), from `movieTime` (ms).
    template <class Movie>
    void AddTagStreaming2(std::int32_t playFrame, std::int32_t stopFrame, std::int32_t movieTime,
                          const Movie& movie) {
        AddTagStreaming2(playFrame, stopFrame, StreamedAudio::Of(movie, movieTime));
    }

    // Texts. Their font must be in the builder's font cache (a clsFontAdmin) when the movie is
    // started: a font added later would take the ID of another definition, so the numbered
    // factories raise an error for it instead.
    // Numbered: a font definition of `version` (1 DefineFont, 2 DefineFont2) for the text's face
    // and style with the given glyphs, leading 0 and character spacing 16.
    std::shared_ptr<clsSWFTagDefineFont> GetNewFont(std::int32_t version,
                                                    const clsPropertyText& text,
                                                    std::shared_ptr<clsFontObject> font);
    // Numbered: the static text of `version` (1 DefineText, 2 DefineText2), sizes in twips.
    std::shared_ptr<clsSWFTagDefineText> GetNewText(std::int32_t version,
                                                    const clsPropertyText& text);
    // Not numbered: the anti-aliasing settings of the text with ID `textID`.
    std::shared_ptr<clsSWFTagCSMTextSettings> GetNewCSMTextSettings(std::int32_t textID,
                                                                    const clsPropertyText& text);
    // Numbered: the text field of a dynamic text.
    std::shared_ptr<clsSWFTagDefineEditText> GetNewEditText(const clsPropertyText& text);

    // Texts along a path. The path of a vector's first sub-shape: its moves set the start (a later
    // one replaces it, the points already taken stay), its edges add points; twips become whole
    // pixels (truncated) times the scale of their axis.
    static FitPath MkFitPath(const clsSWFTShapeRecords& records, float scaleX, float scaleY);
    // Lays the letters of a static text along `path` (its last point is the end of the path):
    // defines a measuring text (never written), then one DefineText2 per distinct character in
    // `frame` (with its CSMTextSettings from SWF 8), and gives the letters in text order. More
    // than 512 distinct characters, or a path without points, raise error 5.
    std::vector<FitTextLetter> GetNewFitLetters(std::int32_t frame, const clsPropertyText& text,
                                                const FitPath& path);
    // Writes a text fitted to its FitShapeSymbol as a sprite: the letters of GetNewFitLetters
    // along the path of the vector's first sub-shape (scaled by FitShapeScaleX, FitShapeScaleY),
    // one layer per letter in text order, each showing its character's text at the letter's
    // centre and angle; the sprite has the vector's size and becomes the text's inSprite. The
    // sprite is defined (numbered after the letters' texts) and returned; the caller adds it to
    // the frame. `version` is not used: every letter is a DefineText2. A fit shape that is not a
    // vector with a first sub-shape raises error 5.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewFitText(std::int32_t frame, std::int32_t version,
                                                         clsPropertyText& text);
    // Sprites. Numbered after everything the sprite's own timeline defines (through `definer`,
    // normally this builder): the child builder shares the registry, gets the sprite's size as
    // its stage, the current SWF version and this frame rate, and its frame count from the last
    // visible key frame of its visible layers. The sprite's init actions join this builder's
    // colInitAction as DoInitActions of the new sprite.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSprite(const SWFSpriteSource& sprite,
                                                        clsSWFAdmin& definer);
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSprite(const clsPropertySprite& p,
                                                        clsSWFAdmin& definer) {
        return GetNewSprite(SWFSpriteSource::Of(p), definer);
    }
    // The same for the one-frame edit movie: the child holds what the sprite shows at its first
    // frame, and init actions are not collected.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSpriteEdit(const SWFSpriteSource& sprite,
                                                            clsSWFAdmin& definer);
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSpriteEdit(const clsPropertySprite& p,
                                                            clsSWFAdmin& definer) {
        return GetNewSpriteEdit(SWFSpriteSource::Of(p), definer);
    }

    // Buttons. Numbered. The down and over states without a character of their own take the up
    // state's transform; every record is written at `depth`.
    std::shared_ptr<clsSWFTagDefineButton> GetNewButton(const SWFButtonSource& button,
                                                        std::int32_t depth);
    std::shared_ptr<clsSWFTagDefineButton> GetNewButton(const clsPropertyButton& p,
                                                        std::int32_t depth) {
        return GetNewButton(SWFButtonSource::Of(p), depth);
    }

    // Motion tweens. The easing value that asks for the element's custom curves.
    static constexpr std::int32_t kCustomEdging = INT32_MIN;
    // Writes the tween from the key placement `start` at `frame` toward `end` (the next key
    // frame's, which the caller adds itself) over `n` frames: `start`, then one interpolated
    // placement per frame in between. Morph ratios for vectors, video frames from `symbolTable`
    // (from `index`, which advances by n) for FLV movies, the character countdown of
    // `symbolTable` for frame-by-frame symbols. `end`'s morphing flags say what the in-betweens
    // carry. With an `editFrame` other than 0 only the placement at that frame is computed; it
    // goes to frame 1 and replaces `start`.
    void AddTweenPlaceObjects(std::int32_t frame, std::int32_t n,
                              std::shared_ptr<clsSWFTagPlaceObject>& start,
                              const std::shared_ptr<clsSWFTagPlaceObject>& end,
                              const TweenPath& path, std::int32_t edging,
                              const SWFTweenSymbol& symbol, std::vector<std::int32_t>& symbolTable,
                              std::int32_t& index, const clsLayerObjElement& element,
                              std::int32_t editFrame);
    // The ratio (0..65535 for a curve within the unit square) of the custom easing curve at the
    // frame fraction x, its piece found from `index` on; 0 beyond the last piece.
    static std::int32_t GetEdgingRatio(float x, const EasingCurveTable& table, std::int32_t& index);

    // Appends the tag to the frame's definition (blDefine) or control list; false for a frame
    // below 1 or no tag. Text definitions record their font's first-use frame. A sprite's child
    // builder keeps only timeline tags: a definition made while the sprite's timeline is
    // written is held for the sprite, and the builder that the sprite is added to puts what the
    // sprite holds into the sprite's frame ahead of it.
    bool AddTag(std::int32_t frame, std::shared_ptr<SWFTag> tag, bool blDefine);
    // Hands the collected init actions to the frame (frame below 1: discards them); either way
    // colInitAction is emptied.
    void AddColInitAction(std::int32_t frame);
    void AddInitAction(std::shared_ptr<clsSWFTagDoAction> action, std::int32_t orderNum);
    // Counts one placement of each of `count` definitions from `firstID` on; IDs outside the
    // registry and definitions without a placement counter are skipped.
    void IncPlaceCount(std::int32_t firstID, std::int32_t count);
    // Appends a PlaceObject to the frame's control list and counts a placement of each
    // definition it places (SWFPlacement); false for a frame below 1 or no tag.
    bool AddPlaceObj(std::int32_t frame, std::shared_ptr<SWFTag> placeObject);
    // AddPlaceObj for a placement that nothing changes any more: the frame keeps only the
    // bytes it writes, now.
    bool AddPlaceObjWritten(std::int32_t frame, clsSWFTagPlaceObject& placeObject);
    void AddTagEnd(std::shared_ptr<SWFTag> tag);
    // The stage (twips), widened by `margin` on every side.
    void SetDimension(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin, std::int32_t Ymax,
                      std::int32_t margin);
    // The movie body: background, fonts and frames (also a sprite's body).
    void FramesSave();
    // Writes the whole file, synced to the disk unless `sync` says otherwise. A file that cannot
    // be written, or a body that cannot be compressed, raises an error and leaves no partial
    // file.
    void Save(const QString& path, WholeFile::Sync sync = WholeFile::Sync::ToDisk);

    std::shared_ptr<clsSWFrame> Frame(std::int32_t frame) const { return frames_(frame); }

private:
    // A stream may start at an existing frame without a block; an occupied one gets the
    // one-time overlap warning.
    bool streamStarts(std::int32_t playFrame);
    // The MP3 walk of a stream whose head is in place: `units` (MP3 frames, or the audio blocks
    // of a movie file laid one after another in `data`) from `firstUnit`, cut into one block per
    // movie frame.
    void streamUnits(const QByteArray& data, const std::vector<soundstream::Unit>& units,
                     std::int32_t firstUnit, std::int64_t startSample, std::int32_t samplesPerFrame,
                     std::int32_t playFrame, std::int32_t stopFrame);

    // A numbered stream of that size without frames.
    std::shared_ptr<clsSWFTagDefineVideoStream> GetNewVideoStreamEmp(std::int32_t width,
                                                                     std::int32_t height);

    // The sprite factories: a child builder sharing the registry, filled by the timeline pass
    // (its first frame only for the edit movie, which collects no init actions).
    std::shared_ptr<clsSWFTagDefineSprite> newSprite(const SWFSpriteSource& sprite,
                                                     clsSWFAdmin& definer, bool edit);
    void growFrames(std::int32_t frame);
    // The font cache's ID of the text's font; raises an error when the cache lacks it.
    std::int32_t textFontID(const clsPropertyText& text, const QString& source) const;
    clsFontAdmin& textFonts(const QString& source) const;

    std::shared_ptr<SWFTagList> colDefineObj_;
    bool ownsRegistry_ = true;
    // The child builder of a sprite: its frames are the sprite's body.
    bool inSprite_ = false;
    // Definitions made in this sprite's timeline, in order, for the frame the sprite goes to.
    std::vector<std::shared_ptr<SWFTag>> parentDefinitions_;
    std::int32_t FrameCount_ = 0;
    vb::List<std::shared_ptr<clsSWFrame>> frames_;
    // The bytes of the frames' written controls, in the order they were written.
    std::shared_ptr<mdlSWFTag::WrittenTags> writtenTags_;
    // FramesSave, calling `afterFrame` after each frame's ShowFrame.
    void framesSave(const std::function<void()>& afterFrame);
    // The CWS file: the body is deflated on a second thread while the next frames are
    // written, so the whole body never sits in memory uncompressed; the header keeps the
    // version and the uncompressed length.
    QByteArray CompressSWF();

    // Built by the first FramesSave after InitSWF: fonts first used in frame 1, and the others.
    std::optional<std::array<std::vector<std::shared_ptr<SWFTag>>, 2>> fontTags_;
    std::vector<std::shared_ptr<SWFTag>> endTags_;
    vb::List<std::shared_ptr<clsSWFTagDoAction>> colInitAction_;
    std::int32_t DefineID_ = 0;
    std::int32_t BackGroundColor_ = -1;
    std::int32_t Xmin_ = 0;
    std::int32_t Ymin_ = 0;
    std::int32_t Xmax_ = 0;
    std::int32_t Ymax_ = 0;
    float FrameRate_ = 12.0f;
    std::int32_t Ver_ = 6;
    bool blCompress_ = false;
    bool blStreamingWarning_ = true;
    std::shared_ptr<SWFFontCache> FontAdmin_;
};
