// The global functions that compile to actions of their own.
trace(int(3.9));
trace(int(-3.9));
trace(Number("12") + 1);
trace(String(12) + 1);
trace(chr(65) + ord("a"));
trace(length("hello"));
trace(substring("hello", 2, 3));
trace(mbsubstring("日本語です", 2, 2));
trace(mblength("日本語"));
trace(mbchr(65));
trace(mbord("A"));
var v = "value";
trace(eval("v"));
set("dyn", 42);
trace(dyn);
eval("dyn2") = 7;
trace(dyn2);
trace(random(1));
trace(typeof getTimer());
trace(targetPath(this));
trace(_currentframe + "/" + _totalframes + "/" + _framesloaded);
trace(_xscale + _yscale);
trace(_visible);
trace(_root._currentframe);
ifFrameLoaded (1) { trace("loaded"); }
stop();
