// Strict equality and instanceof, which arrive with SWF 6.
trace(1 === 1);
trace(1 === "1");
trace(1 !== "1");
trace(null === undefined);
function P() {}
var p = new P();
trace(p instanceof P);
trace(p instanceof Array);
trace([] instanceof Array);
