// The global functions of a frame script that compile to actions of their own.
#include "platform/actionscript/ActionCodes.h"
#include "platform/actionscript/CodeGenerator.h"
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/CompileMessages.h"

#include <array>
#include <cmath>

namespace aclib {
namespace {

// Movie-clip properties in the order of their GetProperty/SetProperty index.
constexpr std::array<const char16_t*, 22> kProperties = {
    u"_x",           u"_y",           u"_xscale",       u"_yscale",       u"_currentframe",
    u"_totalframes", u"_alpha",       u"_visible",      u"_width",        u"_height",
    u"_rotation",    u"_target",      u"_framesloaded", u"_name",         u"_droptarget",
    u"_url",         u"_highquality", u"_focusrect",    u"_soundbuftime", u"_quality",
    u"_xmouse",      u"_ymouse"};

// One action on its arguments, pushed first to last.
struct Simple {
    // Compared exactly, with case, against the callee's name in builtin.
    const char16_t* name;
    // The exact argument count: builtin checks it with arity(args, args).
    int args;
    std::uint8_t code;
    bool value; // leaves a result
};

// Searched by builtin: a listed name compiles straight to its action, with the arguments evaluated
// left to right. Number, String and targetPath also need SWF 5, and Number or String with other
// than one argument stays an ordinary call.
constexpr std::array<Simple, 22> kSimple = {{
    {u"trace", 1, op::Trace, false},
    {u"play", 0, op::Play, false},
    {u"stop", 0, op::Stop, false},
    {u"nextFrame", 0, op::NextFrame, false},
    {u"prevFrame", 0, op::PreviousFrame, false},
    {u"stopAllSounds", 0, op::StopSounds, false},
    {u"toggleHighQuality", 0, op::ToggleQuality, false},
    {u"stopDrag", 0, op::EndDrag, false},
    {u"removeMovieClip", 1, op::RemoveSprite, false},
    {u"call", 1, op::Call, false},
    {u"getTimer", 0, op::GetTime, true},
    {u"random", 1, op::RandomNumber, true},
    {u"int", 1, op::ToInteger, true},
    {u"Number", 1, op::ToNumber, true},
    {u"String", 1, op::ToString, true},
    {u"eval", 1, op::GetVariable, true},
    {u"targetPath", 1, op::TargetPath, true},
    {u"chr", 1, op::AsciiToChar, true},
    {u"ord", 1, op::CharToAscii, true},
    {u"length", 1, op::StringLength, true},
    {u"mbchr", 1, op::MBAsciiToChar, true},
    {u"mbord", 1, op::MBCharToAscii, true},
}};

// Scanned after kSimple, so a name listed in both tables would take this entry; these entries
// compile the same way.
constexpr std::array<Simple, 3> kMoreSimple = {{
    {u"mblength", 1, op::MBStringLength, true},
    {u"substring", 3, op::StringExtract, true},
    {u"mbsubstring", 3, op::MBStringExtract, true},
}};

} // namespace

// Returns the index into kProperties, or -1. For example, "_alpha" gives 6 and "x" gives -1
// without a scan; "_X" gives 0 up to SWF 6 and -1 from SWF 7.
int CodeGenerator::propertyIndex(QStringView name) const {
    if (!name.startsWith(u'_'))
        return -1;
    // Up to SWF 6 the player matches names without regard to case.
    const Qt::CaseSensitivity cs = version_ >= 7 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t i = 0; i < kProperties.size(); ++i)
        if (QStringView(kProperties[i]).compare(name, cs) == 0)
            return int(i);
    return -1;
}

// The property argument of getProperty and setProperty: a property name, as a name or a string.
int CodeGenerator::propertyArgument(const Node& arg) const {
    int index = -1;
    if (arg.kind == NodeKind::Name || arg.kind == NodeKind::String)
        index = propertyIndex(arg.str);
    // An argument that is neither a name nor a string, or names no property, fails; the message
    // shows its text only where it has some.
    if (index < 0)
        fail(arg, TextOf(Msg::Expected).arg(TextOf(Msg::ExpectedClipProperty)),
             arg.kind == NodeKind::Name || arg.kind == NodeKind::String ? arg.str : QString());
    return index;
}

