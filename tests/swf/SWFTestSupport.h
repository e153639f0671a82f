#pragma once

#include "swf/ActionScriptBridge.h"
#include "swf/AuthoringBridge.h"
#include "swf/SWFPlaceCounted.h"
#include "swf/SWFTag.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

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

// The bytes a tag writes into a fresh output.
template <typename Tag>
QByteArray BytesOf(Tag& tag) {
    mdlSWFTag::InitSWFBuffer();
    tag.Save();
    return mdlSWFTag::Written();
}

// One tag of written bytes: its code and its body.
struct Tag {
    int code;
    QByteArray body;
};

// The tags of bytes that hold tags one after another.
inline std::vector<Tag> tagsOf(const QByteArray& bytes) {
    std::vector<Tag> tags;
    qsizetype pos = 0;
    while (bytes.size() - pos >= 2) {
        const int header = std::uint8_t(bytes[pos]) | (std::uint8_t(bytes[pos + 1]) << 8);
        pos += 2;
        qsizetype length = header & 63;
        if (length == 63) {
            length = std::uint8_t(bytes[pos]) | (std::uint8_t(bytes[pos + 1]) << 8) |
                     (std::uint8_t(bytes[pos + 2]) << 16) | (std::uint8_t(bytes[pos + 3]) << 24);
            pos += 4;
        }
        tags.push_back({header >> 6, bytes.mid(pos, length)});
        pos += length;
    }
    return tags;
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

// Stands in for the script parser and compiler of SWF generation while it lives. A script is a
// list of handlers separated by "|", each "flags[/key]:body" with hexadecimal flags; a handler
// "!" does not parse. A body compiles to its own Latin-1 bytes, except "bad", which fails.
class FakeScripts : public AuthoringServices, public ActionScriptCompiler {
public:
    FakeScripts() {
        AuthoringBridge::Install(this);
        ActionScriptBridge::Install(this);
    }
    ~FakeScripts() override {
        AuthoringBridge::Install(nullptr);
        ActionScriptBridge::Install(nullptr);
    }
    FakeScripts(const FakeScripts&) = delete;
    FakeScripts& operator=(const FakeScripts&) = delete;

    bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                         std::int32_t mode) override {
        lastMode = mode;
        const QStringList handlers = script.split(QLatin1Char('|'));
        const qsizetype index = position - 1;
        if (index >= handlers.size()) {
            position = 0;
            return true;
        }
        const QString& handler = handlers[index];
        const qsizetype colon = handler.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            block.Text = QStringLiteral("parse error");
            return false;
        }
        const QStringList head = handler.left(colon).split(QLatin1Char('/'));
        block.Flags = head[0].toInt(nullptr, 16);
        block.KeyCode = static_cast<std::uint8_t>(head.size() > 1 ? head[1].toInt() : 0);
        block.Text = handler.mid(colon + 1);
        position = static_cast<std::int32_t>(index + 1);
        return true;
    }

    bool BuildCurveTable(EasingCurveTable&, const std::vector<PointF>&) override { return false; }
    void BuildTweenPath(TweenPath&, const clsLayerObjElement&, PointF, POINT) override {}

    bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                             bool) override {
        lastVersion = version;
        if (script == QStringLiteral("bad")) {
            out = QByteArrayLiteral("Line 1: error");
            return false;
        }
        out = script.toLatin1();
        return true;
    }

    std::int32_t lastMode = 0;
    std::int32_t lastVersion = 0;
};
