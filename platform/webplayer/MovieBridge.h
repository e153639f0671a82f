#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <cstdint>

// What the web player reads of a movie file before its page plays it, and the frame bridge it
// serves the movie with: the browser player answers no current frame and cannot seek, so the
// served movie's first frame starts with a few actions of ours that let the page ask the main
// timeline's frame and send it to one. Those actions add only callbacks offered to the page (by
// the player's ExternalInterface) and define nothing in the movie; an older movie gains one
// level, the bridge movie's.
namespace webplayer {

// The callbacks the bridge offers the page, on the main timeline: "quilloFrame" answers its
// current frame, 0-based; "quilloSeek(frame, stop)" goes to a 0-based frame and stops there, or
// plays on from there; "quilloPlay" plays it on.
inline constexpr char kFrameCallback[] = "quilloFrame";
inline constexpr char kSeekCallback[] = "quilloSeek";
inline constexpr char kPlayCallback[] = "quilloPlay";

// A movie before version 8 offers its scripts no ExternalInterface: it loads the bridge movie
// (version 8, nothing drawn) from this address on the page's host into this level, from where
// the bridge reaches the movie as _level0. Version 4, the first whose actions load a movie into
// a level by a pushed address (GetURL2), is the oldest that takes it; older movies are served
// as they are.
inline constexpr char kBridgeMoviePath[] = "/quillo-bridge.swf";
inline constexpr int kBridgeLevel = 9999;
inline constexpr int kLeastBridgedVersion = 4;

struct MovieFacts {
    bool readable = false;        // an FWS or CWS file whose header and tags read
    int version = 0;              // the header's
    std::uint16_t frameCount = 0; // the header's
    // It looks the same at every moment: one frame, and only tags that define or place what is
    // drawn (no actions, sprites, buttons, text fields, sounds or video). Running such a movie
    // after its first frame only draws that frame again.
    bool still = false;
    // The fonts it may lay out text in with the player's device fonts, by the names its text
    // fields give (for a field whose font the movie does not hold, the default format's,
    // fonts::DefaultFormatFont), each once. A field drawn with the outlines of a font of the
    // movie's own needs none.
    QStringList deviceFonts;
    // It may lay out text in any font: a field of HTML (its markup names fonts), or something
    // that may make a field or load a movie that has one: a script that calls a function or
    // method, makes an object, loads an address or names "html" (a field's markup), clip
    // actions, a button, a sprite within a sprite or anything unknown. Sprites are looked into;
    // timeline control, trace and FSCommand calls make no text.
    bool anyDeviceFont = false;
    // It may play sound: it has a sound (an event sound, a sound stream, a button's sounds), a
    // script that may start one or load what has one (it calls a function or method, makes an
    // object or loads an address), a text field of HTML (whose pictures may be movies), clip
    // actions, a button of the first kind or anything unknown. Sprites and buttons' actions are
    // looked into; timeline control, trace and FSCommand calls start no sound, and embedded video
    // has its sound in a stream of its own.
    bool sound = false;
};

// The header and top-level tags of a whole file in memory. A file cut short reads as far as its
// whole tags go; an uncompressed size over 256 MiB is not read.
MovieFacts ReadMovieFacts(QByteArrayView file);

// The movie, uncompressed (FWS), with the bridge's DoAction first in its first frame (after a
// leading FileAttributes): the bridge itself from version 8, the load of the bridge movie before
// it. Empty when the movie cannot take it: not readable, before kLeastBridgedVersion, or an
// ActionScript 3 movie.
QByteArray WithFrameBridge(QByteArrayView file);

// The bridge movie older movies load.
QByteArray BridgeMovie();

} // namespace webplayer