// "_level" followed by the level number.
void CodeGenerator::pushLevel(const Node& level) {
    // A whole, non-negative literal below 1e9 folds into one string now, so 2 gives "_level2"; the
    // bound keeps the conversion to qint64 in range.
    if (level.kind == NodeKind::Number && level.num >= 0 && level.num == std::trunc(level.num) &&
        level.num < 1e9) {
        b_.pushString(QStringLiteral("_level%1").arg(qint64(level.num)));
        return;
    }
    // Any other level is joined at run time: StringAdd in SWF 4, and Add2 later, which joins
    // because the left operand is a string.
    b_.pushString(QStringLiteral("_level"));
    expr(level);
    b_.op(swf4() ? op::StringAdd : op::Add2, 2, 1);
}

// The optional method argument of getURL and the load functions: "GET" or "POST".
void CodeGenerator::urlMethod(const Node& call, std::size_t index, int& flags) const {
    // kid(0) is the callee, so index 3 is the third argument; without it the flags stay as they
    // are.
    if (std::size_t(call.count) <= index)
        return;
    const Node& m = *call.kid(index);
    // Only a string literal, in any case, is accepted: "get" sets bit 1 and "Post" sets bit 2, and
    // a computed method fails when compiled.
    if (m.kind == NodeKind::String && m.str.compare(u"GET", Qt::CaseInsensitive) == 0)
        flags |= 1;
    else if (m.kind == NodeKind::String && m.str.compare(u"POST", Qt::CaseInsensitive) == 0)
        flags |= 2;
    else
        fail(m, TextOf(Msg::MethodGetOrPost), m.kind == NodeKind::String ? m.str : QString());
}

// gotoAndPlay / gotoAndStop ([scene,] frame): a frame number or label known now gets the
// one-record forms; anything else is evaluated and goes through GotoFrame2. The movies have one
// scene, so a scene name is accepted and has no effect.
void CodeGenerator::goTo(const Node& call, bool play) {
    // The frame is always the last argument; with three kids (callee, scene, frame) the scene must
    // be a string literal.
    const Node& frame = *call.kid(call.count - 1);
    if (std::size_t(call.count) == 3 && call.kid(1)->kind != NodeKind::String)
        fail(*call.kid(1), TextOf(Msg::SceneString), QString());
    // Frames count from 1 in the script and from 0 in GotoFrame, written as two bytes, low first.
    // For example, frame 300 gives f = 299 and the bytes 0x2B, 0x01; 65536 is the largest frame
    // that fits.
    if (frame.kind == NodeKind::Number && frame.num >= 1 && frame.num <= 65536 &&
        frame.num == std::trunc(frame.num)) {
        QByteArray payload;
        const int f = int(frame.num) - 1;
        payload.append(char(f & 0xFF));
        payload.append(char((f >> 8) & 0xFF));
        b_.record(op::GotoFrame, payload, 0, 0);
        if (play)
            b_.op(op::Play, 0, 0);
    } else if (frame.kind == NodeKind::String) {
        // The label goes in as an encoded, zero-terminated string. Both one-record forms only move
        // to the frame, so gotoAndPlay adds Play.
        b_.record(op::GoToLabel, b_.encode(frame.str) + '\0', 0, 0);
        if (play)
            b_.op(op::Play, 0, 0);
    } else {
        expr(frame);
        // The evaluated frame is popped; the flag byte is 1 for gotoAndPlay and 0 for gotoAndStop.
        b_.record(op::GotoFrame2, QByteArray(1, char(play ? 1 : 0)), 1, 0);
    }
}

