// Function declarations (used before they stand) and expressions, recursion, closures,
// arguments, constructors and prototypes, methods, locals and type annotations.
trace(early(2));
function early(x) { return x * 2; }
var sq = function (x) { return x * x; };
trace(sq(5));
function fact(n) { if (n <= 1) return 1; return n * fact(n - 1); }
trace(fact(5));
function counter() { var c = 0; return function () { c++; return c; }; }
var tick = counter();
tick();
trace(tick());
function args() { return arguments.length; }
trace(args(1, 2, 3));
function Point(x, y) { this.x = x; this.y = y; }
Point.prototype.sum = function () { return this.x + this.y; };
var pt = new Point(3, 4);
trace(pt.sum());
trace(pt.x);
function noReturn() {}
trace(noReturn());
function swap(a, b) { var t = a; a = b; b = t; var s = a + "-" + b; return s; }
trace(swap("x", "y"));
function sumTo(n) { var total = 0; for (var i = 1; i <= n; i++) { total += i; } return total; }
trace(sumTo(10));
var o2 = {f: function (v) { return v + 1; }};
trace(o2.f(1));
trace(o2["f"](2));
function typed(a:Number, b:String):String { var r:String = b + a; return r; }
trace(typed(1, "n"));
trace((function () { return "now"; })());
function postInc(n) { var m = n++; return m + ":" + n; }
trace(postInc(5));
function keysOf(o) { var r = []; for (var k in o) r.push(k); r.sort(); return r.join(""); }
trace(keysOf({y: 1, x: 2}));
function sw(v) { switch (v) { case 1: return "one"; default: return "other"; } }
trace(sw(1) + sw(2));
function cond(a, b) { return a > b ? a : b; }
trace(cond(3, 8));
function self() { return this.tag; }
var holder = {tag: "held", get: self};
trace(holder.get());
