#pragma once

#include "platform/webplayer/MovieBridge.h"

#include <QString>

// The fonts the browser player draws device-font texts with. Its own device font has Latin
// letters only, so every text in "_sans", "_ゴシック" and the other device fonts would lose its
// Japanese letters: both player pages hand it installed fonts that have both, read from the
// pages' own server under "fonts/<name>". The names are a fixed few; no part of a request
// reaches the file system.
namespace webplayer {

// The file served as the player's font `name`, or empty when the name is none of theirs or the
// font is not installed.
QString PlayerFontFile(const QString& name);

// The player's settings that hand it the faces a movie's texts are drawn with (MovieFacts::
// deviceFonts, every face for anyDeviceFont or a movie that does not read): `fontSources` (their
// addresses, `folder` followed by the name) and `defaultFonts` (the face that stands for each of
// the player's default fonts those texts fall to), as the members of a JavaScript object; empty
// when the movie needs none or none is installed. The player reads and takes in every face it is
// handed before the movie's first frame, a few megabytes each: a face no text needs is not
// handed over.
QString PlayerFontSettings(const QString& folder, const MovieFacts& movie);

} // namespace webplayer
