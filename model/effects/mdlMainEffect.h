#pragma once

#include <QString>

#include <cstdint>

class clsEffectData;

// Effect templates: project files kept in effect/in, effect/out and effect/loop beside the
// program. Paths are in the stored form.
namespace mdlMain {

// Reads the template at `path` into `effect`: Title, Author, Comment and the parameters, and with
// `withLayers` the layers that place the effect object (the sprite of the lowest ID), endFrame,
// and every position moved so that the reference key frame stands at (0, 0): the first key frame
// of the first layer for `kind` 1 (out), the last one for any other kind. Sets
// ProjectFileVersion to the template's. Shows its own warning and returns false when the
// template cannot be used; `effect` then keeps what was filled.
bool LoadEffectFile(const QString& path, clsEffectData& effect, std::int32_t kind, bool withLayers);

// The folder of the templates of an effect type (0 in, 1 out, any other loop) beside the
// program, ending in "\".
QString EffectFolder(std::int32_t effectType);

// The first file in `folder` (name order, letter case ignored) whose name is `title` followed by
// ".jxv" and any further characters; empty when there is none. A title is a plain file title:
// one with a path separator, a wildcard or another character no file title may hold, or that is
// "." or "..", names no template.
QString FindEffectFile(const QString& folder, const QString& title);

// A template by title from the folder of its type, read with its layers; `effect` is filled as
// LoadEffectFile fills it. A title that names no file is reported like an unreadable template.
bool LoadEffectTemplate(std::int32_t effectType, const QString& title, clsEffectData& effect);

} // namespace mdlMain
