/*
 * Reads effect template scripts and rewrites them, working on 1-based positions through the shared
 * script-text helpers, whose find gives 0 when nothing is found. ParseEffectParams walks the "var
 * __name = value;" declarations and hands the text after each ";" to readComments. readComments
 * fills the parameter's Comment and passes block comments to readLabel. ReplaceEffectMacros scans
 * the same tokens and builds a copy, splicing numbers or parameter values in place of macro tokens
 * and copying the text between them unchanged. EffectOf picks the effect settings out of a sprite
 * or text key frame.
 */
#include "generate/mdlSWFAuthoringEffect.h"

#include "generate/ScriptText.h"
#include "generate/mdlSWFAuthoringScript.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectParam.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/timeline/clsLayerObject.h"

#include <memory>
#include <utility>

namespace mdlSWFAuthoring {

namespace {

using namespace scripttext;

// A block comment's label: "display name", or "display name:kind" or "display name:kind:items".
void readLabel(const QString& label, clsEffectParam& param) {
    // Example: "Speed:num" gives Name2 "Speed", type Number and an empty element list.
    // "Dir:cbo:Left,Right" gives Choice with element text "Left,Right". Any other kind, or none,
    // gives FreeText.
    const qsizetype colon = label.indexOf(u':');
    if (colon < 0) {
        param.Name2(label);
        return;
    }
    param.Name2(label.left(colon));
    const qsizetype second = label.indexOf(u':', colon + 1);
    QString kind;
    if (second < 0) {
        kind = label.mid(colon + 1);
        param.ParamElement(QString());
    } else {
        kind = label.mid(colon + 1, second - colon - 1);
        param.ParamElement(trimSpaces(label.mid(second + 1)));
    }
    kind = trimSpaces(kind).toLower();
    param.ParamType(kind == QLatin1String("cbo")   ? clsEffectParam::Choice
                    : kind == QLatin1String("num") ? clsEffectParam::Number
                                                   : clsEffectParam::FreeText);
}

// The comments after a declaration's ";" (at `pos`): line comments join into Comment, block
// comments are labels. Returns where reading goes on.
std::int32_t readComments(const QString& script, std::int32_t pos, clsEffectParam& param) {
    const auto n = static_cast<std::int32_t>(script.size());
    while (pos <= n) {
        const QChar c = at(script, pos);
        const QChar next = at(script, pos + 1);
        // A slash that starts no comment is passed over like a blank, so reading does not stop on
        // it.
        if (isBlank(c) || (c == u'/' && next != u'/' && next != u'*')) {
            ++pos;
        } else if (c == u'/' && next == u'/') {
            std::int32_t end = find(script, QStringLiteral("\r\n"), pos + 2);
            // A last line comment without CRLF runs to the end of the script (n + 1 is one past
            // its last character).
            if (end == 0)
                end = n + 1;
            // Successive line comments are joined with no separator between them.
            param.Comment(param.Comment() + trimSpaces(mid(script, pos + 2, end - pos - 2)));
            pos = end;
        } else if (c == u'/') {
            const std::int32_t close = find(script, QStringLiteral("*/"), pos + 2);
            // An unclosed block comment ends the reading just after its slash.
            if (close == 0)
                return pos + 1;
            readLabel(trimSpaces(mid(script, pos + 2, close - pos - 2)), param);
            pos = close + 2;
        } else {
            return pos;
        }
    }
    return pos;
}

} // namespace

void ParseEffectParams(const QString& script, clsEffectData& effect) {
    const auto n = static_cast<std::int32_t>(script.size());
    const QString equals = QStringLiteral("=");
    // Positions are 1-based, matching mid and find.
    std::int32_t p = 1;
    do {
        p = SkipSeparators(script, p);
        if (p >= n)
            return;
        std::int32_t q = FindTokenEnd(script, p, equals, QString());
        QString name = mid(script, p, q - p);
        // The "var" keyword is optional; the name is the token after it.
        if (name == QLatin1String("var")) {
            p = SkipSeparators(script, q);
            if (p >= n)
                return;
            q = FindTokenEnd(script, p, equals, QString());
            name = mid(script, p, q - p);
        }
        const std::int32_t e = find(script, equals, q);
        const std::int32_t s = find(script, QStringLiteral(";"), q);
        // Without a ";", without "=", or with the "=" after the ";", parsing ends and the
        // parameters found so far stay.
        if (s == 0 || e == 0 || e > s)
            return;
        auto param = std::make_shared<clsEffectParam>();
        const QString value = trimSpaces(mid(script, e + 1, s - e - 1));
        param->DefValue(value);
        param->Value(value);
        // The comments are read even for a declaration that is dropped below, so that reading goes
        // on past them.
        p = readComments(script, s + 1, *param);
        // A bare "__" is dropped; "__speed" becomes the parameter "speed".
        if (name.size() > 2 && name.startsWith(QLatin1String("__"))) {
            param->Name(name.mid(2));
            effect.colPrm()->Add(std::move(param));
        }
    } while (p < n);
}

QString ReplaceEffectMacros(const QString& script, std::int32_t letter, std::int32_t letters,
                            std::int32_t frames, std::int32_t width, std::int32_t height,
                            const EffectParamCollection* parameters) {
    const std::pair<QLatin1String, std::int32_t> numbers[] = {
        {QLatin1String("__lettercount"), letter}, {QLatin1String("__lettertotal"), letters},
        {QLatin1String("__frametotal"), frames},  {QLatin1String("__mcwidth"), width},
        {QLatin1String("__mcheight"), height},
    };
    const auto n = static_cast<std::int32_t>(script.size());
    QString out;
    bool replaced = false;
    // The 1-based position of the first script character not yet copied into out.
    std::int32_t copied = 1;
    const auto replace = [&](std::int32_t start, std::int32_t end, const QString& text) {
        out += mid(script, copied, start - copied);
        out += text;
        copied = end;
        replaced = true;
    };
    std::int32_t p = 1;
    do {
        p = SkipSeparators(script, p);
        if (p >= n)
            break;
        const std::int32_t start = p;
        p = FindNameEnd(script, p, u'.');
        QString token = mid(script, start, p - start);
        const qsizetype dot = token.indexOf(u'.');
        // For "_parent.__mcwidth" the token compared is "__mcwidth", but the replacement spans
        // from start, so the whole "_parent.__mcwidth" becomes the number.
        if (dot >= 0) {
            const QString owner = token.left(dot);
            if (owner == QLatin1String("_parent") || owner == QLatin1String("_root"))
                token = token.mid(dot + 1);
        }
        bool done = false;
        for (const auto& [name, value] : numbers)
            if (token == name) {
                replace(start, p, QString::number(value));
                done = true;
                break;
            }
        // The fixed macros win over a parameter of the same name.
        if (done || !parameters || !token.startsWith(QLatin1String("__")))
            continue;
        const QString name = token.mid(2);
        // Items are 1-based; the first parameter whose name matches is used.
        for (std::int32_t i = 1; i <= parameters->Count(); ++i)
            if (parameters->Item(i)->Name() == name) {
                replace(start, p, parameters->Item(i)->Value());
                break;
            }
    } while (p < n);
    if (!replaced)
        return script;
    // copied is 1-based, so copied - 1 is the QString index of the uncopied tail.
    return out + script.mid(copied - 1);
}

// Only sprite and text objects carry effect settings; any other object, or none, gives null.
clsEffectElement* EffectOf(const clsLayerObject& key) {
    const KeyFrameObject* object = key.Object().get();
    if (const auto* sprite = dynamic_cast<const clsObjSprite*>(object))
        return sprite->inEfElement().get();
    if (const auto* text = dynamic_cast<const clsObjText*>(object))
        return text->inEfElement().get();
    return nullptr;
}

} // namespace mdlSWFAuthoring
