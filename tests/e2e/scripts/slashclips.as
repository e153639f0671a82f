// versions: 6 7
// Variables of other timelines in slash syntax: absolute, nested and from a child upwards.
_root.createEmptyMovieClip("mc", 1);
mc.createEmptyMovieClip("inner", 1);
/mc:v = "in mc";
/mc/inner:w = "in inner";
trace(mc.v);
trace(_root.mc.inner.w);
mc.u = "set by dot";
trace(/mc:u);
tellTarget ("/mc/inner") {
    ../:fromInner = "up one";
    ../../:fromInner = "up two";
}
trace(mc.fromInner);
trace(fromInner);
