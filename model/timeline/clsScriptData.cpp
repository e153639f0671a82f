#include "model/timeline/clsScriptData.h"

#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "swf/mdlSWFTag.h"

namespace {

// Files from 0.5.6 on hold the target path cell.
constexpr std::int32_t kTargetPathVersion = 0x50600;

// A double-quoted ActionScript string literal whose value is `text`. Backslashes and quotes are
// escaped so that a URL, window or label holding them cannot end the literal early; line breaks
// become escapes as well, since a literal may not span lines.
QString stringLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

// The user's text between double quotes, as the description shows it.
QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

} // namespace

QString clsScriptData::Script() const {
    QString statement;
    switch (eScriptMode_) {
    case ModeFreeText:
        return script_;
    case ModePlay:
        statement = QStringLiteral("play();");
        break;
    case ModeStop:
        statement = QStringLiteral("stop();");
        break;
    case ModeGoto:
        statement = nPrm2_ != 0 ? QStringLiteral("gotoAndStop(") : QStringLiteral("gotoAndPlay(");
        // A frame number is an expression; a label is a string.
        statement += nPrm1_ == 0 ? strPrm1_ : stringLiteral(strPrm1_);
        statement += u");";
        break;
    case ModePrevFrame:
        statement = QStringLiteral("prevFrame();");
        break;
    case ModeNextFrame:
        statement = QStringLiteral("nextFrame();");
        break;
    case ModeGetURL:
        statement = QStringLiteral("getURL(") + stringLiteral(strPrm1_);
        if (!strPrm2_.isEmpty())
            statement += u',' + stringLiteral(strPrm2_);
        statement += u");";
        break;
    default:
        // No statement: a target path alone would not compile.
        return {};
    }
    if (targetPath_.isEmpty())
        return statement;
    // SWF 4 addresses timelines with slash paths; later versions with dot paths. The version is
    // read on every call: one stored script yields the text of the project's current version.
    const QChar separator = mdlSWFTag::CurrentSWFVersion == 4 ? u'/' : u'.';
    return targetPath_ + separator + statement;
}

void clsScriptData::eScriptMode(std::int32_t value) {
    if (value == eScriptMode_)
        return;
    eScriptMode_ = value;
    if (value == ModeGoto) {
        if (nPrm1_ != 0 && nPrm1_ != 1)
            nPrm1_ = 0;
        if (nPrm2_ != 0 && nPrm2_ != 1)
            nPrm2_ = 0;
    }
}

QString clsScriptData::Comment() const {
    switch (eScriptMode_) {
    case ModePlay:
        return QStringLiteral("再生");
    case ModeStop:
        return QStringLiteral("停止");
    case ModeGoto: {
        QString text =
            nPrm2_ != 0 ? QStringLiteral("ジャンプして停止(") : QStringLiteral("ジャンプして再生(");
        text += nPrm1_ == 0 ? strPrm1_ : quoted(strPrm1_);
        return text + u')';
    }
    case ModePrevFrame:
        return QStringLiteral("前のフレームへ移動して停止");
    case ModeNextFrame:
        return QStringLiteral("次のフレームへ移動して停止");
    case ModeGetURL: {
        QString text = QStringLiteral("URLを取得(") + quoted(strPrm1_);
        if (!strPrm2_.isEmpty())
            text += u',' + quoted(strPrm2_);
        return text + u')';
    }
    default:
        return {};
    }
}

bool clsScriptData::Compare(const clsScriptData& other) const {
    return eScriptMode_ == other.eScriptMode_ && nPrm1_ == other.nPrm1_ && nPrm2_ == other.nPrm2_ &&
           strPrm1_ == other.strPrm1_ && strPrm2_ == other.strPrm2_ && script_ == other.script_;
}

std::shared_ptr<clsScriptData> clsScriptData::Copy() const {
    std::shared_ptr<clsScriptData> copy;
    CopyTo(copy);
    return copy;
}

void clsScriptData::CopyTo(std::shared_ptr<clsScriptData>& target) const {
    if (!target)
        target = std::make_shared<clsScriptData>();
    // The mode goes through its setter first, so the parameters copied next are kept as they are.
    target->eScriptMode(eScriptMode_);
    target->nPrm1_ = nPrm1_;
    target->nPrm2_ = nPrm2_;
    target->strPrm1_ = strPrm1_;
    target->strPrm2_ = strPrm2_;
    target->script_ = script_;
    target->targetPath_ = targetPath_;
}

void clsScriptData::Load(clsCSV& inCSV) {
    script_ = inCSV.Value();
    inCSV.Right();
    eScriptMode_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    nPrm1_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    nPrm2_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    strPrm1_ = inCSV.Value();
    inCSV.Right();
    strPrm2_ = inCSV.Value();
    if (ProjectFileVersion >= kTargetPathVersion) {
        inCSV.Right();
        targetPath_ = inCSV.Value();
    }
}

void clsScriptData::Save(clsCSV& inCSV) const {
    inCSV.Value(script_);
    inCSV.Right();
    inCSV.Value(vb::CStr(eScriptMode_));
    inCSV.Right();
    inCSV.Value(vb::CStr(nPrm1_));
    inCSV.Right();
    inCSV.Value(vb::CStr(nPrm2_));
    inCSV.Right();
    inCSV.Value(strPrm1_);
    inCSV.Right();
    inCSV.Value(strPrm2_);
    inCSV.Right();
    inCSV.Value(targetPath_);
}
