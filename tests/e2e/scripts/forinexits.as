// versions: 5 6 7 8
// return, break and continue inside for-in and the loops within it, each with code after it
// that no path reaches: the values are right and the enumerations around go on as before.
var o = {a: 1, b: 2, c: 3};
var m = true;
function inner(x) {
    for (var k in x) {
        for (;;) {
            return "inner " + x[k];
        }
    }
    return "none";
}
function after(x) {
    for (var k in x) {
        return x[k] * 10;
        if (m) trace("never after");
    }
    return -1;
}
function nested(x) {
    for (var i in x) {
        for (var j in x) {
            while (true) {
                return i + j;
                if (m) trace("never nested");
            }
        }
    }
    return "empty";
}
var calls = 0;
var total = 0;
for (var p in o) {
    calls++;
    total += after({v: o[p]});
    trace(inner({w: 4}) + " " + nested({z: 1}));
}
trace("calls " + calls + " total " + total + " " + nested({}) + " " + after({}));
var seen = 0;
for (var q in o) {
    seen++;
    continue;
    if (m) trace("never continue");
}
var broken = 0;
for (var q2 in o) {
    for (;;) {
        broken++;
        break;
        if (m) trace("never break");
    }
}
trace("seen " + seen + " broken " + broken);
for (var r in o) {
    for (;;) {
        trace("leaving");
        return;
    }
}
trace("never frame");
