#pragma once

#include "swf/SWFPlaceCounted.h"
#include "swf/SWFTag.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Hex text of bytes, upper case, separated by spaces: "43 02 99".
inline QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// What a tag writes into a fresh output.
template <typename Tag>
QString Written(Tag& tag) {
    mdlSWFTag::InitSWFBuffer();
    tag.Save();
    return Hex(mdlSWFTag::Written());
}

// Keeps the program-wide SWF version of a test from leaking into the next.
class SWFVersionScope {
public:
    explicit SWFVersionScope(std::int32_t version) : saved_(mdlSWFTag::CurrentSWFVersion) {
        mdlSWFTag::CurrentSWFVersion = version;
    }
    ~SWFVersionScope() { mdlSWFTag::CurrentSWFVersion = saved_; }
    SWFVersionScope(const SWFVersionScope&) = delete;
    SWFVersionScope& operator=(const SWFVersionScope&) = delete;

private:
    std::int32_t saved_;
};

// A tag that writes one marker byte, to show the order in which tags are written.
class MarkerTag : public SWFTag, public SWFPlaceCounted {
public:
    explicit MarkerTag(std::uint8_t marker, std::int32_t code = 2) : marker_(marker), code_(code) {}
    std::int32_t TagNum() const override { return code_; }
    void Save() override { mdlSWFTag::SetBytes(1, marker_); }
    std::int32_t PlaceCnt() const override { return placeCnt_; }
    void PlaceCnt(std::int32_t count) override { placeCnt_ = count; }

private:
    std::uint8_t marker_;
    std::int32_t code_;
    std::int32_t placeCnt_ = 0;
};
