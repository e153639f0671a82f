// versions: 7 8
// break and continue leave try blocks through their finally part.
for (var i = 0; i < 4; i++) {
    try {
        if (i == 1) continue;
        if (i == 2) break;
        trace("try " + i);
    } finally {
        trace("finally " + i);
    }
    trace("after " + i);
}
trace("for " + i);
var n = 0;
while (true) {
    try {
        n++;
        if (n == 3) throw "stop";
    } catch (e) {
        trace("caught " + e);
        break;
    } finally {
        trace("finally " + n);
    }
}
trace("while " + n);
for (var j = 0; j < 3; j++) {
    try {
        trace("body " + j);
    } finally {
        if (j == 1) break;
    }
}
trace("for " + j);
function find(list, x) {
    for (var k = 0; k < list.length; k++) {
        try {
            with (list[k]) {
                if (v == x) return k;
                if (v < 0) break;
            }
        } finally {
            trace("checked " + k);
        }
    }
    return -1;
}
trace("found " + (find([{v: 5}, {v: 7}], 7) + 10));
trace("found " + (find([{v: -1}, {v: 7}], 7) + 10));
var o = {a: 1, b: 2, c: 3};
var seen = 0;
for (var p in o) {
    try {
        try {
            seen++;
            if (seen == 2) break;
        } finally {
            trace("inner " + seen);
        }
    } finally {
        trace("outer " + seen);
    }
}
trace("seen " + seen);
