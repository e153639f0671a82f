#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A written SWF movie read back tag by tag, from the file format alone (no code of the writer),
// for tests that check what generation put into which frame.
namespace movietags {

struct Tag {
    int code = 0;
    int frame = 0; // 1-based: the frame the tag belongs to
    QByteArray body;
};

struct Movie {
    bool ok = false;
    int version = 0;
    bool compressed = false;
    int frameCount = 0;
    std::vector<Tag> tags;     // End not included
    int width = 0, height = 0; // the stage, twips
    double rate = 0;           // frames per second
};

// The movie in a file (FWS or CWS); ok false when it cannot be read whole.
Movie Read(const QString& path);
// Tags as they follow each other in a body (a frame's bytes), from frame 1; ok when every tag is
// whole.
Movie FromTags(const QByteArray& tags);
// The timeline of the DefineSprite with that character ID.
Movie Sprite(const Movie& movie, int id);

// Where the movie's sprites break the format's rule for a sprite's body: a tag other than those
// of a timeline (ShowFrame, placements and removals, DoAction, StartSound, FrameLabel, sound
// stream heads and blocks, VideoFrame), or a character placed, started or streamed that no
// definition before the sprite defines. One line per fault ("sprite 5 frame 2: tag 60",
// "sprite 5 frame 1: character 4 not defined before it"); empty when every sprite keeps it.
QStringList SpriteBodyFaults(const Movie& movie);

// A PlaceObject2 or PlaceObject3, decoded.
struct Place {
    int frame = 0;
    int code = 0;
    bool move = false;
    int depth = 0;
    std::optional<int> id;
    std::optional<int> ratio;
    std::optional<int> clipDepth;
    QString name;
    bool hasMatrix = false;
    double scaleX = 1, scaleY = 1, rotate0 = 0, rotate1 = 0; // 16.16 as numbers
    int translateX = 0, translateY = 0;
    bool hasColor = false;
    int multR = 256, multG = 256, multB = 256, multA = 256;
    int addR = 0, addG = 0, addB = 0, addA = 0;
    std::optional<int> blend;
    int filters = 0;
    bool clipActions = false;
};
std::vector<Place> Places(const Movie& movie);

// RemoveObject2 tags: frame and depth.
struct Remove {
    int frame = 0;
    int depth = 0;
};
std::vector<Remove> Removes(const Movie& movie);

// The character ID a definition tag defines; none for other tags.
std::optional<int> DefinedID(const Tag& tag);
// Frame labels as "frame:name" (with "#" after an anchor).
QStringList Labels(const Movie& movie);
// ExportAssets entries as "frame:id:name".
QStringList Exports(const Movie& movie);
// Every tag as "frame:code", in file order.
QStringList Codes(const Movie& movie);

} // namespace movietags
