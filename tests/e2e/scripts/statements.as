// Blocks, if/else, while, do/while, for with break and continue, switch with fall-through and
// default, for-in (with break, and return from inside nested for-in), with.
var s = "";
for (var i = 0; i < 5; i++) { if (i == 1) continue; if (i == 4) break; s += i; }
trace(s);
var n = 0;
while (n < 3) { n++; }
trace(n);
var m = 10;
do { m--; } while (m > 7);
trace(m);
do { m++; } while (false);
trace(m);
if (m == 8) trace("eight"); else trace("not");
if (m != 8) { trace("no"); } else if (m > 5) { trace("else-if"); } else { trace("else"); }
function sw(x) {
    var r = "";
    switch (x) {
        case 1: r += "one|";
        case 2: r += "two|"; break;
        case "3": r += "three|"; break;
        default: r += "default|";
        case 4: r += "four";
    }
    return r;
}
trace(sw(1));
trace(sw(2));
trace(sw("3"));
trace(sw(3));
trace(sw(4));
trace(sw(9));
var obj = {b: 2, a: 1, c: 3};
var keys = [];
for (var k in obj) keys.push(k);
keys.sort();
trace(keys.join(","));
var count = 0;
for (var k2 in obj) { count++; if (count == 2) break; }
trace(count);
function firstKey(o) {
    for (var k in o) { for (var j in o) { return "found"; } }
    return "none";
}
trace(firstKey(obj));
trace(firstKey({}));
var w = {wx: 1};
with (w) { wx = 5; }
trace(w.wx);
var total = 0;
for (;;) { total++; if (total > 2) break; }
trace(total);
while (true) { if (total-- < 0) break; else continue; }
trace(total);
{ var inner = "block"; }
trace(inner);
