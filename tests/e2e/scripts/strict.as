// Strict equality and instanceof, which arrive with SWF 6.
trace(1 === 1);
trace(1 === "1");
trace(1 !== "1");
trace(null === undefined);
function P() {}
var made = new P();
trace(made instanceof P);
trace(made instanceof Array);
trace([] instanceof Array);
