#pragma once

#include "model/symbols/LoadedMovie.h"
#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>
#include <memory>

// The property object of an FLV movie symbol (symbol type 8): the loaded movie (shared by every
// copy, never copied itself), the movie frame the symbol starts at and the sound and smoothing
// switches. The movie is not saved: every open reads the file again and attaches the movie only
// when that load succeeds.
class clsPropertyMovie : public PropertyObject {
public:
    std::int32_t eType() const { return 8; }
    QString TypeText() const override;

    // The values of the loaded movie; 0 while none is attached.
    std::int32_t MovieType() const { return inMovie_ ? inMovie_->MovieType() : 0; }
    std::int32_t Width() const { return inMovie_ ? inMovie_->Width() : 0; }
    std::int32_t height() const { return inMovie_ ? inMovie_->height() : 0; }
    std::optional<QSize> PixelSize() const override { return QSize(Width(), height()); }
    float FrameRate() const { return inMovie_ ? inMovie_->FrameRate() : 0.0F; }
    std::int32_t CodecID() const { return inMovie_ ? inMovie_->CodecID() : 0; }
    std::int32_t FrameCount() const { return inMovie_ ? inMovie_->FrameCount() : 0; }

    // Counted from 1.
    std::int32_t StartFrame() const { return StartFrame_; }
    void StartFrame(std::int32_t value) { StartFrame_ = value; }
    // The movie's MP3 audio is streamed with it.
    bool blSound() const { return blSound_; }
    void blSound(bool value) { blSound_ = value; }
    // The video stream is defined with smoothing on.
    bool blSmoothing() const { return blSmoothing_; }
    void blSmoothing(bool value) { blSmoothing_ = value; }
    const std::shared_ptr<LoadedMovie>& inMovie() const { return inMovie_; }
    void inMovie(std::shared_ptr<LoadedMovie> value) { inMovie_ = std::move(value); }

    // The preview movies, written by the installed MoviePreview: PreView shows movie frame
    // `frame` (0 or more; a frame at or past FrameCount wraps), Preview2 plays the key-frame
    // interval around it (0 to FrameCount - 1). Without an installed writer: error 91.
    void PreView(std::int32_t frame) const;
    void Preview2(std::int32_t frame) const;

    // The target shares the movie and gets every setting.
    void CopyTo(PropertyObject& target) const override;
    // Three cells: StartFrame, blSound, blSmoothing. The cursor is left on the last.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    std::shared_ptr<LoadedMovie> inMovie_;
    std::int32_t StartFrame_ = 1;
    bool blSound_ = true;
    bool blSmoothing_ = false;
};
