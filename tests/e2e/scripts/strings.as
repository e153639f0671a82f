// String literals with escapes, in either quote, and text beyond ASCII.
trace('it\'s "quoted"');
trace("say \"hi\"");
trace("\x41\u0042C");
trace("back\\slash");
trace("日本語");
trace(length("日本語"));
trace("abc".length);
trace("a" + 'b' + "c");
