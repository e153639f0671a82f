// Lines holding only #initclip or #endinitclip are left to the preprocessor.
#initclip 1
trace("inside");
#endinitclip
trace("outside");
var x:Number = 5;
function f(a:String):Void { trace(a + x); }
f("annotated ");