// Returns false to let call compile an ordinary call; a name kept in a register is a local and
// never a builtin. On true, the stack has gained one value if `want` is set and none otherwise.
bool CodeGenerator::builtin(const Node& call, bool want) {
    const Node& callee = *call.kid(0);
    if (callee.kind != NodeKind::Name || scope_.registers.contains(callee.str))
        return false;
    const QStringView name = callee.str;
    // Arguments only: kid(0) is the callee.
    const int argc = int(std::size_t(call.count)) - 1;
    auto arity = [&](int low, int high) {
        if (argc < low || argc > high)
            fail(call, TextOf(Msg::ArgumentCount).arg(name), name);
    };
    bool value = false;
    const Simple* simple = nullptr;
    for (const Simple& s : kSimple)
        if (name == QStringView(s.name))
            simple = &s;
    for (const Simple& s : kMoreSimple)
        if (name == QStringView(s.name))
            simple = &s;
    if (simple && (simple->code == op::ToNumber || simple->code == op::ToString) && argc != 1)
        return false; // Number() and String(a, b) are ordinary calls
    if (simple && (simple->code == op::ToNumber || simple->code == op::ToString ||
                   simple->code == op::TargetPath))
        needSwf5(call, QStringLiteral("'%1'").arg(name), name);
    if (simple) {
        arity(simple->args, simple->args);
        for (int i = 1; i <= argc; ++i)
            expr(*call.kid(i));
        if (simple->code == op::Call)
            b_.record(op::Call, {}, 1, 0);
        else
            b_.op(simple->code, argc, simple->value ? 1 : 0);
        value = simple->value;
    } else if (name == u"gotoAndPlay" || name == u"gotoAndStop") {
        arity(1, 2);
        goTo(call, name == u"gotoAndPlay");
    } else if (name == u"getURL") {
        arity(1, 3);
        const Node& url = *call.kid(1);
        const Node* window = argc >= 2 ? call.kid(2) : nullptr;
        // The one-record GetURL needs the URL and the window known now and no method argument.
        // Otherwise GetURL2 pops the URL and the window, with the method bits in its flag byte. A
        // missing window is the empty string in both forms.
        if (argc < 3 && url.kind == NodeKind::String &&
            (!window || window->kind == NodeKind::String)) {
            QByteArray payload = b_.encode(url.str) + '\0';
            payload += b_.encode(window ? window->str : QString()) + '\0';
            b_.record(op::GetURL, payload, 0, 0);
        } else {
            int flags = 0;
            urlMethod(call, 3, flags);
            expr(url);
            if (window)
                expr(*window);
            else
                b_.pushString(QString());
            b_.record(op::GetURL2, QByteArray(1, char(flags)), 2, 0);
        }
    } else if (name == u"fscommand") {
        arity(1, 2);
        const Node& command = *call.kid(1);
        const Node* args = argc == 2 ? call.kid(2) : nullptr;
        // For example, fscommand("quit") gives one GetURL to "FSCommand:quit" with an empty second
        // string. Computed parts are joined at run time and sent through GetURL2 with flag 0.
        if (command.kind == NodeKind::String && (!args || args->kind == NodeKind::String)) {
            QByteArray payload = b_.encode(QStringLiteral("FSCommand:%1").arg(command.str)) + '\0';
            payload += b_.encode(args ? args->str : QStringView()) + '\0';
            b_.record(op::GetURL, payload, 0, 0);
        } else {
            b_.pushString(QStringLiteral("FSCommand:"));
            expr(command);
            b_.op(swf4() ? op::StringAdd : op::Add2, 2, 1);
            if (args)
                expr(*args);
            else
                b_.pushString(QString());
            b_.record(op::GetURL2, QByteArray(1, '\0'), 2, 0);
        }
    } else if (name == u"loadMovie" || name == u"loadVariables") {
        arity(2, 3);
        // The second argument takes the place of getURL's window; urlMethod then ORs the method
        // bits into this starting flag byte.
        int flags = name == u"loadMovie" ? 0x40 : 0xC0;
        urlMethod(call, 3, flags);
        expr(*call.kid(1));
        expr(*call.kid(2));
        b_.record(op::GetURL2, QByteArray(1, char(flags)), 2, 0);
    } else if (name == u"loadMovieNum" || name == u"loadVariablesNum") {
        arity(2, 3);
        // The level becomes the target string "_level" plus the number, through pushLevel.
        int flags = name == u"loadMovieNum" ? 0 : 0x80;
        urlMethod(call, 3, flags);
        expr(*call.kid(1));
        pushLevel(*call.kid(2));
        b_.record(op::GetURL2, QByteArray(1, char(flags)), 2, 0);
    } else if (name == u"unloadMovie") {
        arity(1, 1);
        // The URL is empty, below the target.
        b_.pushString(QString());
        expr(*call.kid(1));
        b_.record(op::GetURL2, QByteArray(1, char(0x40)), 2, 0);
    } else if (name == u"unloadMovieNum") {
        arity(1, 1);
        b_.pushString(QString());
        pushLevel(*call.kid(1));
        b_.record(op::GetURL2, QByteArray(1, '\0'), 2, 0);
    } else if (name == u"startDrag") {
        // StartDrag pops the target, the lock flag, the constrain flag and then the rectangle.
        if (argc != 1 && argc != 2 && argc != 6)
            fail(call, TextOf(Msg::ArgumentCount).arg(name), name);
        // With a rectangle, its four values go in first, in written order, so they lie deepest.
        // Then come the constrain flag, the lock flag (argument 2, or false) and the target on
        // top, making 7 values to pop, or 3 without a rectangle.
        if (argc == 6)
            for (int i = 3; i <= 6; ++i)
                expr(*call.kid(i));
        b_.pushBool(argc == 6);
        if (argc >= 2)
            expr(*call.kid(2));
        else
            b_.pushBool(false);
        expr(*call.kid(1));
        b_.op(op::StartDrag, argc == 6 ? 7 : 3, 0);
    } else if (name == u"duplicateMovieClip") {
        arity(3, 3);
        // CloneSprite takes the source, the new name and the depth, where the depth is 16384 plus
        // the argument (Add in SWF 4, Add2 later); for example, depth 5 gives 16389.
        expr(*call.kid(1));
        expr(*call.kid(2));
        // the depths that scripts create start at 16384
        b_.pushNumber(16384);
        expr(*call.kid(3));
        b_.op(swf4() ? op::Add : op::Add2, 2, 1);
        b_.op(op::CloneSprite, 3, 0);
    } else if (name == u"setProperty") {
        arity(3, 3);
        // The property is resolved before any argument is evaluated, so a bad name fails before
        // any code for the call is emitted.
        const int index = propertyArgument(*call.kid(2));
        expr(*call.kid(1));
        b_.pushNumber(index);
        expr(*call.kid(3));
        b_.op(op::SetProperty, 3, 0);
    } else if (name == u"getProperty") {
        arity(2, 2);
        const int index = propertyArgument(*call.kid(2));
        expr(*call.kid(1));
        b_.pushNumber(index);
        b_.op(op::GetProperty, 2, 1);
        value = true;
    } else if (name == u"set") {
        arity(2, 2);
        expr(*call.kid(1));
        expr(*call.kid(2));
        // SWF 4 has no registers: with `want` it stores, then evaluates the name again to read the
        // variable back, and readBack fails unless that name expression is pure. Later versions
        // keep the value in scope_.temp across SetVariable.
        if (want && swf4()) {
            b_.op(op::SetVariable, 2, 0);
            readBack(Ref{Ref::Eval, &call, {}});
            return true;
        }
        if (want) {
            b_.storeRegister(scope_.temp);
            b_.op(op::SetVariable, 2, 0);
            b_.pushRegister(scope_.temp);
            return true;
        }
        b_.op(op::SetVariable, 2, 0);
    } else {
        return false;
    }
    // Makes the stack match what the caller wants: an unwanted result is popped, and a function
    // without a result gives undefined when a value is wanted.
    if (value && !want)
        b_.op(op::Pop, 1, 0);
    else if (!value && want)
        b_.pushUndefined();
    return true;
}

} // namespace aclib
