// Movie clips through the global functions and the properties.
_root.createEmptyMovieClip("mc", 1);
trace(typeof mc);
setProperty("mc", _x, 15);
trace(getProperty("mc", _x));
mc._y = 7;
trace(getProperty(mc, _y));
trace(targetPath(mc));
duplicateMovieClip("mc", "copy", 2);
trace(typeof copy);
trace(copy._name);
trace(copy._x);
removeMovieClip("copy");
trace(typeof copy);
tellTarget ("mc") { trace(_name); }
tellTarget (mc) { _x = 30; _rotation = 90; }
trace(mc._x + "," + mc._rotation);
trace(_name + "|" + mc._name);
startDrag("mc");
stopDrag();
startDrag("mc", true, 0, 0, 100, 100);
stopDrag();
trace("dragged");
_xscale = 50;
trace(_xscale);
_xscale += 50;
trace(_root._xscale);
