// versions: 7 8
// try/catch/finally and throw, across functions and nested.
try { throw "boom"; } catch (e) { trace("caught " + e); } finally { trace("finally"); }
function thrower() { throw new Error("bad"); }
try { thrower(); trace("not here"); } catch (err) { trace(err.message); }
try { try { throw 1; } finally { trace("inner finally"); } } catch (x) { trace("outer " + x); }
function byName(v) { var r = 0; try { throw v * 2; } catch (e) { r = e; } return r; }
trace(byName(21));
function inRegister(v) { var e; try { throw v + 1; } catch (e) { } return e; }
trace(inRegister(1));
try { trace("no throw"); } catch (e) { trace("never"); }
trace("end");
