// versions: 7 8
// A finally part that takes a way out of its own (return, break, continue) overrides the way
// its try block was being left; a throw no catch part takes goes on after the finally part.
// Whichever way the finally part was entered, the stack is left as that way found it: each
// function here is called from an enumeration, which must keep its turns and its sum.
var one = {a: 1};
var many = {p: 1, q: 2, r: 3, s: 4};
function g() { for (var i = 0; i < 3; i++) { try { if (i == 7) break; return 1; } finally { return 2; } } }
function h() { for (var k in one) { try { if (k == "zz") continue; return "try"; } finally { return "fin"; } } }
function viaFor() { for (var i = 0; i < 3; i++) { try { if (i == 7) break; throw "x"; } finally { return 10; } } return -1; }
function b() { for (var i = 0; i < 3; i++) { try { return 1; } finally { break; } } return 5; }
var turns = 0, tot = 0, turns2 = 0, r = "";
for (var q in many) { turns++; tot += g(); }
trace(turns + " " + tot);
for (var q2 in many) { turns2++; r = h(); }
trace(turns2 + " " + r);
var turns3 = 0, tot3 = 0;
for (var q3 in many) { turns3++; tot3 += viaFor(); }
trace(turns3 + " " + tot3);
var turns4 = 0, tot4 = 0;
for (var q4 in many) { turns4++; tot4 += b(); }
trace(turns4 + " " + tot4);

// The table: the try part runs three turns; in the second it takes the way in, and from the
// second on the finally part takes the way out.
function attempt(fn) {
    try {
        return fn();
    } catch (e) {
        return e;
    }
}
function run(name, fn, escapes) {
    var turns = 0, sum = 0, first;
    for (var p in many) {
        turns++;
        var got = escapes ? attempt(fn) : fn();
        if (turns == 1)
            first = got;
        sum += got;
    }
    trace(name + ": " + first + ", " + turns + " turns, sum " + sum);
}
function endReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) n += 2; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function endBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) n += 2; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function endContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) n += 2; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function endEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) n += 2; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function breakReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) break; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function breakBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) break; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function breakContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) break; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function breakEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) break; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function continueReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) continue; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function continueBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) continue; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function continueContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) continue; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function continueEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) continue; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function returnReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) return 10000 + n + 1000 * f; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function returnBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) return 10000 + n + 1000 * f; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function returnContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) return 10000 + n + 1000 * f; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function returnEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) return 10000 + n + 1000 * f; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function throwReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 30000 + n + 1000 * f; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function throwBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 30000 + n + 1000 * f; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function throwContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 30000 + n + 1000 * f; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function throwEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 30000 + n + 1000 * f; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function caughtReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { n += 10 * e; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function caughtBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { n += 10 * e; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function caughtContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { n += 10 * e; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function caughtEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { n += 10 * e; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
function rethrowReturn() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { throw 40000 + n + 1000 * f + e; }
        finally { f++; if (i >= 1) return 50000 + n + 1000 * f; }
        n += 100;
    }
    return n + 1000 * f;
}
function rethrowBreak() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { throw 40000 + n + 1000 * f + e; }
        finally { f++; if (i >= 1) break; }
        n += 100;
    }
    return n + 1000 * f;
}
function rethrowContinue() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { throw 40000 + n + 1000 * f + e; }
        finally { f++; if (i >= 1) continue; }
        n += 100;
    }
    return n + 1000 * f;
}
function rethrowEnd() {
    var n = 0, f = 0;
    for (var i = 0; i < 3; i++) {
        try { n += 1; if (i == 1) throw 7; } catch (e) { throw 40000 + n + 1000 * f + e; }
        finally { f++; if (i >= 1) n += 4; }
        n += 100;
    }
    return n + 1000 * f;
}
run("end return", endReturn, false);
run("end break", endBreak, false);
run("end continue", endContinue, false);
run("end end", endEnd, false);
run("break return", breakReturn, false);
run("break break", breakBreak, false);
run("break continue", breakContinue, false);
run("break end", breakEnd, false);
run("continue return", continueReturn, false);
run("continue break", continueBreak, false);
run("continue continue", continueContinue, false);
run("continue end", continueEnd, false);
run("return return", returnReturn, false);
run("return break", returnBreak, false);
run("return continue", returnContinue, false);
run("return end", returnEnd, false);
run("throw return", throwReturn, false);
run("throw break", throwBreak, false);
run("throw continue", throwContinue, false);
run("throw end", throwEnd, true);
run("caught return", caughtReturn, false);
run("caught break", caughtBreak, false);
run("caught continue", caughtContinue, false);
run("caught end", caughtEnd, false);
run("rethrow return", rethrowReturn, false);
run("rethrow break", rethrowBreak, false);
run("rethrow continue", rethrowContinue, false);
run("rethrow end", rethrowEnd, true);

// A return inside with (whose function keeps its locals by name), inside an enumeration of the
// try part, and through nested finally parts; a throw through an inner finally part to a catch.
function withReturn() {
    var o = {v: 3};
    var n = 0;
    for (var i = 0; i < 3; i++) {
        try {
            with (o) {
                n++;
                if (i < 2) return v + n;
            }
        } finally {
            if (i == 0) continue;
        }
    }
    return -1;
}
function listReturn() {
    var n = 0;
    for (var i = 0; i < 3; i++) {
        try {
            for (var k in many) {
                n++;
                if (n % 3 == 0) return n;
            }
        } finally {
            if (i < 2) continue;
        }
    }
    return -1;
}
function nested() {
    var n = 0;
    for (var i = 0; i < 3; i++) {
        try {
            try {
                n++;
                return n;
            } finally {
                n += 10;
                if (i == 1) break;
            }
        } finally {
            n += 100;
            if (i == 0) continue;
        }
    }
    return n;
}
function throwAcross() {
    var n = 0;
    for (var i = 0; i < 3; i++) {
        try {
            try {
                n++;
                throw n;
            } finally {
                n += 10;
            }
        } catch (e) {
            n += 1000;
        } finally {
            if (i < 2) continue;
        }
    }
    return n;
}
run("with return", withReturn, false);
run("enumeration return", listReturn, false);
run("nested", nested, false);
run("throw across", throwAcross, false);

// The same in the frame's own script.
var turnsF = 0, sumF = 0;
for (var q5 in many) {
    turnsF++;
    for (var j = 0; j < 3; j++) {
        try {
            if (j == 1) throw j;
            sumF += 1;
        } finally {
            if (j >= 1) break;
        }
    }
}
trace("frame " + turnsF + " " + sumF);
var turnsG = 0, sumG = 0;
for (var q6 in many) {
    turnsG++;
    try {
        if (q6 == "q") throw 1;
        sumG += 1;
    } finally {
        if (q6 == "q") continue;
    }
    sumG += 10;
}
trace("frame " + turnsG + " " + sumG);
