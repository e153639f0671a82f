// versions: 4
// SWF 4: variables by name, numbers and strings without types, the string operators.
total = 0;
for (i = 1; i <= 10; i++) {
    total += i;
}
trace(total);
n = 0;
while (n < 5) n = n + 2;
trace(n);
do { n--; } while (n > 0);
trace(n);
trace("x" + 1 + 2);
trace(1 + 2 + "x");
trace("3" + 4);
a = "3";
trace(a + 4);
trace(0.1 + 0.2 > 0.3);
s = "ab";
s += "cd";
trace(s add "!");
trace(length(s));
trace(substring(s, 2, 2));
trace(chr(65) add ord("B"));
trace(int(7 / 2));
trace(7 % 3);
trace(-7 % 3);
if (s eq "abcd") trace("eq"); else trace("ne");
if ("b" lt "a") trace("lt"); else trace("ge");
if ("b" > "a") trace("b after a");
trace(s ne "x");
trace(3 > 2);
trace(2 >= 3);
trace(1 && 0);
trace(0 || 5);
trace(!0);
if (n == 0 && s eq "abcd" || false) trace("and-or");
x = n == 0 ? "zero" : "other";
trace(x);
set("k" add 1, 42);
trace(eval("k1"));
y = z = 7;
trace(y + z);
j = 5;
k = j++;
trace(k add "," add j);
k = --j;
trace(k add "," add j);
switch (j) { case 4: trace("case 4"); case 5: trace("case 5"); break; default: trace("default"); }
switch (s) { case "x": trace("x"); break; default: trace("default"); }
_root.top = "t";
trace(eval("/:top"));
trace(_root.top);
_root._alpha = 50;
trace(_alpha);
trace(getProperty("/", _alpha));
var w = "var";
trace(w);
trace(mblength("abc") add mbsubstring("abcd", 2, 2) add mbord(mbchr(66)));
trace(random(1));
t = getTimer();
trace(t >= 0);
