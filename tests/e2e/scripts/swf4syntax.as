// versions: 4 5 6 7
// The syntax of SWF 4 scripts: variables in slash syntax and the word operators.
/:score = 10;
trace("score " add /:score);
/:score = /:score + 5;
trace("dot " add _root.score);
a = 3;
b = 4;
if (a <> b and not (a > b)) trace("a below b");
if (a == b or b == 4) trace("or");
if (not a) trace("never"); else trace("not a is false");
c = /:score <> 15 or a eq "3";
if (c) trace("eq");
